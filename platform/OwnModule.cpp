#include "platform/OwnModule.h"

#include "platform/ElfFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThread>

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
// dies of a bus error on the first page past its end, and Qt's plugin
// loader reads the plugin's metadata from it before that: either would end
// every start of the program, where a missing module only takes away what
// it does.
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

QString iidOf(const QJsonObject& metaData)
{
    return metaData.value(QLatin1String("IID")).toString();
}

} // namespace

OwnModule::OwnModule(std::string what, QString path, QString iid, OnLoad onLoad)
    : m_what(std::move(what)), m_path(std::move(path)), m_iid(std::move(iid)), m_onLoad(std::move(onLoad))
{
}

OwnModule::OwnModule(std::string what, Linked, QString iid, OnLoad onLoad)
    : m_what(std::move(what)), m_iid(std::move(iid)), m_onLoad(std::move(onLoad))
{
}

OwnModule::~OwnModule()
{
    // Destroying a joinable std::thread would terminate the process.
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
        QObject* plugin = m_path.isEmpty() ? linkedInstance() : loadFile();
        if (!plugin)
            return;
        // Made on the loading thread, which ends; the plugin lives on with
        // the application's objects.
        if (const QCoreApplication* app = QCoreApplication::instance(); app && plugin->thread() != app->thread())
            plugin->moveToThread(app->thread());
        m_onLoad(plugin);
        m_loaded = true;
    });
    return m_loaded;
}

QObject* OwnModule::loadFile()
{
    const std::string where = m_what + " " + m_path.toStdString() + ": ";
    // Qt's loader would try variants of a missing name (lib…, ….so) beside it.
    if (!QFileInfo(m_path).isFile()) {
        m_error = where + "no such file";
        return nullptr;
    }
    // Before the plugin loader sees the file: it reads the metadata from it.
    if (!isWholeLibraryForThisMachine(QFile::encodeName(m_path).toStdString())) {
        m_error = where + "the file is incomplete or not built for this machine";
        return nullptr;
    }
    // A full path: no search path is tried. The loader going does not
    // unload the module.
    QPluginLoader loader(m_path);
    const QJsonObject metaData = loader.metaData();
    if (metaData.isEmpty()) {
        m_error = where + loader.errorString().toStdString();
        return nullptr;
    }
    if (iidOf(metaData) != m_iid) {
        m_error = where + "not the plugin " + m_iid.toStdString();
        return nullptr;
    }
    QObject* plugin = loader.instance();
    if (!plugin)
        m_error = where + loader.errorString().toStdString();
    return plugin;
}

QObject* OwnModule::linkedInstance()
{
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (iidOf(plugin.metaData()) == m_iid)
            return plugin.instance();
    m_error = m_what + ": not linked into the program";
    return nullptr;
}
