#include "GstMediaEngine.h"

#include "MediaRuntime.h"
#include "PlaybinPipeline.h"
#include "PlaylistParser.h"
#include "WaveVolume.h"

#include <gst/gst.h>

namespace {

constexpr int MaxPlaylistDepth = 3;

MediaError EmptyPlaylist()
{
    return MediaError::Of(MediaError::Kind::Generic, QStringLiteral("播放列表中没有可播放的地址。"));
}

QUrl ToUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl::fromUserInput(trimmed, QString(), QUrl::AssumeLocalFile);
    return url;
}

// An address a source can be asked to open at all: network addresses need
// a host (libsoup rejects them loudly otherwise).
bool IsOpenable(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
    return !web || !url.host().isEmpty();
}

bool CanFetch(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || url.isLocalFile();
}

} // namespace

GstMediaEngine::GstMediaEngine(WaveVolume* volume, Options options, QObject* parent)
    : MediaEngine(parent)
    , FVolume(volume)
    , FOptions(std::move(options))
{
    MediaRuntime::EnsureInitialized();
    connect(&FFetcher, &PlaylistFetcher::Fetched, this, &GstMediaEngine::OnFetched);
    connect(&FFetcher, &PlaylistFetcher::Failed, this, &GstMediaEngine::CandidateFailed);
    if (FVolume)
        connect(FVolume, &WaveVolume::Changed, this, [this] {
            if (FPipeline)
                FPipeline->SetVolume(Gain());
        });
}

GstMediaEngine::~GstMediaEngine() = default;

void GstMediaEngine::Open(const QString& url)
{
    Teardown();
    FUrl = url;
    FError = {};
    FCandidateError = {};
    FCandidates.clear();
    FCandidates.push_back({ToUrl(url), 0});
    TryNextCandidate();
}

void GstMediaEngine::Stop()
{
    Teardown();
    FCandidates.clear();
    if (FState != State::Idle && FState != State::Failed)
        SetState(State::Stopped);
}

void GstMediaEngine::Close()
{
    Teardown();
    FCandidates.clear();
    FUrl.clear();
    SetState(State::Idle);
}

qint64 GstMediaEngine::BitRate() const
{
    return FTagBitRate > 0 ? FTagBitRate : FIcyBitRate;
}

qint64 GstMediaEngine::PositionMs() const
{
    return FPipeline ? FPipeline->PositionMs() : 0;
}

qint64 GstMediaEngine::DurationMs() const
{
    return FPipeline ? FPipeline->DurationMs() : 0;
}

void GstMediaEngine::TryNextCandidate()
{
    if (FCandidates.empty()) {
        Fail(FCandidateError.IsError() ? FCandidateError : EmptyPlaylist());
        return;
    }
    FCurrent = FCandidates.front();
    FCandidates.pop_front();
    if (!IsOpenable(FCurrent.url)) {
        CandidateFailed(MediaError::Of(MediaError::Kind::NotFound));
        return;
    }
    if (FCurrent.depth < MaxPlaylistDepth && CanFetch(FCurrent.url) && PlaylistParser::IsMetafileUrl(FCurrent.url)) {
        const quint64 generation = FGeneration;
        SetState(State::Locating);
        if (generation == FGeneration) // a listener may have stopped us
            FFetcher.Fetch(FCurrent.url);
        return;
    }
    StartPipeline(FCurrent.url);
}

void GstMediaEngine::OnFetched(const QByteArray& body, const QUrl& finalUrl)
{
    const PlaylistParser::Result result = PlaylistParser::Parse(body, finalUrl);
    if (result.kind != PlaylistParser::Kind::Entries) {
        StartPipeline(FCurrent.url); // media or HLS after all: playbin takes it
        return;
    }
    for (auto entry = result.entries.crbegin(); entry != result.entries.crend(); ++entry)
        FCandidates.push_front({*entry, FCurrent.depth + 1});
    if (result.entries.isEmpty())
        FCandidateError = EmptyPlaylist();
    TryNextCandidate();
}

void GstMediaEngine::StartPipeline(const QUrl& url)
{
    FPipeline.reset();
    ++FGeneration;
    FPrerolled = false;
    FBuffering = false;
    FPlayed = false;
    FBufferPercent = 0;
    FTagBitRate = 0;
    FIcyBitRate = 0;
    FHttp = HttpOutcome::NotHttp;
    FHttpStatus = 0;
    FPipeline = std::make_unique<PlaybinPipeline>(url.toString(QUrl::FullyEncoded), MakeAudioSink(), Gain(), this,
                                                  [this](GstMessage* message) { OnMessage(message); });
    const quint64 generation = FGeneration;
    SetState(State::Connecting);
    if (generation != FGeneration)
        return; // a listener stopped or reopened us
    if (!FPipeline->Element()) {
        Fail(MediaError::Of(MediaError::Kind::Generic, QStringLiteral("没有安装 GStreamer 的 playbin。")));
        return;
    }
    if (!FPipeline->Start()) {
        // An error message may be on its way; it is queued before this check.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == FGeneration && FState == State::Connecting)
                    CandidateFailed(MediaError::Of(MediaError::Kind::Unsupported));
            },
            Qt::QueuedConnection);
    }
}

