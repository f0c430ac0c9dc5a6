#include "player/services/banner/BannerListSource.h"

#include "platform/ExclusiveFile.h"
#include "player/services/banner/BannerList.h"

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

// The reply saved as path, each line ended by CR LF.
bool saveList(const QByteArray& body, const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::is_directory(folder, error) && !std::filesystem::create_directory(folder, error))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << withCrLf(body);
    file.close();
    return static_cast<bool>(file);
}

// The entries of the list file, which is deleted once read.
BannerListSource::Entries loadList(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    std::string content;
    try {
        ExclusiveFile file(path, ExclusiveFile::Mode::ReadOnly);
        content = file.readAll();
    } catch (const std::exception&) {
        // Read as an empty list, as a profile that cannot be opened reads.
    }
    std::filesystem::remove(path, error);
    return BannerList::readEntries(content);
}

} // namespace

BannerListSource::BannerListSource(QUrl listUrl, std::filesystem::path dataFolder, HttpGet get,
                                   std::chrono::milliseconds timeout)
    : m_listUrl(std::move(listUrl))
    , m_dataFolder(std::move(dataFolder))
    , m_get(std::move(get))
    , m_timeout(timeout)
{
}

void BannerListSource::download(std::function<void(bool saved)> done) const
{
    // The silence time-out counts silence only: a server trickling bytes,
    // or sending without end, is cut off by the limits.
    HttpTransferLimits limits;
    limits.maxBytes = MaxListBytes;
    limits.deadline = m_timeout;
    m_get(m_listUrl, limits, m_timeout, nullptr, [path = listFile(), done = std::move(done)](const HttpResult& result) {
        done(result.succeeded() && saveList(result.body, path));
    });
}

BannerListSource::Entries BannerListSource::load() const
{
    return loadList(listFile());
}

void BannerListSource::fetch(std::function<void(Entries)> done) const
{
    // The path, not this: the source may be gone when the reply comes.
    download([path = listFile(), done = std::move(done)](bool saved) { done(saved ? loadList(path) : std::nullopt); });
}
