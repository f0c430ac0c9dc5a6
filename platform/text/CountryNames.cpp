#include "platform/text/CountryNames.h"

#include <unicode/uloc.h>

namespace CountryNames {

QString name(const QString& code, const QString& language)
{
    if (code.size() != 2 || !code.at(0).isLetter() || !code.at(1).isLetter() || code.at(0).unicode() > 0x7F
        || code.at(1).unicode() > 0x7F || code.compare(QLatin1String("ZZ"), Qt::CaseInsensitive) == 0)
        return QString(); // ZZ: ICU names it the unknown region
    // A locale of no language in that territory: ICU names its territory part.
    const QByteArray locale = "und_" + code.toUpper().toLatin1();
    const QByteArray display = language.toLatin1();
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(locale.constData(), display.constData(), buffer, 128, &status);
    // An unknown territory comes back as its code, with a warning.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0)
        return QString();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
    return text.compare(code, Qt::CaseInsensitive) == 0 ? QString() : text;
}

} // namespace CountryNames
