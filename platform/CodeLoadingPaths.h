#pragma once
// Where a program of ours may load code from: never a folder that an
// upgrade or the user's data can write. Qt adds the program's own folder to
// its plugin search paths, and Qt, GStreamer and GIO take plugin folders and
// helper programs from environment variables; each of these is kept out of
// the program folder and the data folder. Our own modules (the banner's
// browser, the media engine, the network services) are loaded by their
// full paths (OwnModule, BannerBrowserModule), which no search path changes. Qt's own paths come
// from the qt.conf compiled into each program (see cmake/QtConf.cmake), so a
// qt.conf beside the program is never read.

#include <QStringList>

#include <filesystem>
#include <vector>

class CodeLoadingPaths {
public:
    // folders: where no code may be loaded from.
    explicit CodeLoadingPaths(std::vector<std::filesystem::path> folders);

    // The running program's folder and its data folder.
    static CodeLoadingPaths forRunningProgram();

    // Whether path is one of the folders or lies inside one, links resolved.
    bool contains(const QString& path) const;
    // The paths that lie outside the folders, in their order.
    QStringList outside(const QStringList& paths) const;

    // Before the application object: takes the folders out of the
    // environment's search paths, and out of Qt's library paths, together
    // with the program folder that Qt adds while the object is made (the
    // platform plugin is loaded then).
    void applyBeforeApplication() const;
    // After it: takes out whatever of the folders Qt added meanwhile.
    void applyAfterApplication() const;

    // Takes the folders out of the variables below, for this process and
    // the programs it starts; a list left empty is unset, not emptied
    // (GStreamer would then load no system plugin at all).
    void cleanEnvironment() const;

    // The environment variables that name folders code is loaded from, as
    // lists, and those that name one helper program.
    static const char* const SearchPathVariables[];
    static const char* const HelperProgramVariables[];

private:
    void restrictQtLibraryPaths() const;

    std::vector<std::filesystem::path> m_folders; // resolved
};
