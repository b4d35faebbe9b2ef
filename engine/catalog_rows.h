// The catalog rows: one per known catalog, as the Catalogs window lists
// them, with their numbers, texts and sort orders, and the file operations
// that keep the catalogs folder and the rows in step (the file first, the
// row after).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "engine/catalog_file.h"
#include "services/file_identity.h"
#include "services/names.h"

namespace vh {

struct CatalogRow {
  uint64_t total_size = 0;
  TimeValue catalogued = 0;
  TimeValue modified = 0;
  uint32_t item_count = 0;
  CatalogPtr catalog;
  uint16_t number = 0;  // never reused during a run
  uint16_t icon = 0;
  uint16_t name_encoding = 0;
  std::string name;
  // The catalog file the row was read from or written as: whoever acts on
  // the row's file first checks that it is still this one.
  FileIdentity file;
  // Made once when the row is added.
  std::string size_text;        // compact size: 12.3K
  std::string item_count_text;  // 12,345
  std::string catalogued_text;  // 05 Mar 2003, 02:07:09 PM, or "-"
  std::string modified_text;
};

// Columns of the catalogs list; the sort order follows the column.
enum CatalogColumn : int {
  kColumnIcon = 0,
  kColumnName = 1,
  kColumnSize = 2,
  kColumnItems = 3,
  kColumnCatalogued = 4,
  kColumnModified = 5,
};

// The comparator of a sort column: true when `a` goes before `b`.
bool row_before(int column, const CatalogRow& a, const CatalogRow& b);

class CatalogRows {
 public:
  // Fills a row from the catalog's summary, gives it the next number and
  // inserts it at its sorted place (before rows with an equal key).
  CatalogRow& add_row(std::string_view name, uint16_t encoding, CatalogPtr catalog, const FileIdentity& file = {});
  CatalogRow* find_by_number(uint16_t number);
  // Letter case is ignored (accents are not); the encodings must be equal.
  CatalogRow* find_by_name(std::string_view name, uint16_t encoding);
  // Takes the row off the list and frees its catalog.
  void remove(uint16_t number);

  // Renames the catalog file in the catalogs folder, then the row; on a file
  // error the row keeps its name and the error is raised.
  //
  // Both act under the catalogs folder's lock, and only on the file the row
  // was read from: when another program replaced, rewrote or removed it
  // since, nothing is done and the answer is kChanged. Without
  // `wait_for_lock`, a lock held by another program answers kBusy.
  FileAction rename(uint16_t number, const ItemRef* catalogs_folder, std::string_view new_name, uint16_t encoding,
                    bool wait_for_lock = true);
  // Deletes the catalog file, then removes the row; on a file error the row
  // stays and the error is raised.
  FileAction delete_catalog(uint16_t number, const ItemRef* catalogs_folder, bool wait_for_lock = true);

  // Re-sorts every row by a column.
  void sort_by(int column);
  int sort_column() const { return sort_column_; }

  const std::vector<std::unique_ptr<CatalogRow>>& rows() const { return rows_; }
  size_t size() const { return rows_.size(); }

 private:
  std::vector<std::unique_ptr<CatalogRow>> rows_;
  uint16_t counter_ = 0;
  int sort_column_ = kColumnName;
};

}  // namespace vh
