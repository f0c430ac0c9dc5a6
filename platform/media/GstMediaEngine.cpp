#include "platform/media/GstMediaEngine.h"

#include "platform/LogCategories.h"
#include "platform/media/GstErrorMap.h"
#include "platform/media/GstHandles.h"
#include "platform/media/FinishedRequestStreamGuard.h"
#include "platform/media/HttpSourceSession.h"
#include "platform/media/MediaProxyResolver.h"
#include "platform/media/SoupSourceProxyHook.h"
#include "platform/media/MediaRuntime.h"
#include "platform/media/StreamPipeline.h"
#include "platform/media/PlaylistParser.h"
#include "platform/media/SoundServerConnection.h"
#include "platform/media/WaveVolume.h"

#include <QCoreApplication>

#include <gst/gst.h>

#include <algorithm>

#include <malloc.h>

namespace {

// A list naming a list naming a list is read; a list named any deeper goes
// to GStreamer as it is, so lists naming each other end.
constexpr int MaxPlaylistDepth = 3;

MediaError emptyPlaylist()
{
    return MediaError::of(MediaError::Kind::Generic, QCoreApplication::translate("GstMediaEngine", "播放列表中没有可播放的地址。"));
}

// An address a source can be asked to open at all: network addresses need
// a host (libsoup rejects them loudly otherwise).
bool isOpenable(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
    return !web || !url.host().isEmpty();
}

MediaError stalled(int timeoutMs)
{
    // The connection was there and went quiet: not the "cannot connect" sentence.
    return {MediaError::Kind::ConnectionFailed,
            QCoreApplication::translate("GstMediaEngine", "%1 秒没有收到数据，连接已中断。").arg((timeoutMs + 999) / 1000)};
}

MediaError nothingPlayableArrived(int timeoutMs)
{
    return {MediaError::Kind::ConnectionFailed,
            QCoreApplication::translate("GstMediaEngine", "%1 秒内没有收到可以播放的数据。").arg((timeoutMs + 999) / 1000)};
}

MediaError tooManyAddresses()
{
    return MediaError::of(MediaError::Kind::Generic,
                          QCoreApplication::translate("GstMediaEngine", "播放列表引用的地址太多：试过 %1 个，没有一个可以播放。")
                              .arg(GstMediaEngine::MaxAddressesPerOpen));
}

MediaError noAudioOutput()
{
    return MediaError::of(MediaError::Kind::Generic,
                          QCoreApplication::translate("GstMediaEngine", "没有可用的音频输出。"));
}

bool isOpening(MediaEngine::State state)
{
    using State = MediaEngine::State;
    return state == State::Locating || state == State::Connecting || state == State::Opening || state == State::Buffering;
}

bool canFetch(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || url.isLocalFile();
}

// The audio output of a new pipeline; null is the system's output.
GstObjectPtr<GstElement> makeAudioSink(const GstMediaEngineOptions& options)
{
    if (options.makeAudioSink)
        return adoptElement(options.makeAudioSink());
    QString description = options.audioSink;
    if (description.isEmpty())
        description = qEnvironmentVariable("ONDALO_AUDIO_SINK");
    if (description.isEmpty())
        return {};
    GError* raw = nullptr;
    GstElement* sink = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &raw);
    GErrorPtr error(raw);
    if (error) // a null sink falls back to the system's output
        qCWarning(playbackLog, "audio output \"%s\": %s", qUtf8Printable(description), error->message);
    return adoptElement(sink);
}

// A header's value on one line. The HTTP source hands headers on as UTF-8
// with what was not UTF-8 (a GB18030 name, say) already replaced: such a
// name is no name, and the address's own stands in.
QString headerText(const char* value)
{
    const QString text = QString::fromUtf8(value).simplified();
    return text.contains(QChar::ReplacementCharacter) ? QString() : text;
}

} // namespace

