// Exporting in slices.
#include "engine/export_job.h"

#include "engine/catalog_record.h"
#include "engine/catalog_file.h"
#include "engine/export_text.h"
#include "services/error.h"
#include "services/file_identity.h"
#include "services/file_types.h"

namespace vh {

namespace {
// Once chunk_ reaches this size it is handed to the file; the 4096 bytes reserved beyond it give
// the line that crosses the threshold room without regrowing.
constexpr size_t kChunk = 1 << 20;
}  // namespace

// Setting catalog_number_ is what makes write() take step_catalog; a missing catalog raises before
// any item is walked.
ExportJob::ExportJob(CatalogRows& rows, uint16_t catalog, const std::string& path,
                     const std::string& protected_folder, bool wait_for_reader)
    : rows_(rows),
      catalogs_folder_(protected_folder),
      file_(path, protected_folder, wait_for_reader),
      dates_(date_flags::kNumericLocalWithTime) {
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row || !row->catalog) ThrowError(err::kNoSuchItem);
  catalog_number_ = catalog;
  catalog_ = row->catalog.get();
  // The item count of the image's index: every item has its line.
  total_ = index_of(checked_catalog(catalog_)).count;
  chunk_.reserve(kChunk + 4096);
}

// catalog_number_ stays empty here, so write() takes step_results and total_ is the result count.
ExportJob::ExportJob(CatalogRows& rows, std::vector<ExportItem> items, const std::string& path,
                     const std::string& protected_folder, bool wait_for_reader)
    : rows_(rows),
      catalogs_folder_(protected_folder),
      file_(path, protected_folder, wait_for_reader),
      dates_(date_flags::kNumericLocalWithTime),
      items_(std::move(items)) {
  total_ = static_cast<uint32_t>(items_.size());
  chunk_.reserve(kChunk + 4096);
}

// Matches by pointer as well as number, so a row that now holds a different Catalog object counts
// as gone.
CatalogRow* ExportJob::row_holding(uint16_t number, const Catalog* catalog) {
  CatalogRow* row = rows_.find_by_number(number);
  return row && row->catalog.get() == catalog ? row : nullptr;
}

void ExportJob::flush() {
  file_.append(chunk_);
  chunk_.clear();
}

// Further calls after commit return true at once; commit runs only after write reports every line
// handed to the file.
bool ExportJob::step(uint32_t count) {
  if (finished_) return true;
  if (!write(count)) return false;
  commit();
  return true;
}

// before_finish runs first so the rows are current; a source fails only when its row no longer
// holds the catalog read and a file still exists under its name.
void ExportJob::check_sources() {
  if (before_finish) before_finish();
  // A catalog deleted meanwhile was read whole before it went; one whose
  // file is still there but is not the one read was replaced or rewritten.
  for (const Source& s : read_from_)
    if (!row_holding(s.number, s.catalog) && !catalogs_folder_.empty() &&
        identity_at(catalogs_folder_, name_to_file_system(s.name.text, s.name.encoding)))
      ThrowErrorAbout(err::kNoSuchItem, catalog_file_subject(s.name.text, s.name.encoding) +
                                            " (changed by another program while it was exported)");
}

// Reached again with next_ at total_ (an empty export, or a repeat call), it flushes and rechecks
// the sources once more.
bool ExportJob::write(uint32_t count) {
  if (next_ >= total_) {
    flush();
    check_sources();
    return true;
  }
  // Clamps without computing next_ + count past total_: next_ 250000, total_ 300000 and count
  // 100000 give end 300000.
  uint32_t end = total_ - next_ < count ? total_ : next_ + count;
  if (catalog_number_) step_catalog(end);
  else step_results(end);
  if (chunk_.size() >= kChunk || next_ >= total_) flush();
  if (next_ >= total_) check_sources();
  return next_ >= total_;
}

void ExportJob::commit() {
  if (finished_) return;
  file_.commit();
  finished_ = true;
}

// Works in slices of 100000 items until step reports finished; any raise passes straight to the
// caller.
void ExportJob::run() {
  while (!step(100'000)) {
  }
}

void ExportJob::step_catalog(uint32_t end) {
  CatalogRow* row = row_holding(*catalog_number_, catalog_);
  // The catalog went while it was being exported: the file keeps what it
  // had (nothing is published).
  if (!row) ThrowErrorAbout(err::kNoSuchItem, "the catalog exported was deleted or replaced");
  const Catalog& c = checked_catalog(catalog_);
  // An empty paths_ marks the first slice, so the source is recorded and the name converted once.
  if (!paths_) {
    read_from_.push_back({*catalog_number_, catalog_, {row->name, row->name_encoding}});
    paths_.emplace(catalog_);
    current_name_ = utf8_catalog_name(row->name, row->name_encoding);
  }
  IndexView index = index_of(c);
  Str63 type;
  RecordView r;
  for (; next_ < end; ++next_) {
    if (!record_of_item(c, index, next_, r)) {
      // A damaged record ends the walk, as the lookups end there too.
      next_ = total_;
      break;
    }
    const std::string* path = paths_->path_of(next_);
    // Items with a damaged parent chain get no line but still advance next_, so done() can exceed
    // lines().
    if (!path) continue;
    if (r.type_length() == 0) type.assign(type_for_code(r.type_code()));
    else type.assign(r.stored_type());
    append_export_line(chunk_,
                       {current_name_, *path, (r.kind() & item_kind::kFolder) != 0, r.size(), type.view(),
                        r.type_encoding(), r.modified()},
                       dates_, line_end_);
    ++lines_;
    if (chunk_.size() >= kChunk) flush();
  }
}

void ExportJob::step_results(uint32_t end) {
  // The catalog walked last may have gone since the last slice.
  if (current_ && !row_holding(current_number_, current_)) {
    current_ = nullptr;
    paths_.reset();
  }
  Str63 type;
  for (; next_ < end; ++next_) {
    const ExportItem& item = items_[next_];
    // Results that alternate between catalogs rebuild the walker and add another Source entry at
    // each change.
    if (!current_ || item.catalog != current_number_) {
      CatalogRow* row = rows_.find_by_number(item.catalog);
      if (!row || !row->catalog) continue;  // its catalog is gone: no line
      current_number_ = item.catalog;
      current_ = row->catalog.get();
      read_from_.push_back({current_number_, current_, {row->name, row->name_encoding}});
      current_name_ = utf8_catalog_name(row->name, row->name_encoding);
      paths_.emplace(current_);
    }
    const Catalog& c = checked_catalog(current_);
    RecordView r;
    // A damaged record skips only this result, unlike step_catalog, which ends the walk there.
    if (!record_of_item(c, index_of(c), item.item, r)) continue;
    const std::string* path = paths_->path_of(item.item);
    if (!path) continue;
    if (r.type_length() == 0) type.assign(type_for_code(r.type_code()));
    else type.assign(r.stored_type());
    // The folder flag comes from the stored result, not from the record's kind.
    append_export_line(chunk_,
                       {current_name_, *path, item.folder, r.size(), type.view(), r.type_encoding(), r.modified()},
                       dates_, line_end_);
    ++lines_;
    if (chunk_.size() >= kChunk) flush();
  }
}

}  // namespace vh
