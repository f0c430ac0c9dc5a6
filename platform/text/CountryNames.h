#pragma once
// Country and territory names in a language, by their ISO 3166-1 codes,
// from ICU's locale data (which Qt itself is built on): Qt's own territory
// names are English only.

#include <QString>

namespace CountryNames {

// The name of the country with the two-letter code (any letter case) in
// the language (an ISO 639 code such as "zh" or "en"); empty when ICU does
// not know the code.
QString name(const QString& code, const QString& language);

} // namespace CountryNames
