#pragma once
// Which directory picture belongs to a station, by its stream address: noted
// when a directory station is played or added to the catalogue, so the
// media controls can show the station's own picture whenever it plays
// again. Kept beside the pictures in their cache folder; a folder that
// cannot be written keeps nothing and costs nothing.

#include <QString>

class StationPictures {
public:
    // folder: the pictures' cache folder (FaviconCache's).
    explicit StationPictures(QString folder = defaultFolder());

    // The user's cache folder for pictures ($XDG_CACHE_HOME/ondalo/favicons).
    static QString defaultFolder();
    // Where a folder keeps the picture of pictureUrl.
    static QString pictureFile(const QString& folder, const QString& pictureUrl);

    // The station playing streamUrl has the picture at pictureUrl; an empty
    // pictureUrl forgets it.
    void remember(const QString& streamUrl, const QString& pictureUrl);
    // The file:// address of the kept picture of the station playing
    // streamUrl; empty when it has none or the picture is not at hand.
    QString pictureFileUrl(const QString& streamUrl) const;

private:
    QString indexFile() const;

    QString m_folder;
};
