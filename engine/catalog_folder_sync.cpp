// Comparing the catalog rows with the catalogs folder.
#include "engine/catalog_folder_sync.h"

#include <algorithm>
#include <map>

#include "services/file_system.h"
#include "services/folder_listing.h"
#include "services/mapped_file.h"

namespace vh {

std::vector<FolderFile> catalog_folder_files(const ItemRef* catalogs_folder) {
  const std::string& path = checked_ref(catalogs_folder).path;
  FolderListing listing = list_folder(catalogs_folder, false);
  std::vector<FolderFile> files;
  files.reserve(listing.entries.size());
  for (const ListingEntry& e : listing.entries) {
    if (opens_like_folder(e.description.kind)) continue;
    StoredName name{std::string(listing.name(e)), e.description.name_encoding};
    // A file that went between listing and looking is simply not there.
    std::optional<FileIdentity> identity = identity_at(path, name_to_file_system(name.text, name.encoding));
    if (identity) files.push_back({std::move(name), *identity});
  }
  return files;
}

FolderChanges compare_with_folder(const CatalogRows& rows, const std::vector<FolderFile>& files) {
  FolderChanges changes;
  auto key = [](const std::string& text, uint16_t encoding) { return std::to_string(encoding) + ':' + text; };
  std::map<std::string, const FolderFile*> by_name;
  for (const FolderFile& f : files) by_name[key(f.name.text, f.name.encoding)] = &f;
  std::vector<bool> taken(files.size(), false);
  auto take = [&](const FolderFile* f) { taken[static_cast<size_t>(f - files.data())] = true; };

  std::vector<const CatalogRow*> missing;
  // A changed row's file is read again as a new catalog.
  std::vector<const FolderFile*> reread;
  for (const auto& row : rows.rows()) {
    auto it = by_name.find(key(row->name, row->name_encoding));
    if (it == by_name.end()) {
      missing.push_back(row.get());
      continue;
    }
    const FolderFile* f = it->second;
    take(f);
    uint32_t length = 0;
    const uint8_t* image = row->catalog ? catalog_image(row->catalog.get(), &length) : nullptr;
    bool damaged = image && mapping_damaged(image);
    if ((row->file.known() && f->identity != row->file) || damaged) {
      changes.changed.push_back(row->number);
      reread.push_back(f);
    }
  }
  // A row whose name is gone may have been renamed: the same file, with
  // the same contents, under a name no row has.
  for (const CatalogRow* row : missing) {
    const FolderFile* renamed = nullptr;
    if (row->file.known())
      for (size_t i = 0; i < files.size() && !renamed; ++i)
        if (!taken[i] && files[i].identity == row->file) renamed = &files[i];
    if (renamed) {
      take(renamed);
      changes.renamed.push_back({row->number, renamed->name});
    } else {
      changes.removed.push_back(row->number);
    }
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!taken[i]) changes.added.push_back(files[i]);
  for (const FolderFile* f : reread) changes.added.push_back(*f);
  return changes;
}

}  // namespace vh
