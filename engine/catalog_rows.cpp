// Catalog rows and their sort orders.
#include "engine/catalog_rows.h"

#include <algorithm>

#include "engine/catalog_file.h"
#include "services/date_time.h"
#include "services/folder_lock.h"
#include "services/folder_listing.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/number_text.h"
#include "services/text_tables.h"

namespace vh {

// Sizes, item counts and catalogued times sort largest first, and the name column (and any
// unlisted column) uses folded_less on the names; lower_bound in add_row and the heap sort in
// sort_by both rely on this being a strict ordering.
bool row_before(int column, const CatalogRow& a, const CatalogRow& b) {
  switch (column) {
    case kColumnSize: return a.total_size > b.total_size;
    case kColumnItems: return a.item_count > b.item_count;
    case kColumnCatalogued:
      return static_cast<uint64_t>(a.catalogued) > static_cast<uint64_t>(b.catalogued);
    case kColumnModified:
      // Later first; rows without a date last.
      if ((a.modified == 0) != (b.modified == 0)) return b.modified == 0;
      // Reached only when both rows have a date or both lack one; two rows without a date compare
      // equal here.
      return static_cast<uint64_t>(a.modified) > static_cast<uint64_t>(b.modified);
    default: return folded_less(a.name, b.name);
  }
}

CatalogRow& CatalogRows::add_row(std::string_view name, uint16_t encoding, CatalogPtr catalog,
                                  const FileIdentity& file) {
  // The summary is read while `catalog` still holds the catalog, before it is moved into the row.
  CatalogSummary summary = catalog_summary(catalog.get());
  auto row = std::make_unique<CatalogRow>();
  row->total_size = summary.total_size;
  row->catalogued = summary.catalogued;
  row->modified = summary.modified;
  row->item_count = summary.item_count;
  row->icon = summary.icon;
  row->catalog = std::move(catalog);
  row->file = file;
  // Pre-increment, so the first row added gets number 1 and 0 is never handed out.
  row->number = ++counter_;
  row->name_encoding = encoding;
  // Names longer than 255 bytes keep their first 255 bytes: a 300-byte name is stored as bytes 0
  // to 254.
  row->name = std::string(name.substr(0, std::min<size_t>(name.size(), 255)));
  row->size_text = compact_size_text(row->total_size);
  row->item_count_text = number_text(row->item_count, number_flags::kGroup);
  row->catalogued_text = date_text(row->catalogued, date_flags::kShortLocalWithSeconds);
  row->modified_text = date_text(row->modified, date_flags::kShortLocalWithSeconds);

  // Bisection: the row goes before the first row that is not before it.
  auto at = std::lower_bound(rows_.begin(), rows_.end(), row, [&](const auto& existing, const auto& added) {
    // Rows by size 9, 5, 5, 2 with a new row of size 5: the first row not before it is the first
    // 5, so the new row goes in at index 1, ahead of its equals.
    return row_before(sort_column_, *existing, *added);
  });
  // The returned reference stays valid as the vector grows, since the row itself lives behind its
  // unique_ptr; it ends when the row is removed.
  return **rows_.insert(at, std::move(row));
}

CatalogRow* CatalogRows::find_by_number(uint16_t number) {
  for (auto& row : rows_)
    if (row->number == number) return row.get();
  return nullptr;
}

CatalogRow* CatalogRows::find_by_name(std::string_view name, uint16_t encoding) {
  // Returns the first match in the current sort order.
  for (auto& row : rows_)
    if (text_equal(row->name, row->name_encoding, name, encoding, true)) return row.get();
  return nullptr;
}

void CatalogRows::remove(uint16_t number) {
  // An unknown number removes nothing; erasing destroys the row and with it its catalog.
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r->number == number; }),
              rows_.end());
}

