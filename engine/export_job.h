// An export in progress: a catalog, or a list of search results, written to
// its file a slice of items at a time, so the event loop turns between
// slices (the progress window redraws, the other windows answer). The text
// is handed to the file in pieces of about 1 MB: however large the export,
// only one piece of it is in memory.
//
// The catalogs are looked up by number at every slice: a catalog deleted
// while its export runs ends a catalog export with an error (the file is
// left as it was), and leaves the results of that catalog out of a results
// export.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalog_rows.h"
#include "engine/export_text.h"
#include "services/export_file.h"
#include "engine/item_paths.h"
#include "services/date_formatter.h"

namespace vh {

// One search result to export, in the order of the list.
struct ExportItem {
  uint16_t catalog = 0;  // catalog number
  bool folder = false;
  uint32_t item = 0;
};

class ExportJob {
 public:
  // Every item of a catalog. Raises when the catalog does not exist or the
  // file cannot be written (`wait_for_reader` as for ExportFile).
  ExportJob(CatalogRows& rows, uint16_t catalog, const std::string& path, const std::string& protected_folder,
            bool wait_for_reader = true);
  // Search results, in their order.
  ExportJob(CatalogRows& rows, std::vector<ExportItem> items, const std::string& path,
            const std::string& protected_folder, bool wait_for_reader = true);
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  // What ends each line (a line feed unless set before the first step).
  void set_line_end(LineEnd end) { line_end_ = end; }

  // Items to go through, and gone through so far.
  uint32_t total() const { return total_; }
  uint32_t done() const { return next_; }
  // Lines written so far.
  uint64_t lines() const { return lines_; }
  bool finished() const { return finished_; }
  const std::string& target() const { return file_.target(); }

  // Goes through at most `count` more items; when the last is done, the
  // file is written out and given its name. True once finished. Raises on a
  // file error or when the catalog of a catalog export is gone; the file is
  // then left as it was.
  bool step(uint32_t count);
  // The same in two parts: the lines (true once every line is handed to
  // the file), then the commit, which flushes the file to the disk and gives
  // it its name. The commit touches no catalog: it may run on another
  // thread while the lines' owner goes on.
  bool write(uint32_t count);
  void commit();
  // Everything at once.
  void run();
  // Called once every line is written, before the file is given its name:
  // the window brings its rows in step with the catalogs folder there, and
  // a catalog read for the export that was replaced or rewritten meanwhile
  // then fails the export (its lines may have come from a file cut short or
  // overwritten under them) instead of publishing them.
  std::function<void()> before_finish;

 private:
  void flush();
  void step_catalog(uint32_t end);
  void step_results(uint32_t end);
  // The row of a catalog number when it still holds `catalog` (null when
  // the catalog was deleted or replaced since).
  CatalogRow* row_holding(uint16_t number, const Catalog* catalog);
  void check_sources();

  CatalogRows& rows_;
  // Every catalog lines were read from.
  struct Source {
    uint16_t number;
    const Catalog* catalog;
    StoredName name;
  };
  std::vector<Source> read_from_;
  std::string catalogs_folder_;
  ExportFile file_;
  DateFormatter dates_;
  LineEnd line_end_ = LineEnd::kLineFeed;
  std::string chunk_;
  uint32_t total_ = 0;
  uint32_t next_ = 0;
  uint64_t lines_ = 0;
  bool finished_ = false;
  // A catalog export: the catalog.
  std::optional<uint16_t> catalog_number_;
  const Catalog* catalog_ = nullptr;
  // A results export: the items.
  std::vector<ExportItem> items_;
  // The catalog whose paths are being walked.
  uint16_t current_number_ = 0;
  const Catalog* current_ = nullptr;
  std::string current_name_;
  std::optional<ItemPathWalker> paths_;
};

}  // namespace vh
