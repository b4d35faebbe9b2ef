// Writing catalog files and the loading pass.
#include "engine/catalog_file.h"

#include <sys/stat.h>

#include <optional>

#include "services/characters.h"
#include "services/deferred_ops.h"
#include "services/encoding.h"
#include "services/folder_lock.h"
#include "services/mapped_file.h"
#include "services/number_text.h"
#include "services/pending_file.h"
#include "services/text_tables.h"

namespace vh {

std::string catalog_file_subject(std::string_view name, uint16_t encoding) {
  std::string shown = encoding == kEncodingRaw ? std::string(name) : cp1252_to_utf8(name);
  return "catalog file \"" + shown + "\"";
}

namespace {

// Publishes a written pending file under `name` with the folder's lock held:
// the name clash rules of NameClash, and with kReplace the check that the
// file replaced is the one expected.
FileAction publish_catalog(const ItemRef* catalogs_folder, PendingFile& file, std::string_view name,
                             uint16_t encoding, CatalogWrite& write) {
  const std::string& folder_path = checked_ref(catalogs_folder).path;
  std::optional<FolderLock> lock = FolderLock::acquire(folder_path, write.wait_for_lock);
  if (!lock) return FileAction::kBusy;
  auto written = [&](StoredName final_name) {
    write.written = std::move(final_name);
    write.identity = file.identity();
    return FileAction::kDone;
  };
  // Catalog names are unique ignoring letter case, as the catalog rows are,
  // even where the file system tells "Disk" from "disk".
  FolderListing existing = list_folder(catalogs_folder, false);
  auto holder = [&](std::string_view candidate) -> const ListingEntry* {
    for (const ListingEntry& e : existing.entries)
      if (text_equal(existing.name(e), e.description.name_encoding, candidate, encoding, true)) return &e;
    return nullptr;
  };
  const ListingEntry* old = holder(name);
  if (!old && file.publish(name, encoding)) return written({std::string(name), encoding});
  switch (write.on_clash) {
    case NameClash::kFail:
      ThrowErrorAbout(err::kAlreadyExists, catalog_file_subject(name, encoding));
    case NameClash::kReplace: {
      if (write.expected.known()) {
        // Only the file the caller showed is replaced: one put in its place
        // by another program, or removed, is not the caller's to overwrite.
        std::string old_file = old ? name_to_file_system(existing.name(*old), old->description.name_encoding)
                                   : std::string();
        std::optional<FileIdentity> now = old ? identity_at(folder_path, old_file) : std::nullopt;
        if (!now || *now != write.expected) return FileAction::kChanged;
      }
      if (!old || (old->description.kind & item_kind::kFolder)) break;
      StoredName old_name{std::string(existing.name(*old)), old->description.name_encoding};
      file.publish_replacing(name_to_file_system(old_name.text, old_name.encoding));
      if (old_name.text == name && old_name.encoding == encoding) return written(old_name);
      // The same name in another letter case: the catalog takes the new
      // spelling when the folder allows, else keeps the old one.
      RefPtr published(open_item(Base::of(catalogs_folder), {}, old_name.text, old_name.encoding, 0));
      try {
        rename_item(published.get(), name, encoding);
      } catch (const SError&) {
        return written(old_name);
      }
      return written({std::string(name), encoding});
    }
    case NameClash::kNumber:
      break;
  }
  // The stem is cut between characters.
  std::string_view stem = name.substr(0, prefix_within(name, encoding, 250));
  for (unsigned n = 2; n <= 99; ++n) {
    std::string numbered = std::string(stem) + number_text(n);
    if (!holder(numbered) && file.publish(numbered, encoding)) return written({numbered, encoding});
  }
  ThrowErrorAbout(err::kAlreadyExists, catalog_file_subject(name, encoding));
}

}  // namespace

FileAction write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                                const uint8_t* image, uint32_t length, CatalogWrite& write) {
  // The data is written before the lock is taken: the lock is held only for
  // the short check-and-publish step.
  PendingFile file(catalogs_folder, image, length);
  return publish_catalog(catalogs_folder, file, name, encoding, write);
}

StoredName write_catalog_file(const ItemRef* catalogs_folder, std::string_view name, uint16_t encoding,
                              const uint8_t* image, uint32_t length, NameClash on_clash) {
  CatalogWrite write;
  write.on_clash = on_clash;
  write_catalog_file(catalogs_folder, name, encoding, image, length, write);
  return write.written;
}

CatalogPtr read_catalog_file(const ItemRef* catalogs_folder, const StoredName& name, FileIdentity* identity) {
  try {
    RefPtr file(open_file(Base::of(catalogs_folder), {}, name.text, name.encoding,
                          open_flags::kRead | open_flags::kPlainFileOnly));
    FileIdentity read = identity_of_fd(file->fd);
    MappedFile mapped = map_whole_file(file->fd);
    CatalogPtr catalog(adopt_catalog(mapped.data, mapped.length, 0));
    if (identity) *identity = read;
    return catalog;
  } catch (const SError& e) {
    SError named = e;
    // Something that is not a plain file is not a catalog file.
    if (named.code == err::kNoSuchFile) {
      named = SError();
      named.code = err::kBadFormat;
    }
    named.subject = catalog_file_subject(name.text, name.encoding);
    throw named;
  }
}

