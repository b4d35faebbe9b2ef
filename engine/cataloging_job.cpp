// The cataloging job: name, clash, scan, file, row, eject, rename.
#include "engine/cataloging_job.h"

#include "engine/catalog_file.h"
#include "engine/catalog_layout.h"
#include "engine/catalog_search.h"
#include "framework/loop/event_loop.h"
#include "services/folder_lock.h"
#include "services/characters.h"
#include "services/text_tables.h"
#include "services/volumes.h"

namespace vh {

// A name of raw bytes is cut at 63 characters, never inside one, and keeps
// its encoding (the caller's).
std::string catalog_name_for(std::string_view display_name, uint16_t encoding) {
  std::string name(display_name.substr(0, characters_prefix(display_name, encoding, 63)));
  size_t colon = name.find(':');
  if (colon != std::string::npos) name[colon] = ' ';
  for (char& c : name)
    if (is_forbidden_in_names(c)) c = ' ';
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  size_t start = name.find_first_not_of(". ");
  name = start == std::string::npos ? std::string() : name.substr(start);
  return name.empty() ? "untitled" : name;
}

bool name_needs_rename(std::string_view final_name, uint16_t encoding) {
  return character_count(final_name, encoding) < 3 || contains_ignoring_case(final_name, "untitled");
}

CatalogingJob::CatalogingJob(CatalogRows& rows, const ItemRef* catalogs_folder, EventLoop& loop,
                             const ItemRef* item, const StoredName& display_name, bool eject,
                             JobObserver& observer)
    : rows_(rows),
      catalogs_folder_(catalogs_folder),
      loop_(loop),
      item_(duplicate_ref(item)),
      display_name_(display_name),
      observer_(observer) {
  name_ = {catalog_name_for(display_name.text, display_name.encoding), display_name.encoding};
  if (eject) eject_ref_ = duplicate_ref(item);
  volume_root_ = item_ && volume_at(item_->path).has_value();
  catalog_.reset(create_catalog(catalog_layout::kKeepTypeTexts | catalog_layout::kKeepComments));
}

CatalogingJob::~CatalogingJob() {
  if (retry_) loop_.dispose_timer(retry_);
}

void CatalogingJob::begin() {
  // The name is taken or free as the folder is now, not as it was listed.
  if (window_rules_) observer_.folder_changed();
  if (rows_.find_by_name(name_.text, name_.encoding)) {
    waiting_for_answer_ = true;
    observer_.ask_clash(name_.text);
    return;
  }
  start_scan();
}

void CatalogingJob::answer_clash(ClashAnswer answer) {
  if (!waiting_for_answer_ || done_) return;
  waiting_for_answer_ = false;
  asked_ = true;
  switch (answer) {
    case ClashAnswer::kCancel:
      cancel();
      return;
    case ClashAnswer::kRename:
      rename_when_done_ = true;
      break;
    case ClashAnswer::kReplace:
      // The old catalog stays, listed and searchable, until the new one has
      // been written completely; then its file is replaced in one step.
      if (CatalogRow* old = rows_.find_by_name(name_.text, name_.encoding)) replacing_ = old->number;
      break;
  }
  // Asked again once the scan was complete: the catalog is stored now.
  if (scanned_) store();
  else start_scan();
}

void CatalogingJob::start_scan() {
  try {
    scan_start(catalog_.get(), item_.get(), progress_callback, this);
  } catch (const SError& e) {
    fail(e);
    return;
  }
  last_update_ms_ = loop_.backend().now_ms();
  observer_.started(display_name_.text);
}

bool CatalogingJob::progress_callback(void* data) {
  static_cast<CatalogingJob*>(data)->step();
  return true;
}

void CatalogingJob::step() {
  if (done_) return;
  bool going_on;
  try {
    going_on = scan_step(catalog_.get());
  } catch (...) {
    fail(current_exception_as_error());
    return;
  }
  if (!going_on) {
    complete();
    return;
  }
  ScanProgress progress;
  bool entered = scan_progress(catalog_.get(), &progress);
  if (entered || progress.items_found != last_items_) {
    uint64_t now = loop_.backend().now_ms();
    if (now - last_update_ms_ > 500) {
      last_update_ms_ = now;
      last_items_ = progress.items_found;
      observer_.progress(progress);
    }
  }
}

void CatalogingJob::complete() {
  // A disk taken out during the scan leaves a tree with holes in it: none
  // of it is kept, and the catalog it would have replaced stays.
  if (volume_root_ && !volume_at(item_->path)) {
    SError removed;
    removed.code = err::kNoSuchItemFs;
    removed.subject = name_to_file_system(display_name_.text, display_name_.encoding);
    fail(removed);
    return;
  }
  skips_ = catalog_->skips;
  scanned_ = true;
  store();
}

bool CatalogingJob::ask_if_taken() {
  observer_.folder_changed();
  if (!rows_.find_by_name(name_.text, name_.encoding)) return false;
  waiting_for_answer_ = true;
  observer_.ask_clash(name_.text);
  return true;
}

void CatalogingJob::retry_store(void* data, Timer*) { static_cast<CatalogingJob*>(data)->store(); }

void CatalogingJob::store() {
  if (done_ || waiting_for_answer_) return;
  CatalogRow* row = nullptr;
  try {
    // A name another program took while the scan ran is asked about, as a
    // name taken at the start is.
    if (window_rules_ && !asked_ && !replacing_ && ask_if_taken()) return;
    uint32_t length = 0;
    const uint8_t* image = catalog_image(catalog_.get(), &length);
    // A row being replaced may have been deleted meanwhile: then the new
    // catalog is simply written.
    CatalogRow* old = replacing_ ? rows_.find_by_number(replacing_) : nullptr;
    CatalogWrite write;
    write.on_clash = old                        ? NameClash::kReplace
                     : rename_when_done_          ? NameClash::kNumber
                     : window_rules_ && !asked_   ? NameClash::kFail
                                                  : unasked_clash_;
    if (old) write.expected = old->file;
    write.wait_for_lock = !window_rules_;
    switch (write_catalog_file(catalogs_folder_, old ? std::string_view(old->name) : name_.text,
                               old ? old->name_encoding : name_.encoding, image, length, write)) {
      case FileAction::kBusy:
        observer_.waiting_for_folder(lock_holder_description(checked_ref(catalogs_folder_).path));
        if (!retry_) retry_ = loop_.create_timer(retry_store, this, kFolderLockRetryMs, false);
        else loop_.restart_timer(retry_, kFolderLockRetryMs, false);
        return;
      case FileAction::kChanged:
        // The catalog the user agreed to replace is not the one in the
        // folder now: the rows follow the folder, and the user is asked
        // again if the name is still taken.
        replacing_ = 0;
        asked_ = false;
        if (!ask_if_taken()) store();
        return;
      case FileAction::kDone:
        break;
    }
    if (old) rows_.remove(replacing_);
    row = &rows_.add_row(write.written.text, write.written.encoding, std::move(catalog_), write.identity);
  } catch (const SError& e) {
    // A name taken at the last moment, with nobody asked: asked now.
    if (window_rules_ && e.code == err::kAlreadyExists && !asked_ && !replacing_ && !rename_when_done_) {
      if (ask_if_taken()) return;
      // Taken by a file that is no catalog row (a damaged catalog file):
      // the new catalog is numbered, as it always was.
      asked_ = true;
      store();
      return;
    }
    fail(e);
    return;
  } catch (...) {
    fail(current_exception_as_error());
    return;
  }
  // A disk that will not eject is left where it is.
  if (eject_ref_) eject_volume_of_path_later(eject_ref_->path);
  done_ = true;
  observer_.finished(row, nullptr);
  if (rename_when_done_ || name_needs_rename(row->name, row->name_encoding)) observer_.ask_rename(*row);
}

void CatalogingJob::eject_after_end() {
  // Only a disk still in its drive: a removed one has nothing to eject.
  if (eject_ref_ && eject_however_it_ends_ && volume_at(eject_ref_->path))
    eject_volume_of_path_later(eject_ref_->path);
}

void CatalogingJob::fail(const SError& error) {
  catalog_.reset();
  done_ = true;
  eject_after_end();
  observer_.finished(nullptr, &error);
  ReportError(error);
}

void CatalogingJob::cancel() {
  if (done_) return;
  catalog_.reset();
  done_ = true;
  eject_after_end();
  observer_.finished(nullptr, nullptr);
}

}  // namespace vh
