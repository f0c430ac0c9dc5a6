// Which search paths lie in the folders no code may come from, and what is
// left of the environment's search paths once they are taken out.

#include "platform/CodeLoadingPaths.h"

#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Decodes the name as Qt does for file names, so the texts match those the class works with.
QString text(const fs::path& path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace

TEST(CodeLoadingPaths, PathsInsideTheFoldersResolved)
{
    TempDir root;
    fs::create_directories(root / "app" / "platforms");
    fs::create_directories(root / "data");
    fs::create_directories(root / "system" / "plugins");
    fs::create_directory_symlink(root / "app", root / "link-to-app");
    const CodeLoadingPaths paths({root / "app", root / "data"});
    // A folder counts as inside itself, with or without a trailing slash, and so does a path that
    // does not exist yet. Links and ".." are resolved before comparing. "app-other" only shares
    // its first letters with "app", so a plain comparison of text beginnings would be wrong. The
    // parent folder and the empty path are outside.
    struct Case {
        fs::path path;
        bool inside;
    } cases[] = {
        {root / "app", true},
        {root / "app" / "", true},
        {root / "app" / "platforms", true},
        {root / "app" / "not-yet-made", true},
        {root / "data", true},
        {root / "link-to-app" / "platforms", true},
        {root / "system" / ".." / "app", true},
        {root / "app-other", false},
        {root / "system" / "plugins", false},
        {root.path(), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(c.inside, paths.contains(text(c.path)));
    }
    // The paths that remain keep their order.
    EXPECT_EQ((QStringList{text(root / "system" / "plugins"), text(root.path())}),
              paths.outside({text(root / "app"), text(root / "system" / "plugins"), text(root / "data" / "x"), text(root.path())}));
}

TEST(CodeLoadingPaths, TheEnvironmentKeepsOnlyOtherFolders)
{
    TempDir root;
    const QString app = text(root / "app");
    const QString system = text(root / "system");
    const CodeLoadingPaths paths({root / "app"});
    // Covers lists separated by colons, where single entries are taken out, as well as variables
    // naming one program, which are kept or dropped whole.
    struct Case {
        const char* name;
        QString value;
        QString kept; // empty: unset
    } cases[] = {
        {"QT_PLUGIN_PATH", app + QStringLiteral(":") + system, system},
        {"GST_PLUGIN_PATH", app + QStringLiteral("/gst"), QString()},
        {"GST_PLUGIN_SYSTEM_PATH_1_0", system + QStringLiteral(":") + app, system},
        {"GIO_EXTRA_MODULES", system, system},
        {"GST_PLUGIN_SCANNER", app + QStringLiteral("/scanner"), QString()},
        {"QTWEBENGINEPROCESS_PATH", system + QStringLiteral("/process"), system + QStringLiteral("/process")},
    };
    for (const Case& c : cases)
        qputenv(c.name, QFile::encodeName(c.value));

    paths.cleanEnvironment();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked apart from the value, because qEnvironmentVariable gives an empty text both for
        // an unset variable and for one set to nothing.
        EXPECT_EQ(!c.kept.isEmpty(), qEnvironmentVariableIsSet(c.name));
        EXPECT_EQ(c.kept, qEnvironmentVariable(c.name));
        // The environment belongs to the whole process, so later tests would otherwise see these
        // values.
        qunsetenv(c.name);
    }
}
