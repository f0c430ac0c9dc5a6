#pragma once
// The program's audio output level, as the OS keeps it for an application:
// one 32-bit value, the left channel in the low word and the right channel
// in the high word (0xFFFF each at full), kept across runs in a small file.
// Every engine of the process follows it.

#include <QObject>

#include <filesystem>

class WaveVolume : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 Full = 0xFFFFFFFFu;

    // Reads the kept level from file; Full when there is none or it is unreadable.
    explicit WaveVolume(std::filesystem::path file, QObject* parent = nullptr);

    // $XDG_CONFIG_HOME/ondalo/wavevolume, ~/.config when the variable is unset.
    static std::filesystem::path defaultFile();

    quint32 get() const { return m_level; }
    // Takes the level at once and keeps it in the file; false when the file
    // could not be written (the level still applies for this run). A level
    // the file already holds is not written again: every start sets it.
    [[nodiscard]] bool set(quint32 level);

    // Linear gain 0..1 for an output: the louder channel's high byte / 255,
    // as a wave-out level scales the amplitude.
    double outputGain() const;

Q_SIGNALS:
    void changed(quint32 level);

private:
    std::filesystem::path m_file;
    quint32 m_level = Full;
    bool m_fileHoldsLevel = false;
};
