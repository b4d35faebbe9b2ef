// The Cataloging window and the job it owns: one volume or folder being
// catalogued, from the "Replace?" question to the new row. The window shows
// what is being catalogued, the folder the scan is in and the items found
// so far; "Cancel" (1001) stops the scan at once and writes nothing. At the
// end, folders the scan could not enter are counted in an alert.
//
// The application owns the window objects; `finished` tells it the job is
// over (the window is gone by then), after which the object may be dropped
// on a later turn of the loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/cataloging_job.h"
#include "framework/windows/alert.h"
#include "framework/windows/window.h"

namespace vh {

class Label;

namespace cataloging_window {
inline constexpr int32_t kWidth = 390, kHeight = 120;
}  // namespace cataloging_window

class CatalogingWindow : public JobObserver {
 public:
  struct Hooks {
    // The job is over: the new row, or null when it was cancelled or failed.
    std::function<void(CatalogingWindow& window, CatalogRow* row)> finished;
    // The new row's name looks generic, or the user asked to rename it.
    std::function<void(CatalogRow& row)> ask_rename;
    // A command of the window or of its "Replace?" alert, for the
    // application's command handler.
    std::function<void(Window* window, uint32_t command)> command;
    // The rows should follow the catalogs folder as it is now.
    std::function<void()> folder_changed;
  };

  CatalogingWindow(WindowLayer& layer, CatalogRows& rows, const ItemRef* catalogs_folder, const ItemRef* item,
                   const StoredName& display_name, bool eject, Hooks hooks);
  ~CatalogingWindow() override;
  CatalogingWindow(const CatalogingWindow&) = delete;
  CatalogingWindow& operator=(const CatalogingWindow&) = delete;

  // Starts the scan, or asks "Replace?" first.
  void begin() { job_.begin(); }
  // "Cancel": the window closes, the partial catalog is dropped.
  void cancel() { job_.cancel(); }
  // The answer to "Replace?" (the alert is closed first).
  void answer_clash(ClashAnswer answer);

  CatalogingJob& job() { return job_; }
  Window* window() const { return window_; }
  Alert* clash_alert() const { return clash_alert_; }
  bool over() const { return over_; }
  // The texts shown now: the folder and the items found.
  std::string folder_text() const;
  std::string items_text() const;

  // JobObserver.
  void started(const std::string& display_name) override;
  void progress(const ScanProgress& progress) override;
  void ask_clash(const std::string& catalog_name) override;
  void finished(CatalogRow* row, const SError* error) override;
  void ask_rename(CatalogRow& row) override;
  void waiting_for_folder(const std::string& holder) override;
  void folder_changed() override;

 private:
  void close_clash_alert();

  WindowLayer& layer_;
  Hooks hooks_;
  StoredName display_name_;
  Window* window_ = nullptr;
  Label* folder_ = nullptr;
  Label* items_ = nullptr;
  Alert* clash_alert_ = nullptr;
  bool over_ = false;
  CatalogingJob job_;
};

// The text of the alert that counts the folders a scan left out, quoting the
// catalog's name as itself, or empty when it left none out.
MessageText skipped_folders_text(const std::string& catalog_name, uint16_t encoding, const ScanSkips& skips);

}  // namespace vh
