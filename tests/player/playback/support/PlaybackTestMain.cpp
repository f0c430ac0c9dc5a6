// Test entry for the playback tests: an application object for the event
// loop and palette, and the audio output sent to a clocked fakesink.

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ONDALO_AUDIO_SINK"))
        qputenv("ONDALO_AUDIO_SINK", "fakesink sync=true");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
