#include "WaveVolume.h"

#include "AtomicReplace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool ParseLevel(const std::string& text, quint32& level)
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
    , FFile(std::move(file))
{
    std::ifstream in(FFile);
    std::string text;
    quint32 level = Full;
    if (in && std::getline(in, text) && ParseLevel(text, level))
        FLevel = level;
}

std::filesystem::path WaveVolume::DefaultFile()
{
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "ondalo" / "wavevolume";
}

bool WaveVolume::Set(quint32 level)
{
    const bool changed = level != FLevel;
    FLevel = level;
    char text[16];
    std::snprintf(text, sizeof text, "%08X\n", static_cast<unsigned>(level));
    std::error_code ignored;
    std::filesystem::create_directories(FFile.parent_path(), ignored);
    const bool kept = ReplaceFileAtomically(FFile, text);
    if (changed)
        Q_EMIT Changed(level);
    return kept;
}

double WaveVolume::OutputGain() const
{
    const quint32 left = FLevel & 0xFFFFu;
    const quint32 right = FLevel >> 16;
    return static_cast<double>(std::max(left, right) >> 8) / 255.0;
}
