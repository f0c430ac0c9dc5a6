/*
 * Keeps one 32-bit level in memory and as a line of hex digits in a file, and turns it into a
 * gain. Setting a level applies it first, then writes the file, then signals, so a changed level
 * reaches the listeners even when the write fails.
 */
#include "platform/media/WaveVolume.h"

#include "platform/AtomicReplace.h"
#include "platform/UserConfigFolder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool parseLevel(const std::string& text, quint32& level)
{
    std::size_t used = 0;
    try {
        const unsigned long value = std::stoul(text, &used, 16);
        if (value > 0xFFFFFFFFul)
            return false;
        level = static_cast<quint32>(value);
    } catch (const std::exception&) {
        return false;
    }
    return used > 0;
}

} // namespace

WaveVolume::WaveVolume(std::filesystem::path file, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
{
    std::ifstream in(m_file);
    std::string text;
    quint32 level = Full;
    if (in && std::getline(in, text) && parseLevel(text, level)) {
        m_level = level;
        m_fileHoldsLevel = true;
    }
}

std::filesystem::path WaveVolume::defaultFile()
{
    return userConfigFolder() / "wavevolume";
}

bool WaveVolume::set(quint32 level)
{
    const bool levelChanged = level != m_level;
    // With no level read from the file, Full is in force but unwritten, so setting Full still
    // writes it; a failed write is likewise tried again at the next call.
    if (!levelChanged && m_fileHoldsLevel)
        return true;
    m_level = level;
    char text[16];
    std::snprintf(text, sizeof text, "%08X\n", static_cast<unsigned>(level));
    std::error_code ignored;
    std::filesystem::create_directories(m_file.parent_path(), ignored);
    const bool kept = replaceFileAtomically(m_file, text);
    m_fileHoldsLevel = kept;
    if (levelChanged)
        Q_EMIT changed(level);
    return kept;
}

double WaveVolume::outputGain() const
{
    // 0x40008000 has left 0x8000 and right 0x4000; the louder gives 128 / 255, about 0.5.
    const quint32 left = m_level & 0xFFFFu;
    const quint32 right = m_level >> 16;
    return static_cast<double>(std::max(left, right) >> 8) / 255.0;
}
