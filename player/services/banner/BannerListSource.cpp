#include "player/services/banner/BannerListSource.h"

#include "platform/ExclusiveFile.h"
#include "platform/http/HttpClient.h"
#include "player/services/banner/BannerList.h"

#include <QTimer>

#include <fstream>

namespace {

// The reply's lines, each ended by CR LF, whatever ended them before.
std::string withCrLf(const QByteArray& body)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(body.size()) + 64);
    qsizetype pos = 0;
    while (pos < body.size()) {
        qsizetype end = pos;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n')
            ++end;
        text.append(body.constData() + pos, static_cast<std::size_t>(end - pos));
        text += "\r\n";
        if (end < body.size() && body[end] == '\r')
            ++end;
        if (end < body.size() && body[end] == '\n')
            ++end;
        pos = end;
    }
    return text;
}

} // namespace

BannerListSource::BannerListSource(QUrl listUrl, std::filesystem::path dataFolder, std::chrono::milliseconds timeout)
    : m_listUrl(std::move(listUrl))
    , m_dataFolder(std::move(dataFolder))
    , m_timeout(timeout)
{
}

bool BannerListSource::download() const
{
    HttpClient client;
    client.setTransferTimeout(m_timeout);
    // The client's own time-out counts silence only: a server trickling
    // bytes, or sending without end, is cut off here.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &client, &HttpClient::disconnect);
    QObject::connect(&client, &HttpClient::workBegin, &client, [&client](qint64 total) {
        if (total > MaxListBytes)
            client.disconnect();
    });
    QObject::connect(&client, &HttpClient::work, &client, [&client](qint64 count) {
        if (count > MaxListBytes)
            client.disconnect();
    });
    deadline.start(m_timeout);
    QByteArray body;
    try {
        body = client.get(m_listUrl);
    } catch (const std::exception&) {
        return false;
    }

    std::error_code error;
    const std::filesystem::path folder = listFile().parent_path();
    if (!std::filesystem::is_directory(folder, error) && !std::filesystem::create_directory(folder, error))
        return false;
    std::ofstream file(listFile(), std::ios::binary | std::ios::trunc);
    file << withCrLf(body);
    file.close();
    return static_cast<bool>(file);
}

std::optional<std::vector<std::string>> BannerListSource::load() const
{
    std::error_code error;
    if (!std::filesystem::exists(listFile(), error))
        return std::nullopt;
    std::string content;
    try {
        ExclusiveFile file(listFile(), ExclusiveFile::Mode::ReadOnly);
        content = file.readAll();
    } catch (const std::exception&) {
        // Read as an empty list, as a profile that cannot be opened reads.
    }
    std::filesystem::remove(listFile(), error);
    return BannerList::readEntries(content);
}

std::optional<std::vector<std::string>> BannerListSource::fetch() const
{
    if (!download())
        return std::nullopt;
    return load();
}
