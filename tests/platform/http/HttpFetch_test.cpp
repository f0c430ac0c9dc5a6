/*
 * Checks the two helpers on top of HttpClient: fetchText, which hands over the body's bytes, and
 * fetchToFile, which puts them in a file. The tests serve replies from a LoopbackHttpServer, and
 * those for files fetch into a TempDir, then compare the file and the folder's listing with what
 * is expected. The rule behind them is that the target changes only on a complete transfer and
 * that nothing else is left beside it.
 */
#include "platform/FileErrors.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpFetch.h"
#include "tests/platform/http/HttpWaiting.h"
#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sorted, because directory_iterator gives no fixed order. A leftover of a fetch shows up as an
// extra name.
std::vector<std::string> fileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(HttpFetch, FetchTextGivesTheBodyAsBytes)
{
    LoopbackHttpServer server;
    server.route("/newdata.inf", HttpReply::ok("2002-05-01\r\n2002-06-01 \r\n\xb5\xe7\xcc\xa8"));
    HttpClient http;
    EXPECT_EQ("2002-05-01\r\n2002-06-01 \r\n\xb5\xe7\xcc\xa8", fetchTextAndWait(http, server.url(QStringLiteral("/newdata.inf")), {}));
}

TEST(HttpFetch, FetchToFileReplacesTheFileWithTheWholeBody)
{
    // No file, a longer one and an empty one. Over the longer file, writing without truncating
    // would leave the old tail after the 8 new bytes.
    const std::optional<std::string> before[] = {std::nullopt, std::string("an older and much longer copy of it"), std::string()};
    for (const auto& old : before) {
        SCOPED_TRACE(old ? "file was: " + *old : "no file");
        LoopbackHttpServer server;
        server.route("/readme.txt", HttpReply::ok("new text"));
        TempDir dir;
        if (old)
            writeBytes(dir / "readme.txt", *old);
        HttpClient http;
        fetchToFileAndWait(http, server.url(QStringLiteral("/readme.txt")), dir / "readme.txt", {});
        EXPECT_EQ("new text", readBytes(dir / "readme.txt"));
        // The target alone is in the folder, so no partial file stayed behind.
        EXPECT_EQ(std::vector<std::string>{"readme.txt"}, fileNames(dir.path()));
    }
}

TEST(HttpFetch, AFailedTransferLeavesTheFileAsItWas)
{
    const auto delivered = [](HttpReply::Delivery how) {
        HttpReply reply = HttpReply::ok(QByteArray(10000, 'd'));
        reply.how = how;
        return reply;
    };
    const std::pair<const char*, HttpReply> replies[] = {
        {"404", HttpReply::withStatus(404, "Not Found", "<html>not found</html>")},
        {"302", HttpReply::status302("/elsewhere")},
        {"dropped", delivered(HttpReply::Delivery::Dropped)},
        {"shorter than announced", delivered(HttpReply::Delivery::Truncated)},
        {"no length, closed", delivered(HttpReply::Delivery::Unannounced)},
        {"chunked, closed before the last chunk", delivered(HttpReply::Delivery::ChunkedCut)},
        {"larger than the limit", HttpReply::ok(QByteArray(20000, 'l'))},
    };
    HttpTransferLimits limits;
    // Only the 20000-byte reply exceeds this; the 10000-byte ones stay below it and so fail for
    // the way they are delivered.
    limits.maxBytes = 15000;
    // Needed for the row that closes without a length, which would count as a whole body
    // otherwise.
    limits.announcedLengthOnly = true;
    const std::optional<std::string> before[] = {std::nullopt, std::string("the user's own copy")};
    for (const auto& [name, reply] : replies) {
        for (const auto& old : before) {
            SCOPED_TRACE(std::string(name) + (old ? " over a file" : " with no file"));
            LoopbackHttpServer server;
            server.route("/Ondalo", reply);
            // A good reply at the redirect's target: a client that followed the 302 would get a
            // body and not throw, and the row would show it.
            server.route("/elsewhere", HttpReply::ok("elsewhere"));
            TempDir dir;
            if (old)
                writeBytes(dir / "Ondalo", *old);
            HttpClient http;
            EXPECT_THROW(fetchToFileAndWait(http, server.url(QStringLiteral("/Ondalo")), dir / "Ondalo", limits), HttpError);
            if (old) {
                EXPECT_EQ(*old, readBytes(dir / "Ondalo"));
                EXPECT_EQ(std::vector<std::string>{"Ondalo"}, fileNames(dir.path()));
            } else {
                EXPECT_TRUE(fileNames(dir.path()).empty());
            }
        }
    }
}

TEST(HttpFetch, FetchToFileIntoAMissingFolderFailsWithTheCreateError)
{
    LoopbackHttpServer server;
    server.route("/dtlb.dat", HttpReply::ok("records"));
    TempDir dir;
    HttpClient http;
    try {
        // The reply itself is good and the folder temp does not exist, so the error is the file's
        // own type and not HttpError.
        fetchToFileAndWait(http, server.url(QStringLiteral("/dtlb.dat")), dir / "temp" / "dtlb.dat", {});
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ("不能创建文件 " + (dir / "temp" / "dtlb.dat").string(), error.what());
    }
}