void GstMediaEngine::CandidateFailed(const MediaError& error)
{
    FCandidateError = error;
    Teardown();
    if (FCandidates.empty())
        Fail(error);
    else
        TryNextCandidate();
}

void GstMediaEngine::Fail(const MediaError& error)
{
    Teardown();
    FCandidates.clear();
    FError = error;
    SetState(State::Failed);
}

void GstMediaEngine::Teardown()
{
    ++FGeneration;
    FFetcher.Abort();
    FPipeline.reset();
    FPrerolled = false;
    FBuffering = false;
    FBufferPercent = 0;
}

void GstMediaEngine::SetState(State state)
{
    if (state == FState)
        return;
    FState = state;
    Q_EMIT StateChanged(state);
}

GstObjectPtr<GstElement> GstMediaEngine::MakeAudioSink() const
{
    if (FOptions.makeAudioSink)
        return AdoptElement(FOptions.makeAudioSink());
    QString description = FOptions.audioSink;
    if (description.isEmpty())
        description = qEnvironmentVariable("ONDALO_AUDIO_SINK");
    if (description.isEmpty())
        return {};
    GError* raw = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &raw);
    GErrorPtr error(raw);
    if (error) // a null sink falls back to the system's output
        qWarning("audio output \"%s\": %s", qUtf8Printable(description), error->message);
    return AdoptElement(sink);
}

double GstMediaEngine::Gain() const
{
    return FVolume ? FVolume->OutputGain() : 1.0;
}

void GstMediaEngine::OnMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        OnError(message);
        break;
    case GST_MESSAGE_EOS:
        Teardown();
        SetState(State::Stopped);
        break;
    case GST_MESSAGE_BUFFERING:
        OnBuffering(message);
        break;
    case GST_MESSAGE_TAG:
        OnTag(message);
        break;
    case GST_MESSAGE_ELEMENT:
        OnHttpHeaders(message);
        break;
    case GST_MESSAGE_STREAM_START:
        if (FState == State::Connecting)
            SetState(State::Opening);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        OnPrerolled();
        break;
    case GST_MESSAGE_STATE_CHANGED: {
        GstState newState = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
        if (newState == GST_STATE_PLAYING && !FBuffering) {
            FPlayed = true;
            SetState(State::Playing);
        }
        break;
    }
    default:
        break;
    }
}

void GstMediaEngine::OnError(GstMessage* message)
{
    const MediaError error =
        TranslateGstError(message, FPipeline->IsSource(GST_MESSAGE_SRC(message)), FHttp, FHttpStatus);
    if (FPlayed)
        Fail(error); // the entry did open: the next one is no remedy
    else
        CandidateFailed(error);
}

void GstMediaEngine::OnBuffering(GstMessage* message)
{
    if (FPipeline->IsLive())
        return;
    gint percent = 0;
    gst_message_parse_buffering(message, &percent);
    FBufferPercent = percent;
    const quint64 generation = FGeneration;
    if (percent < 100) {
        if (!FBuffering) {
            FBuffering = true;
            if (FPrerolled)
                FPipeline->Hold(); // before the preroll the output is held anyway
        }
        if (FState == State::Connecting)
            SetState(State::Opening);
        if (generation == FGeneration)
            SetState(State::Buffering);
    }
    // Listeners may stop or reopen the engine from any of these signals.
    if (generation == FGeneration)
        Q_EMIT BufferingProgress(percent);
    if (generation != FGeneration)
        return;
    if (percent >= 100 && FBuffering) {
        FBuffering = false;
        if (FPrerolled)
            FPipeline->Play();
    }
}

void GstMediaEngine::OnPrerolled()
{
    FPrerolled = true;
    const quint64 generation = FGeneration;
    if (FState == State::Connecting)
        SetState(State::Opening);
    if (generation == FGeneration && !FBuffering)
        FPipeline->Play();
}

void GstMediaEngine::OnTag(GstMessage* message)
{
    GstTagList* raw = nullptr;
    gst_message_parse_tag(message, &raw);
    GstTagListPtr tags(raw);
    guint bitRate = 0;
    if ((gst_tag_list_get_uint(tags.get(), GST_TAG_BITRATE, &bitRate) && bitRate > 0)
        || (gst_tag_list_get_uint(tags.get(), GST_TAG_NOMINAL_BITRATE, &bitRate) && bitRate > 0))
        FTagBitRate = bitRate;
}

void GstMediaEngine::OnHttpHeaders(GstMessage* message)
{
    const GstStructure* headers = gst_message_get_structure(message);
    guint status = 0;
    if (!gst_structure_get_uint(headers, "http-status-code", &status))
        return;
    FHttpStatus = static_cast<int>(status);
    FHttp = status == 0 ? HttpOutcome::NoResponse : HttpOutcome::Answered;
    const GstStructure* response = nullptr;
    const GValue* value = gst_structure_get_value(headers, "response-headers");
    if (value && GST_VALUE_HOLDS_STRUCTURE(value))
        response = gst_value_get_structure(value);
    if (const gchar* icyBr = response ? gst_structure_get_string(response, "icy-br") : nullptr) {
        // "128" or, from some servers, "128,128".
        FIcyBitRate = QByteArray(icyBr).split(',').value(0).trimmed().toLongLong() * 1000;
    }
    if (status >= 200 && status < 300 && FState == State::Connecting)
        SetState(State::Opening);
}