bool GstMediaEngineOptions::usesSystemOutput() const
{
    return !makeAudioSink && audioSink.isEmpty() && qEnvironmentVariableIsEmpty("ONDALO_AUDIO_SINK");
}

struct GstMediaEngine::Private {
    // Kept for the engine's whole life and given to every pipeline it makes.
    std::shared_ptr<HttpSourceSession> httpSession = std::make_shared<HttpSourceSession>();
    // Likewise the system output's connection to the sound server.
    std::shared_ptr<SoundServerConnection> soundServer;
    // What the HTTP source reported of the current pipeline's stream.
    HttpOutcome http = HttpOutcome::NotHttp;
    int httpStatus = 0;
};

GstMediaEngine::GstMediaEngine(WaveVolume* volume, Options options, QObject* parent)
    : MediaEngine(parent)
    , m_volume(volume)
    , m_options(std::move(options))
    , d(std::make_unique<Private>())
{
    MediaRuntime::ensureInitialized();
    if (m_options.usesSystemOutput())
        d->soundServer = m_options.soundServer ? m_options.soundServer : std::make_shared<SoundServerConnection>();
    connect(&m_fetcher, &PlaylistFetcher::fetched, this, &GstMediaEngine::onFetched);
    connect(&m_fetcher, &PlaylistFetcher::failed, this, &GstMediaEngine::candidateFailed);
    m_watchdog.setInterval(std::clamp(m_options.stallTimeoutMs / 10, 50, 1000));
    connect(&m_watchdog, &QTimer::timeout, this, &GstMediaEngine::checkProgress);
    m_openDeadline.setSingleShot(true);
    m_openDeadline.setInterval(std::max(0, m_options.openTimeoutMs));
    connect(&m_openDeadline, &QTimer::timeout, this, &GstMediaEngine::openTimedOut);
    m_drainDeadline.setSingleShot(true);
    m_drainDeadline.setInterval(DrainMs);
    connect(&m_drainDeadline, &QTimer::timeout, this, &GstMediaEngine::dropDraining);
    if (m_volume)
        connect(m_volume, &WaveVolume::changed, this, [this] {
            if (m_pipeline)
                m_pipeline->setVolume(gain());
        });
}

GstMediaEngine::~GstMediaEngine() = default;

void GstMediaEngine::open(const QUrl& url)
{
    dropDraining();
    openAddress(url);
}

void GstMediaEngine::reopen()
{
    const bool drains = m_pipeline && m_outputReleased;
    qCDebug(playbackLog, "opening %s again%s", qUtf8Printable(m_url.toString()), drains ? ", the old buffer playing on" : "");
    if (drains) {
        dropDraining();
        m_draining = std::move(m_pipeline);
        m_draining->stopReporting();
        m_drainDeadline.start();
    }
    openAddress(m_url);
}

void GstMediaEngine::dropDraining()
{
    m_drainDeadline.stop();
    if (m_draining) {
        m_draining.reset();
        malloc_trim(0); // as teardown() does, for a radio that drops for hours
    }
}

void GstMediaEngine::openAddress(const QUrl& url)
{
    teardown();
    m_url = url;
    m_error = {};
    m_candidateError = {};
    m_candidates.clear();
    m_addressesTried = 0;
    m_listsRead.clear();
    if (!m_proxy.isValid()) {
        // Never a direct connection instead of the proxy the user named.
        fail(MediaError::of(MediaError::Kind::Generic, m_proxy.problem()));
        return;
    }
    // Every HTTP request of this stream, GStreamer's and ours, goes this way.
    // Installed at the first open, not at start-up: it loads GLib's proxy
    // modules and the HTTP source plugin, which a run without a stream never needs.
    MediaProxyResolver::install();
    SoupSourceProxyHook::install();
    FinishedRequestStreamGuard::install();
    MediaProxyResolver::use(m_proxy);
    m_fetcher.setProxy(m_proxy);
    m_candidates.push_back({url, 0, QString()});
    setStreamName(QString());
    m_openDeadline.start();
    tryNextCandidate();
}

