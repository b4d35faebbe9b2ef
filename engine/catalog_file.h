// Catalog files: one file per catalog in the catalogs folder, named after
// the catalog, holding the catalog image byte for byte. This is the writer
// used when a scan ends and the loading pass that reads them all at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/catalog.h"
#include "services/error.h"
#include "services/names.h"

namespace vh {

// Files larger than this are not read whole (they fail the header checks).
inline constexpr uint32_t kMaxCatalogFileBytes = 268'435'456;

// Writes a new catalog file named `name`; when that name is taken, the name
// (its first 250 characters) followed by 2, 3, ... 99. Returns the final
// name. The file appears complete or not at all. Raises 196723 when even 99
// is taken, and any other file error as it comes.
StoredName write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                              const uint8_t* image, uint32_t length);

// The start-up loading pass: lists the catalogs folder, then reads and adopts
// one catalog file per completion of a deferred operation.
class CatalogLoader {
 public:
  static constexpr uint8_t kWaitingForFolder = 0;
  static constexpr uint8_t kWaitingForListing = 1;
  static constexpr uint8_t kWalking = 2;
  static constexpr uint8_t kWaitingForFile = 3;
  static constexpr uint8_t kWaitingForBytes = 4;
  static constexpr uint8_t kFinished = 255;

  struct Handlers {
    // Takes over a catalog; may raise (the catalog is then freed and the
    // error reported).
    std::function<void(const StoredName& name, CatalogPtr catalog)> add_row;
    // A file that could not be opened or read: the catalog-load error window.
    std::function<void(const StoredName& name, const SError& error)> load_failed;
    // The pass has ended; `search_requested` tells whether a search was
    // asked for meanwhile (it should run now).
    std::function<void(bool search_requested)> finished;
  };

  // Opens (creating when missing) the folder `folder_name` inside
  // `base_folder` and starts the pass.
  CatalogLoader(const std::string& base_folder, Handlers handlers, std::string_view folder_name = "Catalogs");
  ~CatalogLoader();

  uint8_t state() const { return state_; }
  bool finished() const { return state_ == kFinished; }
  // Remembers that a search was asked for while the pass runs.
  void request_search() { search_waiting_ = true; }
  bool search_waiting() const { return search_waiting_; }
  // The catalogs folder (valid for the loader's life).
  const ItemRef* folder() const { return folder_.get(); }

 private:
  static void completion(void* data, ItemRef* ref, uint32_t message);
  void step();
  void next_file();
  void finish();

  Handlers handlers_;
  uint8_t state_ = kWaitingForFolder;
  RefPtr folder_;
  FolderListing listing_;
  size_t cursor_ = 0;
  RefPtr file_;
  StoredName file_name_;
  bool search_waiting_ = false;
};

}  // namespace vh
