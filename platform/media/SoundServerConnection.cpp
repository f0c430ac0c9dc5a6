#include "platform/media/SoundServerConnection.h"

#include "platform/media/MediaRuntime.h"

namespace {
constexpr const char* ServerOutputFactory = "pulsesink";
}

SoundServerConnection::SoundServerConnection()
{
    MediaRuntime::ensureInitialized();
    connect();
}

SoundServerConnection::~SoundServerConnection()
{
    if (m_idleOutput)
        gst_element_set_state(m_idleOutput.get(), GST_STATE_NULL);
}

void SoundServerConnection::ensureConnected()
{
    if (m_idleOutput && answers())
        return;
    if (m_idleOutput) {
        // NULL lets go of the dead connection; it is dropped once no
        // output uses it, and the next output connects anew.
        gst_element_set_state(m_idleOutput.get(), GST_STATE_NULL);
        m_idleOutput.reset();
    }
    connect();
}

void SoundServerConnection::connect()
{
    GstObjectPtr<GstElement> output = adoptElement(gst_element_factory_make(ServerOutputFactory, nullptr));
    // READY is the connection alone: no stream is made before data comes.
    if (output && gst_element_set_state(output.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
        m_idleOutput = std::move(output);
        return;
    }
    if (output)
        gst_element_set_state(output.get(), GST_STATE_NULL);
}

// The output names the server's default sink only over a live connection
// (one round trip): a dead one answers nothing at once.
bool SoundServerConnection::answers() const
{
    gchar* raw = nullptr;
    g_object_get(m_idleOutput.get(), "device-name", &raw, nullptr);
    GCharPtr description(raw);
    return description != nullptr;
}