namespace {

// Whether the row's file is still the one the row was read from (a row that
// knows no file takes whatever holds its name).
bool row_file_unchanged(const CatalogRow& row, const ItemRef* catalogs_folder) {
  if (!row.file.known()) return true;
  std::optional<FileIdentity> now =
      identity_at(checked_ref(catalogs_folder).path, name_to_file_system(row.name, row.name_encoding));
  // A file that is gone now (no identity) counts as changed, as does one with another identity.
  return now && *now == row.file;
}

}  // namespace

FileAction CatalogRows::rename(uint16_t number, const ItemRef* catalogs_folder, std::string_view new_name,
                               uint16_t encoding, bool wait_for_lock) {
  CatalogRow* row = find_by_number(number);
  if (!row) ThrowError(err::kNoSuchItem);
  // Names are unique ignoring letter case, among the rows and among the
  // files of the folder (another process may have added one); a catalog may
  // take a new letter case of its own name.
  auto other = [&](std::string_view name, uint16_t name_encoding) {
    // True for a name equal to `new_name` ignoring case that is not exactly the row's own name, so
    // the file "Disk" does not block renaming its own row to "DISK".
    return text_equal(name, name_encoding, new_name, encoding, true) &&
           !text_equal(name, name_encoding, row->name, row->name_encoding, false);
  };
  // Checked before taking the lock, so a clash among the rows raises without waiting for it.
  for (const auto& r : rows_)
    if (r.get() != row && text_equal(r->name, r->name_encoding, new_name, encoding, true))
      ThrowErrorAbout(err::kAlreadyExists, catalog_file_subject(new_name, encoding));
  // The lock object lives until this function returns, covering the check, the listing and the
  // rename.
  std::optional<FolderLock> lock = FolderLock::acquire(checked_ref(catalogs_folder).path, wait_for_lock);
  if (!lock) return FileAction::kBusy;
  if (!row_file_unchanged(*row, catalogs_folder)) return FileAction::kChanged;
  // The folder is listed only once the lock is held and the row's file has been checked.
  FolderListing files = list_folder(catalogs_folder, false);
  for (const ListingEntry& e : files.entries)
    if (other(files.name(e), e.description.name_encoding))
      ThrowErrorAbout(err::kAlreadyExists, catalog_file_subject(new_name, encoding));
  RefPtr file(open_item(Base::of(catalogs_folder), {}, row->name, row->name_encoding, 0));
  // The row is changed only after this returns, so a raised file error leaves its name as it was.
  rename_item(file.get(), new_name, encoding);
  row->name = std::string(new_name);
  row->name_encoding = encoding;
  // The new name may move the row; re-sorting also lets rows with equal keys change places.
  sort_by(sort_column_);
  return FileAction::kDone;
}

FileAction CatalogRows::delete_catalog(uint16_t number, const ItemRef* catalogs_folder, bool wait_for_lock) {
  CatalogRow* row = find_by_number(number);
  if (!row) ThrowError(err::kNoSuchItem);
  std::optional<FolderLock> lock = FolderLock::acquire(checked_ref(catalogs_folder).path, wait_for_lock);
  if (!lock) return FileAction::kBusy;
  if (!row_file_unchanged(*row, catalogs_folder)) return FileAction::kChanged;
  RefPtr file(open_item(Base::of(catalogs_folder), {}, row->name, row->name_encoding, 0));
  // Done before the row goes, so a raised error keeps the row.
  delete_file(file.get());
  remove(number);
  return FileAction::kDone;
}

void CatalogRows::sort_by(int column) {
  // make_heap puts the row that sorts last on top, and sort_heap then lays the rows out so that a
  // row never comes after one it is before.
  sort_column_ = column;
  // Rows with equal keys may change places, as with the list's heap sort.
  std::make_heap(rows_.begin(), rows_.end(),
                 [&](const auto& a, const auto& b) { return row_before(column, *a, *b); });
  std::sort_heap(rows_.begin(), rows_.end(),
                 [&](const auto& a, const auto& b) { return row_before(column, *a, *b); });
}

}  // namespace vh
