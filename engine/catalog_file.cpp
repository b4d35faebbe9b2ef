// Writing catalog files and the loading pass.
#include "engine/catalog_file.h"

#include "services/deferred_ops.h"
#include "services/number_text.h"
#include "services/pending_file.h"
#include "services/text_tables.h"

namespace vh {

StoredName write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                              const uint8_t* image, uint32_t length) {
  // Catalog names are unique ignoring letter case, as the catalog rows are,
  // even where the file system tells "Disk" from "disk".
  FolderListing existing = list_folder(catalogs_folder, false);
  auto taken = [&](std::string_view candidate) {
    for (const ListingEntry& e : existing.entries)
      if (text_equal(existing.name(e), e.description.name_encoding, candidate, encoding, true)) return true;
    return false;
  };
  PendingFile file(catalogs_folder, image, length);
  if (!taken(name) && file.publish(name, encoding)) return {std::string(name), encoding};
  std::string_view stem = name.substr(0, std::min<size_t>(name.size(), 250));
  for (unsigned n = 2; n <= 99; ++n) {
    std::string numbered = std::string(stem) + number_text(n);
    if (!taken(numbered) && file.publish(numbered, encoding)) return {numbered, encoding};
  }
  ThrowError(err::kAlreadyExists);
}

CatalogLoader::CatalogLoader(const std::string& base_folder, Handlers handlers, std::string_view folder_name)
    : handlers_(std::move(handlers)) {
  RefPtr base(open_by_full_path(base_folder, 0));
  if (base->kind != kRefFolder) ThrowError(196715);
  folder_.reset(start_open_or_create_folder(Base::of(base.get()), {}, folder_name, kEncodingRaw, 0, completion, this));
}

CatalogLoader::~CatalogLoader() = default;

void CatalogLoader::completion(void* data, ItemRef*, uint32_t) { static_cast<CatalogLoader*>(data)->step(); }

void CatalogLoader::step() {
  switch (state_) {
    case kWaitingForFolder:
      if (!create_done(folder_.get())) return;
      start_listing(folder_.get());
      state_ = kWaitingForListing;
      return;
    case kWaitingForListing:
      if (!listing_done(folder_.get(), &listing_)) return;
      cursor_ = 0;
      state_ = kWalking;
      next_file();
      return;
    case kWaitingForFile:
      if (!open_done(file_.get())) return;
      start_read(file_.get(), 0, kMaxCatalogFileBytes, 0);
      state_ = kWaitingForBytes;
      return;
    case kWaitingForBytes: {
      ReadResult bytes;
      try {
        if (!read_done(file_.get(), &bytes)) return;
      } catch (const SError& e) {
        if (handlers_.load_failed) handlers_.load_failed(file_name_, e);
        file_.reset();
        next_file();
        return;
      }
      try {
        CatalogPtr catalog(adopt_catalog(bytes.data, bytes.count, 0));
        if (handlers_.add_row) handlers_.add_row(file_name_, std::move(catalog));
      } catch (const SError& e) {
        ReportError(e);  // a damaged file: the pass goes on
      }
      file_.reset();
      next_file();
      return;
    }
    default:
      return;
  }
}

// Walks the listing to the next plain file and starts reading it.
void CatalogLoader::next_file() {
  while (cursor_ < listing_.entries.size()) {
    const ListingEntry& e = listing_.entries[cursor_++];
    if (e.description.kind & (item_kind::kFolder | item_kind::kAliasFolder)) continue;
    file_name_ = {std::string(listing_.name(e)), e.description.name_encoding};
    try {
      file_.reset(start_open_file(Base::of(folder_.get()), {}, file_name_.text, file_name_.encoding, 0,
                                  completion, this));
      state_ = kWaitingForFile;
      return;
    } catch (const SError& error) {
      if (handlers_.load_failed) handlers_.load_failed(file_name_, error);
    }
  }
  finish();
}

void CatalogLoader::finish() {
  listing_ = FolderListing{};
  state_ = kFinished;
  bool search = search_waiting_;
  search_waiting_ = false;
  if (handlers_.finished) handlers_.finished(search);
}

}  // namespace vh
