// The player's network services from the network module of its folder: the
// directory's window and a single request come from the built module, and
// without it the window says the program is incomplete and a request fails
// naming the module, while the player goes on.

#include "platform/http/HttpError.h"
#include "player/network/ModuleNetworkServices.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/WaitFor.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using namespace std::chrono_literals;

QString builtModule()
{
    return QString::fromUtf8(ONDALO_APP_DIR "/") + QString::fromLatin1(ModuleNetworkServices::FileName);
}

std::optional<HttpResult> fetched(NetworkServices& network, const QUrl& url)
{
    std::optional<HttpResult> result;
    QObject context;
    network.get(url, HttpTransferLimits{}, 5s, &context, [&result](const HttpResult& got) { result = got; });
    waitFor([&result] { return result.has_value(); });
    return result;
}

// A request through network fails, its error naming what.
void expectRequestFailsSaying(NetworkServices& network, const char* what)
{
    const std::optional<HttpResult> result = fetched(network, QUrl(QStringLiteral("http://127.0.0.1:9/")));
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->succeeded());
    try {
        result->value();
        FAIL() << "no error";
    } catch (const HttpError& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find(what)) << error.what();
    }
}

} // namespace

TEST(NetworkModule, TheBuiltModuleMakesTheDirectoryWindowAndFetches)
{
    ModuleNetworkServices network(builtModule());
    network.warmUp(); // as the player does once its window shows
    LoopbackHttpServer server;
    server.route("/gg.inf", HttpReply::ok("[http://h/]\r\n"));
    const std::optional<HttpResult> result = fetched(network, QUrl(server.url(QStringLiteral("/gg.inf"))));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->succeeded());
    EXPECT_EQ(QByteArray("[http://h/]\r\n"), result->body);

    QWidget parent;
    QDialog* window = network.createDirectoryWindow({}, MediaProxy::direct(), &parent);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(&parent, window->parentWidget());
    EXPECT_EQ(QStringLiteral("directoryWindow"), window->objectName());
}

TEST(NetworkModule, WithoutTheModuleTheWindowSaysSoAndRequestsFailNamingIt)
{
    PlayerFixture player;
    ModuleNetworkServices missing(QString::fromStdString((player.appFolder / ModuleNetworkServices::FileName).string()));
    player.otherNetwork = &missing;
    player.start();

    expectRequestFailsSaying(missing, ModuleNetworkServices::FileName);

    named<QAction>(*player.mainWindow, "findStationsAction")->trigger();
    EXPECT_EQ(nullptr, player.mainWindow->directoryWindow());
    EXPECT_EQ(QStringList{QStringLiteral("电台目录无法打开：程序文件不完整。")}, player.dialogs.askedTexts());
}

// A module cut short, as a copy that ran out of disk leaves it, is not
// loaded: the loader would map it and die of a bus error on its first page
// past the end, at every start. It counts as missing instead.
TEST(NetworkModule, AModuleCutShortIsRefusedAsIfMissing)
{
    const auto fullSize = std::filesystem::file_size(builtModule().toStdString());
    ASSERT_GT(fullSize, 200000u);
    for (const std::uintmax_t size : {std::uintmax_t(200000), fullSize / 2, fullSize - 1}) {
        SCOPED_TRACE(size);
        PlayerFixture player;
        const std::filesystem::path cut = player.appFolder / ModuleNetworkServices::FileName;
        std::filesystem::copy_file(builtModule().toStdString(), cut);
        std::filesystem::resize_file(cut, size);
        ModuleNetworkServices network(QString::fromStdString(cut.string()));
        player.otherNetwork = &network;
        player.start();

        expectRequestFailsSaying(network, "incomplete");
        named<QAction>(*player.mainWindow, "findStationsAction")->trigger();
        EXPECT_EQ(QStringList{QStringLiteral("电台目录无法打开：程序文件不完整。")}, player.dialogs.askedTexts());
    }
}

// Another of the player's plugins in the module's place (the banner's
// browser) is refused by its interface before any of it runs, and counts
// as missing.
TEST(NetworkModule, AnotherPluginInItsPlaceIsRefusedAsIfMissing)
{
    PlayerFixture player;
    const std::filesystem::path other = player.appFolder / ModuleNetworkServices::FileName;
    std::filesystem::copy_file(ONDALO_APP_DIR "/ondalo_banner_browser.so", other);
    ModuleNetworkServices network(QString::fromStdString(other.string()));
    player.otherNetwork = &network;
    player.start();

    expectRequestFailsSaying(network, "not the plugin");
    named<QAction>(*player.mainWindow, "findStationsAction")->trigger();
    EXPECT_EQ(QStringList{QStringLiteral("电台目录无法打开：程序文件不完整。")}, player.dialogs.askedTexts());
}