namespace {

// A folder named by its path; a link to a folder stands for the folder (a
// data folder or a catalogs folder kept on another disk). Raises err::kNoSuchFolder for
// a link to nothing, err::kExpectedFolder for anything else.
RefPtr open_folder_or_link(const std::string& path) {
  RefPtr ref(open_by_full_path(path, 0));
  if (ref->kind == kRefAlias) ref = open_link_target(ref.get());
  if (ref->kind == kRefAlias) ThrowErrorAbout(err::kNoSuchFolder, path);
  if (ref->kind != kRefFolder) ThrowErrorAbout(err::kExpectedFolder, path);
  return ref;
}

}  // namespace

CatalogLoader::CatalogLoader(const std::string& base_folder, Handlers handlers, std::string_view folder_name)
    : handlers_(std::move(handlers)) {
  RefPtr base(open_folder_or_link(base_folder));
  folder_ = start_open_or_create_folder(Base::of(base.get()), {}, folder_name, kEncodingRaw, 0, completion, this);
}

std::unique_ptr<CatalogLoader> CatalogLoader::for_existing_folder(const std::string& folder, Handlers handlers) {
  std::unique_ptr<CatalogLoader> loader(new CatalogLoader(std::move(handlers)));
  RefPtr ref(open_folder_or_link(folder));
  make_deferred(ref.get(), completion, loader.get(), 2);
  loader->folder_ = std::move(ref);
  return loader;
}

CatalogLoader::~CatalogLoader() = default;

void CatalogLoader::completion(void* data, ItemRef*, uint32_t) { static_cast<CatalogLoader*>(data)->step(); }

void CatalogLoader::step() {
  switch (state_) {
    case kWaitingForFolder:
      if (!create_done(folder_.get())) return;
      // Temporary files of writers that crashed are of no use to anyone.
      remove_stale_pending_files(folder_->path);
      start_listing(folder_.get());
      state_ = kWaitingForListing;
      return;
    case kWaitingForListing:
      try {
        if (!listing_done(folder_.get(), &listing_)) return;
      } catch (const SError& e) {
        // An unreadable catalogs folder is not an empty one.
        SError error = e;
        if (error.subject.empty()) error.subject = folder_->path;
        if (handlers_.listing_failed) handlers_.listing_failed(error);
        else ReportError(error);
        finish();
        return;
      }
      listed_ = true;
      cursor_ = 0;
      state_ = kWalking;
      next_file();
      return;
    case kWaitingForFile:
      if (!open_done(file_.get())) return;
      load_open_file();
      file_.reset();
      next_file();
      return;
    default:
      return;
  }
}

// Maps the open file and adopts it. Catalog files are never rewritten in
// place, so the mapping stays good while the catalog is held.
void CatalogLoader::load_open_file() {
  state_ = kWaitingForBytes;
  CatalogPtr catalog;
  file_identity_ = identity_of_fd(file_->fd);
  try {
    MappedFile mapped = map_whole_file(file_->fd);
    catalog.reset(adopt_catalog(mapped.data, mapped.length, 0));
  } catch (const SError& e) {
    SError error = e;
    // Something that is not a plain file (a pipe or a device behind a
    // link) is not a catalog file.
    if (error.code == err::kNoSuchFile) {
      error = SError();
      error.code = err::kBadFormat;
    }
    failed(error);
    return;
  }
  try {
    if (handlers_.add_row) handlers_.add_row(file_name_, std::move(catalog));
  } catch (const SError& e) {
    failed(e);
  }
}

void CatalogLoader::failed(const SError& error) {
  SError named = error;
  named.subject = catalog_file_subject(file_name_.text, file_name_.encoding);
  if (handlers_.load_failed) handlers_.load_failed(file_name_, named);
  else ReportError(named);
}

// Walks the listing to the next plain file and starts opening it.
void CatalogLoader::next_file() {
  while (cursor_ < listing_.entries.size()) {
    const ListingEntry& e = listing_.entries[cursor_++];
    if (opens_like_folder(e.description.kind)) continue;
    file_name_ = {std::string(listing_.name(e)), e.description.name_encoding};
    file_identity_ = {};
    try {
      // Only a plain file is opened: a link to a device would otherwise open
      // it (a terminal, a tape that rewinds).
      file_ = start_open_file(Base::of(folder_.get()), {}, file_name_.text, file_name_.encoding,
                                  open_flags::kPlainFileOnly, completion, this);
      state_ = kWaitingForFile;
      return;
    } catch (const SError& caught) {
      SError error = caught;
      // Something that is not a plain file is not a catalog file.
      if (error.code == err::kExpectedFile) {
        error = SError();
        error.code = err::kBadFormat;
      }
      failed(error);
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
