// The proxy setting of a stream: which settings can be used, and what the
// engine's resolver answers for each mode.

#include "platform/media/MediaProxy.h"
#include "platform/media/MediaProxyResolver.h"
#include "platform/media/MediaRuntime.h"
#include "tests/player/playback/support/ScopedEnvironment.h"
#include "tests/player/playback/support/TestText.h"

#include <gtest/gtest.h>

TEST(MediaProxy, AGivenProxyNeedsAHostAndAPortFrom1To65535)
{
    const struct {
        MediaProxy proxy;
        const char* problem; // empty: valid
        // Empty both for a refused setting and for the valid Direct and System modes, so an empty
        // address alone does not mean an error.
        const char* uri;
    } cases[] = {
        {MediaProxy::given(S("proxy.example"), 8080), "", "http://proxy.example:8080"},
        {MediaProxy::given(S(" 10.0.0.1 "), 1), "", "http://10.0.0.1:1"},
        {MediaProxy::given(S("::1"), 65535), "", "http://[::1]:65535"},
        {MediaProxy::given(S(""), 8080), "代理服务器设置有误：地址为空。", ""},
        {MediaProxy::given(S("   "), 8080), "代理服务器设置有误：地址为空。", ""},
        {MediaProxy::given(S("proxy.example"), 0), "代理服务器设置有误：端口 0 不在 1 到 65535 之间。", ""},
        {MediaProxy::given(S("proxy.example"), 65536), "代理服务器设置有误：端口 65536 不在 1 到 65535 之间。", ""},
        {MediaProxy::given(S("proxy.example"), 99999), "代理服务器设置有误：端口 99999 不在 1 到 65535 之间。", ""},
        {MediaProxy::given(S("proxy.example"), -1), "代理服务器设置有误：端口 -1 不在 1 到 65535 之间。", ""},
        {MediaProxy::given(S("proxy.example"), 4294967295LL),
         "代理服务器设置有误：端口 4294967295 不在 1 到 65535 之间。", ""},
        {MediaProxy::given(S("bad host/"), 8080), "代理服务器设置有误：地址 bad host/ 无效。", ""},
        // The other modes never use host and port.
        {MediaProxy{MediaProxy::Mode::Direct, S(""), 99999}, "", ""},
        {MediaProxy{MediaProxy::Mode::System, S(""), -5}, "", ""},
    };
    for (const auto& c : cases) {
        const std::string label = c.proxy.host.toStdString() + ":" + std::to_string(c.proxy.port);
        EXPECT_EQ(S(c.problem), c.proxy.problem()) << label;
        // Taken from the same column as the text, so a setting that reports a problem can never
        // count as valid.
        EXPECT_EQ(*c.problem == '\0', c.proxy.isValid()) << label;
        EXPECT_EQ(S(c.uri), c.proxy.uri()) << label;
    }
}

// The rows ask proxiesFor directly, with the setting passed in; the installed resolver is checked
// just once, before them. A given proxy wins over http_proxy and serves https addresses too, while
// Direct ignores the variables.
TEST(MediaProxyResolver, AnswersByTheModeAndTheEnvironment)
{
    MediaRuntime::ensureInitialized();
    MediaProxyResolver::install(); // as the engine's first open does
    EXPECT_TRUE(MediaProxyResolver::isInstalled()) << "GLib's default proxy resolver is the engine's";

    const struct {
        MediaProxy proxy;
        const char* httpProxy;
        const char* httpsProxy;
        const char* noProxy;
        const char* url;
        QStringList expected;
    } cases[] = {
        {MediaProxy::direct(), "http://proxy.example:3128", nullptr, nullptr, "http://radio.example/live",
         {S("direct://")}},
        {MediaProxy::given(S("given.example"), 8000), "http://proxy.example:3128", nullptr, nullptr,
         "https://radio.example/live", {S("http://given.example:8000")}},
        {MediaProxy::system(), "http://proxy.example:3128", nullptr, nullptr, "http://radio.example/live",
         {S("http://proxy.example:3128")}},
        {MediaProxy::system(), "proxy.example:3128", nullptr, nullptr, "http://radio.example/live",
         {S("http://proxy.example:3128")}},
        {MediaProxy::system(), "http://proxy.example:3128", nullptr, nullptr, "https://radio.example/live",
         {S("direct://")}},
        {MediaProxy::system(), "http://proxy.example:3128", "http://secure.example:3129", nullptr,
         "https://radio.example/live", {S("http://secure.example:3129")}},
        {MediaProxy::system(), "http://proxy.example:3128", nullptr, "localhost, .example.org",
         "http://a.example.org/live", {S("direct://")}},
        {MediaProxy::system(), "http://proxy.example:3128", nullptr, "localhost, .example.org",
         "http://radio.example/live", {S("http://proxy.example:3128")}},
        {MediaProxy::system(), "http://proxy.example:3128", nullptr, "*", "http://radio.example/live",
         {S("direct://")}},
        {MediaProxy::given(S(""), 8000), nullptr, nullptr, nullptr, "http://radio.example/live", {}},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            environment.unset(name);
        if (c.httpProxy)
            environment.set("http_proxy", c.httpProxy);
        if (c.httpsProxy)
            environment.set("https_proxy", c.httpsProxy);
        // The entry .example.org covers a.example.org, which goes direct, but not radio.example,
        // which keeps the proxy; a lone * sends the row's host direct.
        if (c.noProxy)
            environment.set("no_proxy", c.noProxy);
        EXPECT_EQ(c.expected, MediaProxyResolver::proxiesFor(c.proxy, QUrl(S(c.url))))
            << c.url << " with mode " << int(c.proxy.mode);
    }
}
