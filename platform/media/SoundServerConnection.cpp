#include "platform/media/SoundServerConnection.h"

#include "platform/media/GstHandles.h"
#include "platform/media/MediaRuntime.h"

namespace {

// A new output of the sound server, open (READY: the connection alone, no
// stream before data comes); null when none opens.
GstObjectPtr<GstElement> openOutput()
{
    GstObjectPtr<GstElement> output = adoptElement(gst_element_factory_make("pulsesink", nullptr));
    if (output && gst_element_set_state(output.get(), GST_STATE_READY) != GST_STATE_CHANGE_SUCCESS) {
        gst_element_set_state(output.get(), GST_STATE_NULL);
        output.reset();
    }
    return output;
}

} // namespace

SoundServerConnection::SoundServerConnection()
{
    MediaRuntime::ensureInitialized();
    connect();
}

SoundServerConnection::~SoundServerConnection()
{
    disconnect();
}

void SoundServerConnection::ensureConnected()
{
    if (m_idleOutput && anOutputOpens())
        return;
    // Letting go of a dead connection drops it once no output uses it, and
    // the next output connects anew.
    disconnect();
    connect();
}

GstElement* SoundServerConnection::makeOutput() const
{
    return m_idleOutput ? gst_element_factory_make("pulsesink", nullptr) : nullptr;
}

void SoundServerConnection::connect()
{
    m_idleOutput = openOutput().release();
}

void SoundServerConnection::disconnect()
{
    if (!m_idleOutput)
        return;
    gst_element_set_state(m_idleOutput, GST_STATE_NULL);
    gst_object_unref(m_idleOutput);
    m_idleOutput = nullptr;
}

// A new output joins the kept connection and opens only while the
// connection is alive: no round trip to the server, and nothing of the kept
// output is asked (the sound server's output frees what it last learnt of
// the server when asked over a dead connection, and frees it again the next
// time).
bool SoundServerConnection::anOutputOpens() const
{
    GstObjectPtr<GstElement> output = openOutput();
    if (output)
        gst_element_set_state(output.get(), GST_STATE_NULL);
    return static_cast<bool>(output);
}
