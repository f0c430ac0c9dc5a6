#pragma once
// The player's pictures, drawn in code: the three 16 x 16 node images of the
// station tree (indexed by node kind), the tray animation and its still icon
// (those at every size from 16 to 256 pixels).

#include <QIcon>
#include <QList>
#include <QPixmap>

class Artwork {
public:
    static QPixmap groupImage();   // a yellow folder with a small loudspeaker
    static QPixmap stationImage(); // a green loudspeaker with sound waves
    static QPixmap topImage();     // a blue globe
    // The image of a node kind; kinds without one of their own show as groups.
    static QIcon nodeIcon(int kind);

    static QList<QIcon> trayFrames(); // four frames: waves spreading out
    static QIcon trayStill();
    static QIcon windowIcon();
};
