#include "UrlHistory.h"

#include "Gb18030Codec.h"

namespace {
constexpr char Section[] = "UserUrl";
} // namespace

QStringList UrlHistory::Load(const ProfileFile& ini)
{
    QStringList items;
    if (!ini.Exists())
        return items;
    for (int key = 0; key < MaxSaved; ++key) {
        const QString url = Gb18030Codec::ToUnicode(ini.ReadString(Section, std::to_string(key), "")).trimmed();
        if (!url.isEmpty())
            items << url;
    }
    return items;
}

void UrlHistory::Save(ProfileFile& ini, const QStringList& items)
{
    for (int key = 0; key < MaxSaved && key < items.size(); ++key)
        ini.WriteString(Section, std::to_string(key), Gb18030Codec::FromUnicode(items.at(key)));
}

void UrlHistory::Add(QStringList& items, const QString& url)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(url, Qt::CaseInsensitive) == 0) {
            items.move(i, 0);
            return;
        }
    }
    items.prepend(url);
}
