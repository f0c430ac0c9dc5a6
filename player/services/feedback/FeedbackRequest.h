#pragma once
// The two requests of the maker's feedback server: a GET whose query carries
// the contact and the text as GB18030 bytes, percent-encoded byte by byte.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// A station the user recommends, as typed.
struct StationSuggestion {
    QString name;
    QString playUrl;
    QString programmeGuideUrl;
};

namespace FeedbackRequest {

// The GB18030 bytes of text without the blanks and control characters
// (bytes up to ' ') at either end.
std::string trimmedBytes(const QString& text);

// homeUrl + "/Ondalo/userwt.php?username=…&info=…"; the report's line breaks
// travel as CR LF. Nothing when the report holds only blanks and line breaks.
std::optional<QByteArray> problemReport(const QString& homeUrl, const QString& contact, const QString& report);

// homeUrl + "/Ondalo/userdt.php?username=…&info=…", the info being name,
// programme guide and stream joined by commas and encoded as a whole.
// Nothing when all three station fields are blank.
std::optional<QByteArray> stationRecommendation(const QString& homeUrl, const QString& contact,
                                                const StationSuggestion& station);

} // namespace FeedbackRequest