void GstMediaEngine::stop()
{
    dropDraining();
    teardown();
    m_candidates.clear();
    if (m_state != State::Idle && m_state != State::Failed)
        setState(State::Stopped);
}

void GstMediaEngine::close()
{
    dropDraining();
    teardown();
    m_candidates.clear();
    m_url.clear();
    setState(State::Idle);
}

qint64 GstMediaEngine::bitRate() const
{
    return m_tagBitRate > 0 ? m_tagBitRate : m_icyBitRate;
}

qint64 GstMediaEngine::positionMs() const
{
    return m_pipeline ? m_pipeline->positionMs() : 0;
}

qint64 GstMediaEngine::durationMs() const
{
    return m_pipeline ? m_pipeline->durationMs() : 0;
}

void GstMediaEngine::tryNextCandidate()
{
    if (!takeNextCandidate()) {
        fail(m_candidateError.isError() ? m_candidateError : emptyPlaylist());
        return;
    }
    if (!isOpenable(m_current.url)) {
        candidateFailed(MediaError::of(MediaError::Kind::NotFound));
        return;
    }
    if (m_addressesTried >= MaxAddressesPerOpen) {
        fail(tooManyAddresses());
        return;
    }
    ++m_addressesTried;
    if (m_current.depth < MaxPlaylistDepth && canFetch(m_current.url) && PlaylistParser::isMetafileUrl(m_current.url)) {
        m_listsRead.insert(m_current.url);
        const quint64 generation = m_generation;
        setState(State::Locating);
        if (generation == m_generation) // a listener may have stopped us
            m_fetcher.fetch(m_current.url);
        return;
    }
    startPipeline(m_current.url);
}

bool GstMediaEngine::takeNextCandidate()
{
    // A list already read in this open() adds nothing new: it is passed over,
    // so that lists naming themselves or each other come to an end.
    while (!m_candidates.empty()) {
        m_current = m_candidates.front();
        m_candidates.pop_front();
        if (!m_listsRead.contains(m_current.url))
            return true;
    }
    return false;
}

void GstMediaEngine::onFetched(const QByteArray& body, const QUrl& finalUrl)
{
    const PlaylistParser::Result result = PlaylistParser::parse(body, finalUrl);
    if (result.kind == PlaylistParser::Kind::WebPage) {
        // An error or login page served under the list's name: no stream here.
        candidateFailed(MediaError::of(MediaError::Kind::NotFound));
        return;
    }
    if (result.kind != PlaylistParser::Kind::Entries) {
        startPipeline(m_current.url); // media or HLS after all: GStreamer takes it
        return;
    }
    // A list from the network names network streams: it does not get to
    // open the user's own files.
    const bool fromNetwork = !finalUrl.isLocalFile();
    m_listsRead.insert(finalUrl);
    int added = 0;
    for (qsizetype i = result.entries.size() - 1; i >= 0; --i) {
        const QUrl& entry = result.entries.at(i);
        if ((fromNetwork && entry.isLocalFile()) || m_listsRead.contains(entry))
            continue;
        const QString& title = result.titles.at(i);
        m_candidates.push_front({entry, m_current.depth + 1, title.isEmpty() ? m_current.title : title});
        ++added;
    }
    if (added == 0)
        m_candidateError = emptyPlaylist();
    tryNextCandidate();
}

