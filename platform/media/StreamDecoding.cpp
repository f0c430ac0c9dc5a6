#include "platform/media/StreamDecoding.h"

#include "platform/LogCategories.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace {

// What the streaming threads' callbacks plug into: the pipeline (its
// elements call them, so it is alive) and the output's input.
struct Target {
    GstBin* pipeline;
    GstObjectPtr<GstPad> output;
};

void deleteTarget(gpointer data, GClosure*)
{
    delete static_cast<Target*>(data);
}

// The callback gets a Target of its own, which goes with the element.
template <class Callback>
void connectToTarget(GstElement* element, const char* signal, Callback callback, GstBin* pipeline, GstPad* output)
{
    auto* target = new Target{pipeline, GstObjectPtr<GstPad>(GST_PAD(gst_object_ref(output)))};
    g_signal_connect_data(element, signal, G_CALLBACK(callback), target, deleteTarget, GConnectFlags(0));
}

GstCapsPtr rawAudio()
{
    return GstCapsPtr(gst_caps_new_empty_simple("audio/x-raw"));
}

bool hasType(const GstCaps* caps, const char* type)
{
    return caps && !gst_caps_is_empty(caps) && gst_structure_has_name(gst_caps_get_structure(caps, 0), type);
}

bool isMp3(const GstCaps* caps)
{
    gint version = 0;
    return hasType(caps, "audio/mpeg")
        && gst_structure_get_int(gst_caps_get_structure(caps, 0), "mpegversion", &version) && version == 1;
}

// Segment lists that the automatic decoders follow themselves, fetching
// each segment: no network buffer stands before them.
bool isAdaptive(const GstCaps* caps)
{
    return hasType(caps, "application/x-hls") || hasType(caps, "application/dash+xml")
        || hasType(caps, "application/vnd.ms-sstr+xml");
}

// The first decoded audio goes to the output; any later stream is left.
void linkDecodedAudio(GstElement*, GstPad* pad, gpointer data)
{
    auto* target = static_cast<Target*>(data);
    if (!gst_pad_is_linked(target->output.get()))
        gst_pad_link(pad, target->output.get());
}

GstElement* makeAutomaticDecoder(const Target& target, GstCaps* type)
{
    GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
    if (!decoder)
        return nullptr;
    // Only audio is decoded to the end and shown.
    g_object_set(decoder, "caps", rawAudio().get(), "expose-all-streams", FALSE, nullptr);
    if (type)
        g_object_set(decoder, "sink-caps", type, nullptr); // typed already: not again
    connectToTarget(decoder, "pad-added", linkDecodedAudio, target.pipeline, target.output.get());
    return decoder;
}

// The network buffer holds decoded audio, whose timestamps say exactly how
// much it holds: a buffer of the bytes before the decoder could only guess
// their length from the rate they came in at, and a server's burst on
// connection makes seconds of audio read as almost nothing.
GstElement* makeNetworkBuffer()
{
    GstElement* buffer = gst_element_factory_make("queue2", StreamDecoding::NetworkBufferName);
    if (!buffer)
        return nullptr;
    constexpr guint64 depth = guint64(StreamDecoding::NetworkBufferSeconds) * GST_SECOND;
    g_object_set(buffer, "use-buffering", TRUE, "use-rate-estimate", FALSE, "max-size-buffers", 0u,
                 "max-size-bytes", 0u, "max-size-time", depth, "high-watermark",
                 double(StreamDecoding::StartCushionMs) / (StreamDecoding::NetworkBufferSeconds * 1000.0),
                 "low-watermark", double(StreamDecoding::RefillBelowMs) / (StreamDecoding::NetworkBufferSeconds * 1000.0),
                 nullptr);
    return buffer;
}

// Lets go of elements made but not used (their floating references).
void drop(const std::vector<GstElement*>& elements)
{
    for (GstElement* element : elements)
        adoptElement(element);
}

