// Keeping the catalog rows in step with the catalogs folder while other
// programs (the companion, another copy of the program) add, replace,
// rewrite, rename and remove catalog files.
//
// The folder is read as it is now (each file's name and identity) and
// compared with the rows: a row whose file is the same is kept, a row whose
// file has another name but the same identity was renamed, a row whose file
// has changed must be read again, a row whose file is gone goes, and a file
// no row stands for is a new catalog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalog_rows.h"
#include "services/file_identity.h"
#include "services/names.h"

namespace vh {

struct FolderFile {
  StoredName name;
  FileIdentity identity;
};

struct FolderChanges {
  struct Renamed {
    uint16_t row;
    StoredName name;
  };
  std::vector<Renamed> renamed;
  std::vector<uint16_t> removed;  // the file is gone
  std::vector<uint16_t> changed;  // the file was replaced or rewritten: read it again
  std::vector<FolderFile> added;  // files no row stands for (the changed ones among them)

  bool empty() const { return renamed.empty() && removed.empty() && changed.empty() && added.empty(); }
};

// The catalog files of the folder as they are now: plain files and links to
// them, hidden files and folders left out, as the loading pass reads them.
// Raises when the folder cannot be listed.
std::vector<FolderFile> catalog_folder_files(const ItemRef* catalogs_folder);

// What has to change for the rows to show `files`. Rows that know no file
// identity are kept while a file of their name exists. A row whose mapped
// image lost pages (its file was shortened under it) counts as changed.
FolderChanges compare_with_folder(const CatalogRows& rows, const std::vector<FolderFile>& files);

}  // namespace vh
