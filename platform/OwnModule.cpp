#include "platform/OwnModule.h"

#include "platform/ElfFile.h"

#include <QFile>
#include <QLibrary>

#include <fstream>
#include <optional>

namespace {

// The first bytes of a file (at most ElfHeadSize) and its size; none when it
// cannot be read.
std::optional<std::pair<std::string, std::uint64_t>> headAndSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamoff size = file.tellg();
    std::string head(ElfHeadSize, '\0');
    file.seekg(0);
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (size < 0 || file.bad())
        return std::nullopt;
    head.resize(static_cast<std::size_t>(file.gcount()));
    return std::make_pair(head, static_cast<std::uint64_t>(size));
}

// Whether the module is a whole library for the machine this program runs
// on. The loader maps a file cut short (a copy that ran out of disk) and
// dies of a bus error on the first page past its end: that would end every
// start of the program, where a missing module only takes away what it does.
bool isWholeLibraryForThisMachine(const std::string& path)
{
    static const std::optional<ElfMachine> running = [] {
        const auto self = headAndSize("/proc/self/exe");
        return self ? elfMachineOf(self->first) : std::nullopt;
    }();
    const auto module = headAndSize(path);
    if (!module)
        return true; // missing or unreadable: the loader says why
    return running && isCompleteElfFile(module->first, module->second, *running);
}

} // namespace

OwnModule::OwnModule(std::string what, QString path, const char* entryName, std::function<void(Entry)> onLoad)
    : m_what(std::move(what)), m_path(std::move(path)), m_entryName(entryName), m_onLoad(std::move(onLoad))
{
}

OwnModule::OwnModule(std::string what, Entry linked, std::function<void(Entry)> onLoad)
    : m_what(std::move(what)), m_entryName(nullptr), m_linked(linked), m_onLoad(std::move(onLoad))
{
}

OwnModule::~OwnModule()
{
    if (m_background.joinable())
        m_background.join();
}

void OwnModule::loadInBackground()
{
    if (!m_background.joinable())
        // The outcome is kept for the first use, whose load() returns it.
        m_background = std::thread([this] { static_cast<void>(load()); });
}

bool OwnModule::load()
{
    std::call_once(m_once, [this] {
        if (m_linked) {
            m_onLoad(m_linked);
            m_loaded = true;
            return;
        }
        if (!isWholeLibraryForThisMachine(QFile::encodeName(m_path).toStdString())) {
            m_error = m_what + " " + m_path.toStdString() + ": the file is incomplete or not built for this machine";
            return;
        }
        // The QLibrary object going does not unload the module.
        QLibrary module(m_path);
        if (const QFunctionPointer entry = module.resolve(m_entryName)) {
            m_onLoad(entry);
            m_loaded = true;
        } else {
            m_error = m_what + " " + m_path.toStdString() + ": " + module.errorString().toStdString();
        }
    });
    return m_loaded;
}