// Adds the elements to the pipeline in a row behind from (and the last one's
// output to to, when given) and starts them, the last first, so that none
// gets data before it runs. False, with nothing added, when one is missing.
bool plug(const Target& target, GstPad* from, const std::vector<GstElement*>& row, GstPad* to)
{
    if (std::find(row.begin(), row.end(), nullptr) != row.end()) {
        drop(row);
        return false;
    }
    for (GstElement* element : row)
        gst_bin_add(target.pipeline, element);
    GstObjectPtr<GstPad> first(gst_element_get_static_pad(row.front(), "sink"));
    bool linked = gst_pad_link(from, first.get()) == GST_PAD_LINK_OK;
    for (size_t i = 1; i < row.size(); ++i)
        linked = linked && gst_element_link(row[i - 1], row[i]);
    if (to) {
        GstObjectPtr<GstPad> last(gst_element_get_static_pad(row.back(), "src"));
        linked = linked && gst_pad_link(last.get(), to) == GST_PAD_LINK_OK;
    }
    for (auto element = row.rbegin(); element != row.rend(); ++element)
        gst_element_sync_state_with_parent(*element);
    return linked;
}

// MP3 gets its parser and decoder; anything else, or MP3 when either is
// missing, the automatic decoders. retype, when given, goes first: it
// gives the bytes the type they are read as.
bool plugDecoder(const Target& target, GstPad* from, GstCaps* type, GstElement* retype = nullptr)
{
    std::vector<GstElement*> row;
    if (retype)
        row.push_back(retype);
    if (isMp3(type)) {
        const std::vector<GstElement*> mp3{gst_element_factory_make("mpegaudioparse", nullptr),
                                           gst_element_factory_make("mpg123audiodec", nullptr)};
        if (mp3[0] && mp3[1]) {
            row.insert(row.end(), mp3.begin(), mp3.end());
            return plug(target, from, row, target.output.get());
        }
        drop(mp3);
    }
    row.push_back(makeAutomaticDecoder(target, type));
    return plug(target, from, row, nullptr);
}

void logType(const char* what, const GstCaps* type)
{
    if (!playbackLog().isDebugEnabled())
        return;
    gchar* text = type ? gst_caps_to_string(type) : nullptr;
    qCDebug(playbackLog, "%s is %s", what, text ? text : "of no type");
    g_free(text);
}

void reportMissing(GstElement* element)
{
    GST_ELEMENT_ERROR(element, CORE, MISSING_PLUGIN, (nullptr), ("an element to decode the stream is missing"));
}

// The audio between an ICY stream's titles, typed by the demuxer.
// The response's Content-Type as the HTTP source passed it downstream with
// the response's headers (a sticky event on every pad behind it); empty
// when not known.
QByteArray serverContentType(GstPad* pad)
{
    QByteArray contentType;
    for (guint i = 0; contentType.isEmpty(); ++i) {
        GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_CUSTOM_DOWNSTREAM_STICKY, i);
        if (!event)
            break;
        const GstStructure* headers = gst_event_get_structure(event);
        const GValue* response = headers && gst_structure_has_name(headers, "http-headers")
            ? gst_structure_get_value(headers, "response-headers")
            : nullptr;
        if (response && GST_VALUE_HOLDS_STRUCTURE(response)) {
            gst_structure_foreach(
                gst_value_get_structure(response),
                [](GQuark field, const GValue* value, gpointer found) -> gboolean {
                    if (g_ascii_strcasecmp(g_quark_to_string(field), "content-type") == 0 && G_VALUE_HOLDS_STRING(value))
                        *static_cast<QByteArray*>(found) = QByteArray(g_value_get_string(value)).trimmed().toLower();
                    return TRUE;
                },
                &contentType);
        }
        gst_event_unref(event);
    }
    return contentType;
}

bool namesMp3(const QByteArray& contentType)
{
    return contentType.startsWith("audio/mpeg") || contentType.startsWith("audio/mp3")
        || contentType.startsWith("audio/x-mpeg");
}

