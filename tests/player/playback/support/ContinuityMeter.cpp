/*
 * Compares each buffer played with the end time predicted from the one before, then stores the
 * prediction for the next.
 */
#include "tests/player/playback/support/ContinuityMeter.h"

#include "tests/player/playback/support/HandoffSink.h"

GstElement* ContinuityMeter::makeSink()
{
    return makeHandoffSink(handoffCallback, this);
}

void ContinuityMeter::handoffCallback(GstElement*, GstBuffer* buffer, GstPad*, gpointer self)
{
    auto* meter = static_cast<ContinuityMeter*>(self);
    const GstClockTime start = GST_BUFFER_PTS(buffer);
    if (meter->buffers > 0) {
        const bool discont = GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DISCONT);
        // With 100 ms expected, a start at 115 ms passes and one at 121 ms is a jump; an unknown
        // time skips the check.
        const bool jumped = GST_CLOCK_TIME_IS_VALID(start) && GST_CLOCK_TIME_IS_VALID(meter->expected)
            && GST_CLOCK_DIFF(meter->expected, start) > 20 * GST_MSECOND;
        const bool jumpedBack = GST_CLOCK_TIME_IS_VALID(start) && GST_CLOCK_TIME_IS_VALID(meter->expected)
            && GST_CLOCK_DIFF(start, meter->expected) > 20 * GST_MSECOND;
        if (discont || jumped || jumpedBack)
            ++meter->breaks;
    }
    // Without a known end, the next buffer is judged by its flag alone.
    meter->expected = GST_CLOCK_TIME_IS_VALID(start) && GST_BUFFER_DURATION_IS_VALID(buffer)
        ? start + GST_BUFFER_DURATION(buffer)
        : GST_CLOCK_TIME_NONE;
    ++meter->buffers;
}