void GstMediaEngine::startPipeline(const QUrl& url)
{
    m_pipeline.reset();
    ++m_generation;
    m_buffering = false;
    m_playRequested = false;
    m_outputReleased = false;
    m_played = false;
    m_bufferPercent = 0;
    m_tagBitRate = 0;
    m_icyBitRate = 0;
    d->http = HttpOutcome::NotHttp;
    d->httpStatus = 0;
    GstObjectPtr<GstElement> audioSink = makeAudioSink(m_options);
    if (d->soundServer) {
        d->soundServer->ensureConnected();
        // The server answered just now: its output is the one the system's
        // automatic choice would try first, and would open twice to find.
        audioSink = adoptElement(d->soundServer->makeOutput());
    }
    m_pipeline = std::make_unique<StreamPipeline>(url.toString(QUrl::FullyEncoded), std::move(audioSink), gain(), this,
                                                  [this](GstMessage* message) { onMessage(message); }, d->httpSession);
    const quint64 generation = m_generation;
    setState(State::Connecting);
    if (generation != m_generation)
        return; // a listener stopped or reopened us
    setStreamName(m_current.title);
    if (generation != m_generation)
        return;
    if (!m_pipeline->element()) {
        fail(MediaError::of(MediaError::Kind::Generic, QCoreApplication::translate("GstMediaEngine", "GStreamer 的基本播放组件没有安装完整。")));
        return;
    }
    if (!m_pipeline->start()) {
        // An error message may be on its way; it is queued before this check.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation && m_state == State::Connecting)
                    candidateFailed(MediaError::of(MediaError::Kind::Unsupported));
            },
            Qt::QueuedConnection);
    }
}

void GstMediaEngine::candidateFailed(const MediaError& error)
{
    m_candidateError = error;
    teardown();
    if (m_candidates.empty())
        fail(error);
    else
        tryNextCandidate();
}

void GstMediaEngine::fail(const MediaError& error)
{
    // A reopening that failed leaves what the old stream buffered playing
    // (until DrainMs) while the next attempt waits.
    teardown();
    m_candidates.clear();
    m_error = error;
    setState(State::Failed);
}

void GstMediaEngine::teardown()
{
    ++m_generation;
    m_watchdog.stop();
    m_fetcher.abort();
    if (m_pipeline) {
        m_pipeline.reset();
        // A pipeline's streaming threads leave their freed memory scattered
        // over the allocator's arenas; a radio that reconnects for hours
        // would keep every scrap of it without this.
        malloc_trim(0);
    }
    m_buffering = false;
    m_playRequested = false;
    m_bufferPercent = 0;
    // Last, so that a listener finds the stream already gone.
    setStreamTitle(QString());
}

void GstMediaEngine::setState(State state)
{
    if (state == m_state)
        return;
    if (!isOpening(state))
        m_openDeadline.stop(); // it plays, or it ended one way or another
    m_state = state;
    Q_EMIT stateChanged(state);
}

double GstMediaEngine::gain() const
{
    return m_volume ? m_volume->outputGain() : 1.0;
}

void GstMediaEngine::onMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        onError(message);
        break;
    case GST_MESSAGE_WARNING:
        // The system's automatic output found no output that opens (the
        // sound server went away, say) and would play into nothing while
        // the window said it plays.
        if (m_pipeline->isAutomaticOutput(GST_MESSAGE_SRC(message)))
            fail(noAudioOutput());
        break;
    case GST_MESSAGE_EOS:
        teardown();
        setState(State::Stopped);
        break;
    case GST_MESSAGE_BUFFERING:
        onBuffering(message);
        break;
    case GST_MESSAGE_TAG:
        onTag(message);
        break;
    case GST_MESSAGE_ELEMENT:
        onHttpHeaders(message);
        break;
    case GST_MESSAGE_APPLICATION:
        if (StreamPipeline::isSourceEnd(message))
            onSourceEnded();
        break;
    case GST_MESSAGE_STREAM_START:
        if (m_state == State::Connecting)
            setState(State::Opening);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        onPrerolled();
        break;
    case GST_MESSAGE_STATE_CHANGED: {
        GstState newState = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
        if (newState == GST_STATE_PLAYING && !m_buffering) {
            if (!m_played)
                watchProgress();
            m_played = true;
            setState(State::Playing);
        }
        break;
    }
    default:
        break;
    }
}

