/*
 * Keeps a recency-ordered list of station names, filled from a settings section and written back
 * under consecutive keys. Loading replaces the list and may leave gaps in its numbers; adding
 * closes them, while saving goes by place in the list, not by stored number. Names stay as GB18030
 * bytes and are decoded to be compared or shown.
 */
#include "player/playback/RecentStations.h"

#include "common/StationText.h"
#include "platform/Gb18030Codec.h"

#include <algorithm>

namespace {

constexpr char Section[] = "lastopen";

bool sameStation(const std::string& a, const std::string& b)
{
    // Decoded first, because a GB18030 trail byte can equal an ASCII letter, so folding case on
    // raw bytes could match different characters.
    return Gb18030Codec::toUnicode(a).compare(Gb18030Codec::toUnicode(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString stripMenuNumber(const QString& caption)
{
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    // Without a blank the position is 0 and the first character goes.
    return caption.mid(blank < 0 ? 1 : blank + 2);
}

void RecentStations::load(const ProfileFile& ini)
{
    m_entries.clear();
    if (!ini.exists())
        return;
    for (int number = 1; number <= MaxEntries; ++number) {
        const std::string name(trimBlanks(ini.readString(Section, std::to_string(number), "")));
        if (!name.empty())
            m_entries.push_back({number, name});
    }
}

void RecentStations::save(ProfileBatch& ini) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        ini.writeString(Section, std::to_string(i + 1), m_entries[i].name);
    // Entries loaded from keys 2 and 5 have just gone to 1 and 2, so key 5 is emptied here; a
    // higher key naming an unlisted station stays.
    for (int number = static_cast<int>(m_entries.size()) + 1; number <= MaxEntries; ++number) {
        const std::string kept(trimBlanks(ini.readString(Section, std::to_string(number), "")));
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                        [&kept](const Entry& entry) { return sameStation(entry.name, kept); });
        if (!kept.empty() && listed)
            ini.writeString(Section, std::to_string(number), "");
    }
}

void RecentStations::add(const std::string& name)
{
    if (!ProfileFile::keepsWhole(name))
        return;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&name](const Entry& entry) { return sameStation(entry.name, name); });
    if (found != m_entries.end()) {
        // Entries above the found one slide down one place: A, B, C with C found becomes C, A, B.
        std::rotate(m_entries.begin(), found, found + 1);
    } else {
        if (m_entries.size() >= static_cast<std::size_t>(MaxEntries))
            m_entries.pop_back();
        m_entries.insert(m_entries.begin(), {0, name});
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].number = static_cast<int>(i) + 1;
}

QString RecentStations::caption(const Entry& entry)
{
    QString name = Gb18030Codec::toUnicode(entry.name);
    return QLatin1Char('&') + QString::number(entry.number) + QStringLiteral("  ")
        + name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
