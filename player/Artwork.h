#pragma once
// The player's pictures, drawn in code: the three 16 x 16 node images of the
// station tree (indexed by node kind), the tray animation and its still icon.
// The icons are drawn afresh at every size from 16 to 256 pixels and at the
// pixel density of the screen, so a scaled desktop shows them sharp.

#include <QIcon>
#include <QList>
#include <QPixmap>

class Artwork {
public:
    static QPixmap groupImage();   // a yellow folder with a small loudspeaker
    static QPixmap stationImage(); // a green loudspeaker with sound waves
    static QPixmap topImage();     // a blue globe
    // The image of a node kind at any size; kinds without one of their own show as groups.
    static QIcon nodeIcon(int kind);

    static QList<QIcon> trayFrames(); // four frames: waves spreading out
    static QIcon trayStill();
    static QIcon windowIcon();
};