void GstMediaEngine::onError(GstMessage* message)
{
    const bool fromSource = m_pipeline->isSource(GST_MESSAGE_SRC(message));
    const MediaError error = translateGstError(message, fromSource, d->http, d->httpStatus);
    if (playbackLog().isDebugEnabled()) {
        GError* raw = nullptr;
        gst_message_parse_error(message, &raw, nullptr);
        qCDebug(playbackLog, "error from %s: %s", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), raw ? raw->message : "");
        g_clear_error(&raw);
    }
    if (fromSource && m_played) {
        // A broken connection: the buffer still plays while a listener
        // may open the stream again.
        const quint64 generation = m_generation;
        onSourceEnded();
        if (generation != m_generation)
            return;
    }
    if (m_played)
        fail(error); // the entry did open: the next one is no remedy
    else
        candidateFailed(error);
}

void GstMediaEngine::onBuffering(GstMessage* message)
{
    if (m_pipeline->isLive())
        return;
    gint percent = 0;
    gst_message_parse_buffering(message, &percent);
    // The network buffer measures decoded audio: 100 % is its start
    // cushion, and once it has reached it, it reports less again only when
    // it has run almost dry, which is when the output really waits.
    m_bufferPercent = percent;
    if (percent < 100 && m_outputReleased && !m_buffering)
        qCDebug(playbackLog, "the network buffer ran dry: refilling");
    const quint64 generation = m_generation;
    if (percent < 100) {
        if (!m_buffering) {
            m_buffering = true;
            if (m_playRequested) {
                m_playRequested = false;
                m_pipeline->hold();
            } // else the output is still held or never went on
        }
        if (m_state == State::Connecting)
            setState(State::Opening);
        if (generation == m_generation)
            setState(State::Buffering);
    }
    // Listeners may stop or reopen the engine from any of these signals.
    if (generation == m_generation)
        Q_EMIT bufferingProgress(percent);
    if (generation != m_generation || percent < 100)
        return;
    if (!m_outputReleased) {
        m_outputReleased = true;
        dropDraining(); // the reopened stream takes over from what the old one buffered
        m_pipeline->releaseOutput();
    }
    m_buffering = false;
    // Asked now rather than once the preroll's message has come round:
    // the pipeline plays as soon as the output has its first data.
    requestPlay();
}

void GstMediaEngine::onSourceEnded()
{
    // A stream with a length ends at its end; only an endless one dropped.
    qCDebug(playbackLog, "the connection of %s ended%s", qUtf8Printable(m_current.url.toString()),
            m_played ? "" : " before it played");
    if (m_played && durationMs() <= 0)
        Q_EMIT sourceEnded();
}

void GstMediaEngine::onPrerolled()
{
    const quint64 generation = m_generation;
    if (m_state == State::Connecting)
        setState(State::Opening);
    if (generation == m_generation && !m_buffering)
        requestPlay();
}

void GstMediaEngine::requestPlay()
{
    if (m_playRequested)
        return;
    m_playRequested = true;
    m_pipeline->play();
}

void GstMediaEngine::onTag(GstMessage* message)
{
    GstTagList* raw = nullptr;
    gst_message_parse_tag(message, &raw);
    GstTagListPtr tags(raw);
    guint bitRate = 0;
    if ((gst_tag_list_get_uint(tags.get(), GST_TAG_BITRATE, &bitRate) && bitRate > 0)
        || (gst_tag_list_get_uint(tags.get(), GST_TAG_NOMINAL_BITRATE, &bitRate) && bitRate > 0))
        m_tagBitRate = bitRate;
    // Titles come from icydemux (ICY bytes in UTF-8 when they are valid
    // UTF-8, else in $GST_ICY_TAG_ENCODING), from Vorbis comments and from
    // ID3 tags, all as UTF-8. A list merged by appending holds the newer
    // title last. Bit-rate updates without a title keep the title shown.
    const guint titles = gst_tag_list_get_tag_size(tags.get(), GST_TAG_TITLE);
    const gchar* title = nullptr;
    if (titles > 0 && gst_tag_list_peek_string_index(tags.get(), GST_TAG_TITLE, titles - 1, &title))
        setStreamTitle(QString::fromUtf8(title).trimmed());
}

