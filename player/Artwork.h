#pragma once
// The player's pictures, drawn in code: the three 16 x 16 node images of the
// station tree (indexed by node kind), the tray animation and its still icon.

#include <QIcon>
#include <QList>
#include <QPixmap>

class Artwork {
public:
    static QPixmap GroupImage();   // a yellow folder with a small loudspeaker
    static QPixmap StationImage(); // a green loudspeaker with sound waves
    static QPixmap TopImage();     // a blue globe
    // The image of a node kind; kinds without one of their own show as groups.
    static QIcon NodeIcon(int kind);

    static QList<QIcon> TrayFrames(); // four frames: waves spreading out
    static QIcon TrayStill();
    static QIcon WindowIcon();
};
