// Catalog files: one file per catalog in the catalogs folder, named after
// the catalog, holding the catalog image byte for byte. This is the writer
// used when a scan ends and the loading pass that reads them all at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/catalog.h"
#include "services/error.h"
#include "services/file_identity.h"
#include "services/names.h"

namespace vh {

// The largest catalog file: what the writer may produce is what the loader
// reads (offsets inside an image are 32-bit). Files are mapped, not copied,
// so a large catalog costs address space, not private memory.
inline constexpr uint64_t kMaxCatalogFileBytes = 0xFFFFFFFFu;

// What writing a catalog file does when its name is taken (letter case
// ignored) in the catalogs folder.
enum class NameClash {
  kNumber,   // the name (its first 250 characters) followed by 2, 3, ... 99
  kFail,     // raise err::kAlreadyExists with the name: nothing is written
  kReplace,  // the new file takes the place of the existing one in one step
};

// Writes a new catalog file named `name` and returns its final name. The
// file appears complete or not at all; with kReplace the old file stays
// until the new one is complete, then is replaced in one rename. The check
// for taken names and the publishing are done under the catalogs folder's
// lock, so several processes writing at once never take the same name.
// Raises err::kAlreadyExists when even 99 is taken, and any other file error as it comes.
StoredName write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                              const uint8_t* image, uint32_t length, NameClash on_clash = NameClash::kNumber);

// How an action on a catalog file that the window asks for ends: done, or
// refused because the file is not the one the window shows, or because the
// folder is locked by another program.
enum class FileAction {
  kDone,
  // With kReplace: the file of that name is no longer the one expected (it
  // was replaced, rewritten or removed by another program); nothing was
  // replaced.
  kChanged,
  // The catalogs folder's lock is held by another program; nothing was
  // published (the window does not wait for it on its own thread).
  kBusy,
};

// How often an action that found the folder's lock held tries again.
inline constexpr uint32_t kFolderLockRetryMs = 200;

struct CatalogWrite {
  NameClash on_clash = NameClash::kNumber;
  // With kReplace: the identity the replaced file must still have. Unknown
  // (a row that came from no file) replaces whatever holds the name.
  FileIdentity expected;
  // False: a held lock ends the write with kBusy instead of waiting.
  bool wait_for_lock = true;

  // Filled on kDone.
  StoredName written;
  FileIdentity identity;
};

// write_catalog_file for the window: the outcome instead of waiting or
// replacing blindly; other errors raise as above.
FileAction write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                                const uint8_t* image, uint32_t length, CatalogWrite& write);

// Reads one catalog file of the catalogs folder now, as the loading pass
// does, and gives the identity of the file read. Raises the error the
// loading pass reports, its subject naming the file.
CatalogPtr read_catalog_file(const ItemRef* catalogs_folder, const StoredName& name, FileIdentity* identity);

// The text that names a catalog file in messages: catalog file "Holiday".
std::string catalog_file_subject(std::string_view name, uint16_t encoding);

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
    // A file that could not be opened or read, or whose contents are
    // damaged: the catalog-load error window. The error's subject names the
    // file. When not set, the error is reported.
    std::function<void(const StoredName& name, const SError& error)> load_failed;
    // The pass has ended; `search_requested` tells whether a search was
    // asked for meanwhile (it should run now).
    std::function<void(bool search_requested)> finished;
    // The catalogs folder could not be listed: the pass ends without rows.
    std::function<void(const SError& error)> listing_failed;
  };

  // Opens (creating when missing) the folder `folder_name` inside
  // `base_folder` and starts the pass. Either folder may be a link to a
  // folder. A catalogs folder that cannot be
  // listed raises when the listing completes (from the event loop's
  // dispatch: the error reaches `listing_failed` when set, else it is
  // reported) and the pass finishes with no rows.
  CatalogLoader(const std::string& base_folder, Handlers handlers, std::string_view folder_name = "Catalogs");
  // An explicit catalogs folder that must exist already (or a link to one).
  static std::unique_ptr<CatalogLoader> for_existing_folder(const std::string& folder, Handlers handlers);
  ~CatalogLoader();

  uint8_t state() const { return state_; }
  // Whether the catalogs folder could be listed (false until it was).
  bool listed() const { return listed_; }
  bool finished() const { return state_ == kFinished; }
  // Remembers that a search was asked for while the pass runs.
  void request_search() { search_waiting_ = true; }
  bool search_waiting() const { return search_waiting_; }
  // The catalogs folder (valid for the loader's life).
  const ItemRef* folder() const { return folder_.get(); }
  // The identity of the file being read (valid inside add_row and
  // load_failed).
  const FileIdentity& file_identity() const { return file_identity_; }

 private:
  CatalogLoader(Handlers handlers) : handlers_(std::move(handlers)) {}
  static void completion(void* data, ItemRef* ref, uint32_t message);
  void step();
  void next_file();
  void load_open_file();
  void failed(const SError& error);
  void finish();

  Handlers handlers_;
  uint8_t state_ = kWaitingForFolder;
  RefPtr folder_;
  FolderListing listing_;
  size_t cursor_ = 0;
  RefPtr file_;
  StoredName file_name_;
  FileIdentity file_identity_;
  bool search_waiting_ = false;
  bool listed_ = false;
};

}  // namespace vh