void GstMediaEngine::watchProgress()
{
    m_sinceProgress.start();
    m_watchedPosition = positionMs();
    m_watchedPercent = m_bufferPercent;
    m_watchdog.start();
}

void GstMediaEngine::checkProgress()
{
    // A half-open connection sends nothing and reports nothing: the output
    // runs dry and waits for a buffer that never fills.
    if (!m_pipeline)
        return;
    const qint64 position = positionMs();
    if (position != m_watchedPosition || m_bufferPercent > m_watchedPercent)
        m_sinceProgress.restart();
    m_watchedPosition = position;
    m_watchedPercent = m_bufferPercent;
    if (m_sinceProgress.elapsed() >= m_options.stallTimeoutMs) {
        qCDebug(playbackLog, "nothing played for %d ms", m_options.stallTimeoutMs);
        fail(stalled(m_options.stallTimeoutMs));
    }
}

void GstMediaEngine::openTimedOut()
{
    if (isOpening(m_state))
        fail(nothingPlayableArrived(m_options.openTimeoutMs));
}

void GstMediaEngine::setStreamTitle(const QString& title)
{
    if (title == m_streamTitle)
        return;
    m_streamTitle = title;
    Q_EMIT streamTitleChanged(title);
}

void GstMediaEngine::setStreamName(const QString& name)
{
    if (name == m_streamName)
        return;
    m_streamName = name;
    Q_EMIT streamNameChanged(name);
}

void GstMediaEngine::onHttpHeaders(GstMessage* message)
{
    // Only the answers to our own source: a segment list's reader fetches
    // every segment through HTTP sources of its own, whose answers are no
    // second answer to the stream's request.
    if (!m_pipeline->isSource(GST_MESSAGE_SRC(message)))
        return;
    const GstStructure* headers = gst_message_get_structure(message);
    guint status = 0;
    if (!gst_structure_get_uint(headers, "http-status-code", &status))
        return;
    qCDebug(playbackLog, "HTTP status %u%s", status, m_played ? " after the stream played" : "");
    if (m_played && d->http == HttpOutcome::Answered) {
        // The HTTP source asked again by itself after its connection broke,
        // for the rest of a stream that has no rest: the new response's
        // bytes would go on where the old ones stopped, which no reader of
        // a live stream follows. The stream is opened again from its start.
        onSourceEnded();
        return;
    }
    d->httpStatus = static_cast<int>(status);
    d->http = status == 0 ? HttpOutcome::NoResponse : HttpOutcome::Answered;
    const GstStructure* response = nullptr;
    const GValue* value = gst_structure_get_value(headers, "response-headers");
    if (value && GST_VALUE_HOLDS_STRUCTURE(value))
        response = gst_value_get_structure(value);
    if (const gchar* icyBr = response ? gst_structure_get_string(response, "icy-br") : nullptr) {
        // "128" or, from some servers, "128,128".
        m_icyBitRate = QByteArray(icyBr).split(',').value(0).trimmed().toLongLong() * 1000;
    }
    const gchar* icyName = response ? gst_structure_get_string(response, "icy-name") : nullptr;
    if (icyName && m_current.title.isEmpty()) {
        // The list's title is the user's view of the station; the server's
        // name only stands in for a missing one.
        const quint64 generation = m_generation;
        setStreamName(headerText(icyName));
        if (generation != m_generation)
            return;
    }
    if (status >= 200 && status < 300 && m_state == State::Connecting)
        setState(State::Opening);
}
