/*
 * Checks the two helpers that take a body from an HttpClient: FetchText hands it back as bytes,
 * FetchToFile puts it in a file. The file tests look at the target's content and, where a file may
 * have been written, at the folder's listing as well. The content shows whether the target was
 * replaced or kept whole, the listing whether a partial or helper file stayed behind.
 */
#include "FileErrors.h"
#include "HttpClient.h"
#include "HttpError.h"
#include "HttpFetch.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before being
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(HttpFetch, FetchTextGivesTheBodyAsBytes)
{
    LoopbackHttpServer server;
    server.Route("/newdata.inf", HttpReply::Ok("2002-05-01\r\n2002-06-01 \r\n\xb5\xe7\xcc\xa8"));
    HttpClient http;
    EXPECT_EQ("2002-05-01\r\n2002-06-01 \r\n\xb5\xe7\xcc\xa8", FetchText(http, server.Url(QStringLiteral("/newdata.inf"))));
}

TEST(HttpFetch, FetchToFileReplacesTheFileWithTheWholeBody)
{
    // The starting states are no file, a file longer than the new 8 bytes, whose tail would show
    // if it were overwritten in place, and an empty file.
    const std::optional<std::string> before[] = {std::nullopt, std::string("an older and much longer copy of it"), std::string()};
    for (const auto& old : before) {
        SCOPED_TRACE(old ? "file was: " + *old : "no file");
        LoopbackHttpServer server;
        server.Route("/readme.txt", HttpReply::Ok("new text"));
        TempDir dir;
        if (old)
            WriteBytes(dir / "readme.txt", *old);
        HttpClient http;
        FetchToFile(http, server.Url(QStringLiteral("/readme.txt")), dir / "readme.txt");
        EXPECT_EQ("new text", ReadBytes(dir / "readme.txt"));
        EXPECT_EQ(std::vector<std::string>{"readme.txt"}, FileNames(dir.Path()));
    }
}

TEST(HttpFetch, AFailedTransferLeavesTheFileAsItWas)
{
    HttpReply dropped = HttpReply::Ok(QByteArray(10000, 'd'));
    dropped.How = HttpReply::Delivery::Dropped;
    const std::pair<const char*, HttpReply> replies[] = {
        {"404", HttpReply::WithStatus(404, "Not Found", "<html>not found</html>")},
        {"302", HttpReply::Status302("/elsewhere")},
        {"dropped", dropped},
    };
    const std::optional<std::string> before[] = {std::nullopt, std::string("the user's own copy")};
    for (const auto& [name, reply] : replies) {
        for (const auto& old : before) {
            SCOPED_TRACE(std::string(name) + (old ? " over a file" : " with no file"));
            LoopbackHttpServer server;
            server.Route("/Ondalo", reply);
            // This route exists, so a followed redirect would write "elsewhere" instead of
            // throwing.
            server.Route("/elsewhere", HttpReply::Ok("elsewhere"));
            TempDir dir;
            if (old)
                WriteBytes(dir / "Ondalo", *old);
            HttpClient http;
            EXPECT_THROW(FetchToFile(http, server.Url(QStringLiteral("/Ondalo")), dir / "Ondalo"), EHttpError);
            if (old) {
                EXPECT_EQ(*old, ReadBytes(dir / "Ondalo"));
                EXPECT_EQ(std::vector<std::string>{"Ondalo"}, FileNames(dir.Path()));
            } else {
                // The dropped reply delivers 5000 of 10000 bytes, and even these must not leave a
                // file.
                EXPECT_TRUE(FileNames(dir.Path()).empty());
            }
        }
    }
}

TEST(HttpFetch, FetchToFileIntoAMissingFolderFailsWithTheCreateError)
{
    LoopbackHttpServer server;
    server.Route("/dtlb.dat", HttpReply::Ok("records"));
    TempDir dir;
    HttpClient http;
    try {
        // Nothing in the test creates "temp", while the server is ready to deliver the body, so
        // the failure comes from creating the file. The message must name the target path itself.
        FetchToFile(http, server.Url(QStringLiteral("/dtlb.dat")), dir / "temp" / "dtlb.dat");
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ("不能创建文件 " + (dir / "temp" / "dtlb.dat").string(), error.what());
    }
}
