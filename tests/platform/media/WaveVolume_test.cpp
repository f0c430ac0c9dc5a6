/*
 * Checks a volume level kept in a small text file. Setting a level writes the file and signals the
 * change, constructing a volume reads the level back, and the output gain is worked out from the
 * level held. Most tests give a path in a temporary directory; the last checks where the default
 * file lies.
 */
#include "platform/media/WaveVolume.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(WaveVolume, IsKeptAcrossRuns)
{
    TempDir dir;
    const auto file = dir / "config" / "ondalo" / "wavevolume";
    {
        // The block destroys this object before the second one is built, so the level can reach
        // that one only through the file.
        WaveVolume volume(file);
        EXPECT_EQ(WaveVolume::Full, volume.get()) << "full when nothing was kept";
        QSignalSpy changed(&volume, &WaveVolume::changed);
        EXPECT_TRUE(volume.set(0xA800A800u));
        EXPECT_TRUE(volume.set(0xA800A800u));
        EXPECT_EQ(1, changed.count()) << "only a different level is announced";
    }
    WaveVolume again(file);
    EXPECT_EQ(0xA800A800u, again.get());
}

// Every start sets the kept level again; the file is replaced (with its
// flush to disk) only when the level differs.
TEST(WaveVolume, ALevelTheFileHoldsIsNotWrittenAgain)
{
    TempDir dir;
    const auto file = dir / "wavevolume";
    writeBytes(file, "A800A800\n");
    // A file replaced by another gets a different inode, which tells a rewrite with equal content
    // from no write.
    const auto inodeOf = [&file] {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    WaveVolume volume(file);
    const ino_t before = inodeOf();
    EXPECT_TRUE(volume.set(0xA800A800u));
    EXPECT_EQ(before, inodeOf()) << "the same level replaced the file";
    EXPECT_TRUE(volume.set(0xFF00FF00u));
    EXPECT_EQ("FF00FF00\n", readBytes(file));
    EXPECT_TRUE(volume.set(0xA800A800u));
    EXPECT_EQ("A800A800\n", readBytes(file)) << "a level set back is written";
}

TEST(WaveVolume, AnUnreadableFileMeansFullLevel)
{
    TempDir dir;
    // Nothing at all, no hex digits, nine digits where 32 bits hold eight, and a sign.
    for (const char* content : {"", "garbage", "1FFFFFFFF\n", "-1"}) {
        writeBytes(dir / "wavevolume", content);
        EXPECT_EQ(WaveVolume::Full, WaveVolume(dir / "wavevolume").get()) << content;
    }
}

TEST(WaveVolume, OutputGainFollowsTheLouderChannel)
{
    TempDir dir;
    WaveVolume volume(dir / "wavevolume");
    // Each 16-bit half is a channel: 0x33000000 holds 0x3300 and 0, so the gain is 0x33 / 0xFF =
    // 51 / 255 = 0.2.
    const struct {
        std::uint32_t level;
        double gain;
    } cases[] = {{0xFF00FF00u, 1.0}, {0u, 0.0}, {0x80008000u, 128.0 / 255.0}, {0x0000FF00u, 1.0}, {0x33000000u, 0.2}};
    for (const auto& c : cases) {
        EXPECT_TRUE(volume.set(c.level));
        EXPECT_DOUBLE_EQ(c.gain, volume.outputGain()) << std::hex << c.level;
    }
}

TEST(WaveVolume, FollowsXdgConfigHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/some/where");
    EXPECT_EQ(std::filesystem::path("/some/where/ondalo/wavevolume"), WaveVolume::defaultFile());
    qputenv("XDG_CONFIG_HOME", saved);
}
