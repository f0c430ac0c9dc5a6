#include "platform/Gb18030Codec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// One iconv conversion descriptor, closed when done.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from)
        : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert GB18030");
    }
    ~IconvHandle() { iconv_close(m_handle); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts as much of input as it can; advances input past what it took.
    // Returns false when it stopped at bytes it cannot convert.
    bool convert(std::string_view& input, std::string& output)
    {
        char buffer[4096];
        while (!input.empty()) {
            char* in = const_cast<char*>(input.data());
            std::size_t inLeft = input.size();
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            input.remove_prefix(input.size() - inLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                iconv(m_handle, nullptr, nullptr, nullptr, nullptr); // reset the shift state
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_handle;
};

} // namespace

QString Gb18030Codec::toUnicode(std::string_view bytes)
{
    IconvHandle decoder("UTF-8", "GB18030");
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    while (!decoder.convert(bytes, utf8)) {
        // An invalid or cut-off sequence: take one byte and go on.
        utf8 += static_cast<unsigned char>(bytes.front()) == 0x80 ? "\u20AC" : "\uFFFD";
        bytes.remove_prefix(1);
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Gb18030Codec::fromUnicode(const QString& text)
{
    IconvHandle encoder("GB18030", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    std::string_view input(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::string bytes;
    bytes.reserve(input.size());
    while (!encoder.convert(input, bytes)) {
        bytes += '?';
        input.remove_prefix(1);
    }
    return bytes;
}

QString Gb18030Codec::fitBytes(const QString& text, std::size_t maxBytes)
{
    std::size_t used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character and is never split.
        const qsizetype length = (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
        used += fromUnicode(text.mid(end, length)).size();
        if (used > maxBytes)
            break;
        end += length;
    }
    return text.left(end);
}
