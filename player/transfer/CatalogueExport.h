#pragma once
// The station catalogue written out as a playlist the user keeps or takes
// elsewhere: every station of the tree in tree order, its title carrying its
// groups (see StationTitle.h), its address from the record file; texts in
// UTF-8. A station without a record has no address to write and is left out.

#include "common/StationCatalogue.h"

#include <filesystem>
#include <stdexcept>
#include <string>

struct CatalogueExport {
    std::string playlist; // an extended M3U text
    int stations = 0;     // written
    int withoutRecord = 0; // left out
};

// Throws FileOpenError when the record file is held by another program.
CatalogueExport exportCatalogue(const StationCatalogue& catalogue);

// A file the user made read-only where the export would go.
class ReadOnlyExportError : public std::runtime_error {
public:
    explicit ReadOnlyExportError(const std::filesystem::path& path)
        : std::runtime_error("read-only: " + path.string()), m_path(path) {}
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes the export to path in one atomic step and returns it. Throws
// FileCreateError, leaving whatever file was there as it was, and
// ReadOnlyExportError, before writing anything, for a read-only file: a
// replacement would go round its protection.
CatalogueExport exportCatalogueFile(const StationCatalogue& catalogue, const std::filesystem::path& path);
