// A cataloging job: one volume or folder being catalogued, from the name
// clash question to the catalog row. The Cataloging window, the "Replace?"
// alert and the Rename Item dialog reach the job through the small
// interfaces below; the command-line companion implements them on the
// terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/catalog.h"
#include "engine/catalog_file.h"
#include "engine/catalog_rows.h"
#include "engine/catalog_scan.h"
#include "services/error.h"
#include "services/names.h"

namespace vh {

class EventLoop;
struct Timer;

// The catalog name of a volume or folder: its display name cut to 63
// characters, the first ":" turned into a space, trailing spaces and periods
// removed. Characters no file name may hold become spaces too, and leading
// periods and spaces go, so the catalog file can always be written; a name
// left empty becomes "untitled". A name of raw bytes (encoding 1, UTF-8) is
// cut on a character boundary.
std::string catalog_name_for(std::string_view display_name, uint16_t encoding = kEncodingCp1252);

// Whether a finished catalog's name looks generic enough to ask for a
// better one: 2 characters or fewer (characters, not bytes, for a UTF-8
// name), or "untitled" in any letter case.
bool name_needs_rename(std::string_view final_name, uint16_t encoding = kEncodingCp1252);

enum class ClashAnswer { kCancel, kRename, kReplace };

// What the job tells the user, and asks.
class JobObserver {
 public:
  virtual ~JobObserver() = default;
  // The scan has started (the Cataloging window is shown).
  virtual void started(const std::string& /*display_name*/) {}
  // At most every 500 ms, when the scan entered another folder or found
  // more items (so progress moves inside one huge folder too).
  virtual void progress(const ScanProgress& /*progress*/) {}
  // A row with the same name exists: answer with `answer_clash`, now or later.
  virtual void ask_clash(const std::string& /*catalog_name*/) {}
  // The job is over (the Cataloging window closes): `row` is the new row, or
  // null when the job was cancelled or failed.
  virtual void finished(CatalogRow* /*row*/, const SError* /*error*/) {}
  // The new row's name should be changed (the Rename Item dialog).
  virtual void ask_rename(CatalogRow& /*row*/) {}
  // The catalog is complete but the catalogs folder is locked by another
  // program (`holder` says which, when that can be known, else is empty):
  // the job tries again shortly, until it is free or the job is cancelled.
  virtual void waiting_for_folder(const std::string& /*holder*/) {}
  // The catalogs folder holds other catalogs than the rows show (a name
  // taken, or the catalog to replace replaced, by another program): bring
  // the rows in step with the folder before the job decides again.
  virtual void folder_changed() {}
};

class CatalogingJob {
 public:
  // Prepares the job. `eject` asks for the volume to be ejected when the
  // catalog is stored. Call begin() to start.
  CatalogingJob(CatalogRows& rows, const ItemRef* catalogs_folder, EventLoop& loop, const ItemRef* item,
                const StoredName& display_name, bool eject, JobObserver& observer);
  ~CatalogingJob();

  // Starts the scan, or asks the clash question first.
  void begin();
  void answer_clash(ClashAnswer answer);
  // Cancels: the partial catalog is dropped and no file is written. A
  // catalog being replaced stays as it was.
  void cancel();
  // What a name taken when the file is written does, when the user was not
  // asked (the name was free at the start): numbered by default; the
  // command line fails instead, so two runs never silently make "Name2".
  void set_unasked_clash(NameClash clash) { unasked_clash_ = clash; }
  // The window's jobs: a held catalogs folder lock is waited for in turns
  // of the loop, not by blocking, and a name another program took while
  // the scan ran asks "Replace?" instead of being numbered silently.
  void set_window_rules(bool on) { window_rules_ = on; }
  // Catalogues under this name instead of one made from the display name
  // (re-cataloguing a disk into its existing catalog). Call before begin().
  void set_catalog_name(const StoredName& name) { name_ = name; }
  // With an eject asked for, ejects the disk also when the job fails or is
  // cancelled (Batch Add: the next disk can go in), not only when the
  // catalog is stored.
  void set_eject_however_it_ends(bool on) { eject_however_it_ends_ = on; }
  // The folders recorded without their contents (valid once done).
  const ScanSkips& skips() const { return skips_; }

  bool done() const { return done_; }
  const std::string& catalog_name() const { return name_.text; }
  Catalog* catalog() const { return catalog_.get(); }

 private:
  static bool progress_callback(void* data);
  void step();
  void start_scan();
  void complete();
  // Writes the finished catalog and adds its row; asks again, or waits,
  // when the folder is not as the job found it.
  void store();
  static void retry_store(void* data, Timer* timer);
  // With the rows brought in step with the folder: when the name is taken,
  // asks "Replace?" and answers true.
  bool ask_if_taken();
  void fail(const SError& error);
  // Ejects the disk of a job that failed or was cancelled, when asked to.
  void eject_after_end();

  CatalogRows& rows_;
  const ItemRef* catalogs_folder_;
  EventLoop& loop_;
  RefPtr item_;
  RefPtr eject_ref_;
  StoredName display_name_;
  StoredName name_;
  JobObserver& observer_;
  CatalogPtr catalog_;
  bool rename_when_done_ = false;
  uint16_t replacing_ = 0;  // the row whose catalog the new one replaces
  NameClash unasked_clash_ = NameClash::kNumber;
  ScanSkips skips_;
  uint32_t last_items_ = 0;
  bool waiting_for_answer_ = false;
  bool done_ = false;
  bool scanned_ = false;  // the catalog is complete and waits to be stored
  bool window_rules_ = false;
  bool asked_ = false;    // the user answered "Replace?" for this job
  Timer* retry_ = nullptr;
  bool eject_however_it_ends_ = false;
  bool volume_root_ = false;  // the item is a mounted volume, which must stay mounted
  uint64_t last_update_ms_ = 0;
};

}  // namespace vh
