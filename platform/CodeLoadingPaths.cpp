#include "platform/CodeLoadingPaths.h"

#include "platform/ApplicationFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal() : result;
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            return true; // a trailing separator of the folder
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

QString pathListSeparator()
{
    return QString(QDir::listSeparator());
}

} // namespace

const char* const CodeLoadingPaths::SearchPathVariables[] = {
    "QT_PLUGIN_PATH",    "QT_QPA_PLATFORM_PLUGIN_PATH", "QML_IMPORT_PATH",        "QML2_IMPORT_PATH",
    "GST_PLUGIN_PATH",   "GST_PLUGIN_PATH_1_0",         "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0",
    "GIO_EXTRA_MODULES", "GIO_MODULE_DIR",              nullptr,
};

const char* const CodeLoadingPaths::HelperProgramVariables[] = {
    "GST_PLUGIN_SCANNER", "GST_PLUGIN_SCANNER_1_0", "QTWEBENGINEPROCESS_PATH", nullptr,
};

CodeLoadingPaths::CodeLoadingPaths(std::vector<fs::path> folders)
{
    for (const fs::path& folder : folders)
        m_folders.push_back(resolved(folder));
}

CodeLoadingPaths CodeLoadingPaths::forRunningProgram()
{
    // Before the application object, which would tell the same folder.
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    if (error)
        return CodeLoadingPaths({});
    const ApplicationFolders folders = ApplicationFolders::locate(program.parent_path());
    return CodeLoadingPaths({folders.programFolder, folders.dataFolder});
}

bool CodeLoadingPaths::contains(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // A relative entry is taken from the working folder, which may be one of ours.
    const fs::path candidate = resolved(QFile::encodeName(path).toStdString());
    return std::any_of(m_folders.begin(), m_folders.end(),
                       [&candidate](const fs::path& folder) { return isInside(candidate, folder); });
}

QStringList CodeLoadingPaths::outside(const QStringList& paths) const
{
    QStringList kept;
    for (const QString& path : paths)
        if (!contains(path))
            kept << path;
    return kept;
}

void CodeLoadingPaths::applyBeforeApplication() const
{
    cleanEnvironment();
    restrictQtLibraryPaths();
}

void CodeLoadingPaths::applyAfterApplication() const
{
    for (const QString& path : QCoreApplication::libraryPaths())
        if (contains(path))
            QCoreApplication::removeLibraryPath(path);
}

void CodeLoadingPaths::cleanEnvironment() const
{
    for (const char* const* name = SearchPathVariables; *name; ++name) {
        if (!qEnvironmentVariableIsSet(*name))
            continue;
        const QStringList entries = qEnvironmentVariable(*name).split(pathListSeparator(), Qt::SkipEmptyParts);
        const QStringList kept = outside(entries);
        if (kept.size() == entries.size())
            continue;
        // An empty list would mean no system plugins at all to GStreamer.
        if (kept.isEmpty())
            qunsetenv(*name);
        else
            qputenv(*name, QFile::encodeName(kept.join(pathListSeparator())));
    }
    for (const char* const* name = HelperProgramVariables; *name; ++name)
        if (contains(qEnvironmentVariable(*name)))
            qunsetenv(*name);
}

void CodeLoadingPaths::restrictQtLibraryPaths() const
{
    // Qt appends the program's folder to its library paths while the
    // application object is made, and then replays on the new list what was
    // changed before: a path taken out of the earlier list is taken out of
    // the new one. So the folders are put into the earlier list, through
    // QT_PLUGIN_PATH, and taken out again.
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray original = qgetenv("QT_PLUGIN_PATH");
    QStringList ours;
    for (const fs::path& folder : m_folders)
        ours << QFile::decodeName(folder.c_str());
    QByteArray widened = QFile::encodeName(ours.join(pathListSeparator()));
    if (!original.isEmpty())
        widened += QFile::encodeName(pathListSeparator()) + original;
    qputenv("QT_PLUGIN_PATH", widened);
    const QStringList paths = QCoreApplication::libraryPaths();
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", original);
    else
        qunsetenv("QT_PLUGIN_PATH");
    QCoreApplication::setLibraryPaths(outside(paths));
}