void onIcyContent(GstElement* demuxer, GstPad* pad, gpointer data)
{
    GstCapsPtr type(gst_pad_get_current_caps(pad));
    logType("between its titles, the stream", type.get());
    // The ICY reader types the audio by its first bytes alone, and the
    // first bytes of a stream joined mid-frame at its own rate, a packet or
    // two, are sometimes taken for a format nothing here decodes. MPEG audio
    // of any kind it found is believed; anything else in a stream the
    // server calls MP3 is read as MP3, whose parser finds the frames.
    GstElement* retype = nullptr;
    if (!hasType(type.get(), "audio/mpeg")) {
        GstObjectPtr<GstPad> input(gst_element_get_static_pad(demuxer, "sink"));
        if (namesMp3(serverContentType(input.get())) && (retype = gst_element_factory_make("capssetter", nullptr))) {
            qCDebug(playbackLog, "read as MP3, as the server says it is");
            type.reset(gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, nullptr));
            g_object_set(retype, "caps", type.get(), "join", FALSE, "replace", TRUE, nullptr);
        }
    }
    if (!plugDecoder(*static_cast<Target*>(data), pad, type.get(), retype))
        reportMissing(demuxer);
}

void onTypeFound(GstElement* typefind, guint, GstCaps* type, gpointer data)
{
    const Target& target = *static_cast<Target*>(data);
    logType("the stream", type);
    GstObjectPtr<GstPad> typed(gst_element_get_static_pad(typefind, "src"));
    bool plugged = false;
    if (isAdaptive(type)) {
        plugged = plug(target, typed.get(), {makeAutomaticDecoder(target, type)}, nullptr);
    } else if (hasType(type, "application/x-icy")) {
        GstElement* demuxer = gst_element_factory_make("icydemux", nullptr);
        if (demuxer)
            connectToTarget(demuxer, "pad-added", onIcyContent, target.pipeline, target.output.get());
        plugged = plug(target, typed.get(), {demuxer}, nullptr);
    } else {
        plugged = plugDecoder(target, typed.get(), type);
    }
    if (!plugged)
        reportMissing(typefind);
}

GstElement* addHttpStream(GstBin* pipeline, const QString& uri, GstPad* output)
{
    GstElement* source = gst_element_factory_make("souphttpsrc", nullptr);
    GstElement* typefind = gst_element_factory_make("typefind", nullptr);
    GstElement* buffer = makeNetworkBuffer();
    if (!source || !typefind || !buffer) {
        drop({source, typefind, buffer});
        return nullptr;
    }
    g_object_set(source, "location", uri.toUtf8().constData(), nullptr);
    gst_bin_add_many(pipeline, source, typefind, buffer, nullptr);
    gst_element_link(source, typefind);
    GstObjectPtr<GstPad> bufferOutput(gst_element_get_static_pad(buffer, "src"));
    GstObjectPtr<GstPad> bufferInput(gst_element_get_static_pad(buffer, "sink"));
    if (gst_pad_link(bufferOutput.get(), output) != GST_PAD_LINK_OK)
        return nullptr;
    connectToTarget(typefind, "have-type", onTypeFound, pipeline, bufferInput.get());
    return source;
}

GstElement* addAutomaticStream(GstBin* pipeline, const QString& uri, GstPad* output)
{
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    if (!decoder)
        return nullptr;
    g_object_set(decoder, "uri", uri.toUtf8().constData(), "caps", rawAudio().get(), "expose-all-streams", FALSE,
                 nullptr);
    connectToTarget(decoder, "pad-added", linkDecodedAudio, pipeline, output);
    gst_bin_add(pipeline, decoder);
    return decoder;
}

} // namespace

GstElement* StreamDecoding::add(GstBin* pipeline, const QString& uri, GstPad* output)
{
    const bool http = uri.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || uri.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    return http ? addHttpStream(pipeline, uri, output) : addAutomaticStream(pipeline, uri, output);
}

bool StreamDecoding::isSource(GstElement* added, GstObject* object)
{
    if (!added || !object)
        return false;
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(added), "source"))
        return object == GST_OBJECT(added); // the HTTP source itself
    GstElement* source = nullptr;
    g_object_get(added, "source", &source, nullptr);
    GstObjectPtr<GstElement> held(source);
    return held && object == GST_OBJECT(held.get());
}
