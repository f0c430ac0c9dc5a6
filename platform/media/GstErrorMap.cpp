/*
 * Reduces a GStreamer error message to one MediaError kind; the first matching test wins, so a 404
 * reply gives NotFound even when GStreamer complains of an unknown stream type.
 */
#include "platform/media/GstErrorMap.h"

#include "platform/media/GstHandles.h"

MediaError translateGstError(GstMessage* error, bool fromSource, HttpOutcome http, int httpStatus)
{
    GError* raw = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(error, &raw, &debug);
    // gst_message_parse_error hands out copies the caller must free; the handles do so on every
    // return below.
    GErrorPtr gerror(raw);
    GCharPtr debugText(debug);

    using Kind = MediaError::Kind;
    if (http == HttpOutcome::Answered && (httpStatus == 404 || httpStatus == 410))
        return MediaError::of(Kind::NotFound);
    // Codes are numbered separately in each domain, so a code means something only together with
    // its domain.
    if (gerror && gerror->domain == GST_RESOURCE_ERROR && gerror->code == GST_RESOURCE_ERROR_NOT_FOUND)
        return MediaError::of(Kind::NotFound);
    // A refused or unreachable server shows only as the source's stream
    // failing; the HTTP source's report without a status tells us why.
    if (fromSource && http == HttpOutcome::NoResponse)
        return MediaError::of(Kind::ConnectionFailed);
    if (gerror
        && ((gerror->domain == GST_STREAM_ERROR
             && (gerror->code == GST_STREAM_ERROR_TYPE_NOT_FOUND || gerror->code == GST_STREAM_ERROR_CODEC_NOT_FOUND
                 || gerror->code == GST_STREAM_ERROR_WRONG_TYPE))
            || (gerror->domain == GST_CORE_ERROR && gerror->code == GST_CORE_ERROR_MISSING_PLUGIN)))
        return MediaError::of(Kind::Unsupported);
    // GStreamer's own message is passed on only here.
    return MediaError::of(Kind::Generic, gerror ? QString::fromUtf8(gerror->message) : QString());
}
