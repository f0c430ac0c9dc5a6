// Response streams of the HTTP library under GStreamer's HTTP source, let go
// after their request was finished without them, and the ordinary close.

#include "platform/media/FinishedRequestStreamGuard.h"

#include <libsoup/soup.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// One answer of a fixed body to each connection, in a thread of its own,
// on a loopback port; closes when it goes.
class OneAnswerServer {
public:
    OneAnswerServer()
    {
        m_listening = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listening, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_listening, 4) != 0
            || getsockname(m_listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { answer(); });
    }
    ~OneAnswerServer()
    {
        shutdown(m_listening, SHUT_RDWR);
        close(m_listening);
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/segment.ts"; }

private:
    void answer()
    {
        for (;;) {
            const int client = accept(m_listening, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char chunk[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(client, chunk, sizeof chunk);
                if (got <= 0)
                    break;
                request.append(chunk, size_t(got));
            }
            const std::string body(64 * 1024, 'x');
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\n\r\n" + body;
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t wrote = write(client, reply.data() + sent, reply.size() - sent);
                if (wrote <= 0)
                    break;
                sent += size_t(wrote);
            }
            close(client);
        }
    }

    int m_listening = -1;
    int m_port = 0;
    std::thread m_thread;
};

struct Request {
    GMainLoop* loop;
    GCancellable* cancellable;
    bool cancelAsAnswered;
    GInputStream* stream = nullptr;
};

void onAnswered(GObject* session, GAsyncResult* result, gpointer data)
{
    auto* request = static_cast<Request*>(data);
    // As the HTTP source's Stop does when it comes as the answer is handed
    // over: the answer is refused, the request finished, and the response
    // stream already made is let go by the library itself.
    if (request->cancelAsAnswered)
        g_cancellable_cancel(request->cancellable);
    request->stream = soup_session_send_finish(SOUP_SESSION(session), result, nullptr);
    g_main_loop_quit(request->loop);
}

// Sends one request and waits for its answer; the stream, when the answer
// was taken.
GInputStream* send(SoupSession* session, SoupMessage* message, GCancellable* cancellable, bool cancelAsAnswered)
{
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Request request{loop, cancellable, cancelAsAnswered};
    soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable, onAnswered, &request);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return request.stream;
}

void runPending()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

} // namespace

TEST(FinishedRequestStream, AnAnswerRefusedAsItIsHandedOverIsLetGoWithoutACrash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a process of its own: without the guard the library reads through
    // a null pointer here.
    EXPECT_EXIT(
        {
            FinishedRequestStreamGuard::install();
            OneAnswerServer server;
            SoupSession* session = soup_session_new();
            SoupMessage* message = soup_message_new("GET", server.url().c_str());
            GCancellable* cancellable = g_cancellable_new();
            GInputStream* stream = send(session, message, cancellable, true);
            runPending(); // the library lets go of the stream it made
            const bool refused = stream == nullptr;
            g_object_unref(cancellable);
            g_object_unref(message);
            g_object_unref(session);
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(FinishedRequestStream, AnAnswerReadToItsEndStillFinishesItsRequestWhenClosed)
{
    FinishedRequestStreamGuard::install();
    OneAnswerServer server;
    SoupSession* session = soup_session_new();
    SoupMessage* message = soup_message_new("GET", server.url().c_str());
    bool finished = false;
    g_signal_connect_swapped(message, "finished", G_CALLBACK(+[](bool* flag) { *flag = true; }), &finished);
    GCancellable* cancellable = g_cancellable_new();
    GInputStream* stream = send(session, message, cancellable, false);
    ASSERT_NE(stream, nullptr);
    char chunk[4096];
    gsize total = 0;
    for (gssize got; (got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr)) > 0;)
        total += gsize(got);
    EXPECT_EQ(total, 64u * 1024u);
    EXPECT_FALSE(finished) << "a request whose stream is open is not finished yet";
    EXPECT_TRUE(g_input_stream_close(stream, nullptr, nullptr));
    runPending();
    EXPECT_TRUE(finished) << "the close finishes the request, as the library does it";
    g_object_unref(stream);
    g_object_unref(cancellable);
    g_object_unref(message);
    g_object_unref(session);
}
