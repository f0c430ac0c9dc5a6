#include "RecentStations.h"

#include "Gb18030Codec.h"
#include "StationText.h"

#include <algorithm>

namespace {

constexpr char Section[] = "lastopen";

bool SameStation(const std::string& a, const std::string& b)
{
    return Gb18030Codec::ToUnicode(a).compare(Gb18030Codec::ToUnicode(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString StripMenuNumber(const QString& caption)
{
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    // Without a blank the position is 0 and the first character goes.
    return caption.mid(blank < 0 ? 1 : blank + 2);
}

void RecentStations::Load(const ProfileFile& ini)
{
    FEntries.clear();
    if (!ini.Exists())
        return;
    for (int number = 1; number <= MaxEntries; ++number) {
        const std::string name(TrimBlanks(ini.ReadString(Section, std::to_string(number), "")));
        if (!name.empty())
            FEntries.push_back({number, name});
    }
}

void RecentStations::Save(ProfileBatch& ini) const
{
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        ini.WriteString(Section, std::to_string(i + 1), FEntries[i].Name);
    for (int number = static_cast<int>(FEntries.size()) + 1; number <= MaxEntries; ++number) {
        const std::string kept(TrimBlanks(ini.ReadString(Section, std::to_string(number), "")));
        const bool listed = std::any_of(FEntries.begin(), FEntries.end(),
                                        [&kept](const Entry& entry) { return SameStation(entry.Name, kept); });
        if (!kept.empty() && listed)
            ini.WriteString(Section, std::to_string(number), "");
    }
}

void RecentStations::Add(const std::string& name)
{
    const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                    [&name](const Entry& entry) { return SameStation(entry.Name, name); });
    if (found != FEntries.end()) {
        std::rotate(FEntries.begin(), found, found + 1);
    } else {
        if (FEntries.size() >= static_cast<std::size_t>(MaxEntries))
            FEntries.pop_back();
        FEntries.insert(FEntries.begin(), {0, name});
    }
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        FEntries[i].Number = static_cast<int>(i) + 1;
}

QString RecentStations::Caption(const Entry& entry)
{
    QString name = Gb18030Codec::ToUnicode(entry.Name);
    return QLatin1Char('&') + QString::number(entry.Number) + QStringLiteral("  ")
        + name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
