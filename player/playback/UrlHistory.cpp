#include "player/playback/UrlHistory.h"

#include "platform/Gb18030Codec.h"

namespace {
constexpr char Section[] = "UserUrl";
} // namespace

QStringList UrlHistory::load(const ProfileFile& ini)
{
    QStringList items;
    if (!ini.exists())
        return items;
    // A blank key leaves no gap: keys 0 and 2 alone load as items 0 and 1.
    for (int key = 0; key < MaxSaved; ++key) {
        const QString url = Gb18030Codec::toUnicode(ini.readString(Section, std::to_string(key), "")).trimmed();
        if (!url.isEmpty())
            items << url;
    }
    return items;
}

void UrlHistory::save(ProfileFile& ini, const QStringList& items)
{
    // add never shortens the list, so an eleventh item is dropped here.
    for (int key = 0; key < MaxSaved && key < items.size(); ++key)
        ini.writeString(Section, std::to_string(key), Gb18030Codec::fromUnicode(items.at(key)));
}

void UrlHistory::add(QStringList& items, const QString& url)
{
    if (!ProfileFile::keepsWhole(Gb18030Codec::fromUnicode(url)))
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(url, Qt::CaseInsensitive) == 0) {
            items.move(i, 0);
            return;
        }
    }
    items.prepend(url);
}
