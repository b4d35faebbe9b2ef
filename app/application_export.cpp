// Exporting to a text file: the save dialogs of a catalog's export and of
// the search results' export, and the exports they start, which run a
// slice at a time from the event loop.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/application.h"
#include "app/commands.h"
#include "framework/dialogs/file_dialog.h"
#include "windows/export_window.h"
#include "windows/results_window.h"

namespace vh {

namespace {
constexpr const char* kTextType = "text/plain";
constexpr uint32_t kDialogConfirmed = 1;
// A pipe nobody reads from is refused at once: waiting for a reader would
// stop every window.
constexpr bool kNoWaitingForReader = false;
// Read, write, deny-write, and keep an existing file: the export replaces
// it in one step once its text is complete, so the dialog must not empty it
// first (a failed export, or one refused, leaves the file as it was).
constexpr uint32_t kSaveFlags = open_flags::kRead | open_flags::kWrite | open_flags::kDenyWrite |
                                open_flags::kOpenExisting;

// The chosen file's path, or empty when the user cancelled.
std::string chosen_path(FileDialog* dialog, uint32_t value) {
  if (value != kDialogConfirmed) return {};
  RefPtr item(dialog_result(dialog, nullptr, nullptr));
  return item ? item->path : std::string();
}
// The save dialog has made the file it names. An export that could not
// be done takes back the empty file the dialog made for it (the user's
// folder keeps no empty file of a failed export), and any empty file in
// the catalogs folder (it would be taken for a damaged catalog at the next
// start).
void discard_unwritten_file(const std::string& path, bool made_new, const std::string& catalogs) {
  namespace fs = std::filesystem;
  std::error_code e;
  bool in_catalogs = !catalogs.empty() && fs::equivalent(fs::path(path).parent_path(), catalogs, e);
  if (!made_new && !in_catalogs) return;
  if (fs::is_regular_file(path, e) && fs::file_size(path, e) == 0 && !e) fs::remove(path, e);
}

}  // namespace

FileDialog* Application::catalog_export_dialog(uint16_t catalog) const {
  auto it = export_dialogs_.find(catalog);
  return it != export_dialogs_.end() ? it->second : nullptr;
}

void Application::open_catalog_export_dialog(uint16_t catalog) {
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) return;
  if (FileDialog* open = catalog_export_dialog(catalog)) {
    bring_dialog_to_front(open);
    return;
  }
  export_names_[catalog] = {row->name, row->name_encoding};
  export_dialogs_[catalog] = save_file_dialog(layer_, nullptr, nullptr, command::kExportCatalogSave,
                                              row->name + ".txt", row->name_encoding, {}, kTextType, kSaveFlags);
  // The row's entry among the windows rows hold: whatever removes the row
  // (deleting it, replacing its catalog, from here or from outside) closes
  // the dialog with the row's other windows.
  row_windows_[catalog];
  if (trace) trace("export dialog " + row->name);
}

void Application::open_results_export_dialog() {
  if (results_->results().empty()) {
    layer_.platform().beep();
    return;
  }
  if (results_export_dialog_) {
    bring_dialog_to_front(results_export_dialog_);
    return;
  }
  results_export_dialog_ =
      save_file_dialog(layer_, nullptr, nullptr, command::kExportListSave, {}, 0, {}, kTextType, kSaveFlags);
  if (trace) trace("export dialog results");
}

void Application::catalog_export_done(Window* dialog_window, uint32_t value) {
  FileDialog* dialog = dialog_of_window(dialog_window);
  auto it = std::find_if(export_dialogs_.begin(), export_dialogs_.end(),
                         [&](const auto& entry) { return dialog && entry.second == dialog; });
  if (it == export_dialogs_.end()) return;
  uint16_t catalog = it->first;
  export_dialogs_.erase(it);
  StoredName asked = export_names_[catalog];
  export_names_.erase(catalog);
  std::string path = chosen_path(dialog, value);
  const bool made_new = !path.empty() && dialog_made_new_file(dialog);
  dispose_dialog(dialog);
  if (path.empty()) return;
  // The catalog as it is now: one another program replaced or rewrote
  // since the dialog opened is exported as it is now, never its old image.
  sync_with_catalogs_folder();
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) row = rows_.find_by_name(asked.text, asked.encoding);
  if (!row) {
    discard_unwritten_file(path, made_new, protected_folder());
    SError gone;
    gone.code = err::kNoSuchItemFs;
    gone.subject = catalog_file_subject(asked.text, asked.encoding);
    ReportError(gone);
    return;
  }
  catalog = row->number;
  // The completion comes from inside the dialog's own command: a file that
  // cannot be written is reported here, not thrown back into the dialog.
  std::unique_ptr<ExportJob> job;
  try {
    job = std::make_unique<ExportJob>(rows_, catalog, path, protected_folder(), kNoWaitingForReader);
  } catch (...) {
    discard_unwritten_file(path, made_new, protected_folder());
    ReportError(current_exception_as_error());
    return;
  }
  start_export(std::move(job), row->name, made_new);
}

void Application::results_export_done(Window* dialog_window, uint32_t value) {
  FileDialog* dialog = dialog_of_window(dialog_window);
  if (!dialog || dialog != results_export_dialog_) return;
  results_export_dialog_ = nullptr;
  std::string path = chosen_path(dialog, value);
  const bool made_new = !path.empty() && dialog_made_new_file(dialog);
  dispose_dialog(dialog);
  if (path.empty()) return;
  // Results of a catalog another program replaced or rewrote are left out
  // (their items are not those of the catalog now), never read from its old
  // image.
  sync_with_catalogs_folder();
  // The results as listed now; a later search does not change what this
  // export writes.
  // The completion comes from inside the dialog's own command: a file that
  // cannot be written is reported here, not thrown back into the dialog.
  std::unique_ptr<ExportJob> job;
  try {
    job = std::make_unique<ExportJob>(rows_, results_->export_items(), path, protected_folder(),
                                      kNoWaitingForReader);
  } catch (...) {
    discard_unwritten_file(path, made_new, protected_folder());
    ReportError(current_exception_as_error());
    return;
  }
  start_export(std::move(job), "results", made_new);
}

std::string Application::protected_folder() const {
  const ItemRef* folder = catalogs_folder();
  return folder ? folder->path : std::string();
}

void Application::start_export(std::unique_ptr<ExportJob> job, const std::string& what, bool made_new) {
  // Before the file gets its name: a catalog another program rewrote while
  // it was read fails the export instead of publishing what was read.
  job->before_finish = [this] { sync_with_catalogs_folder(); };
  if (trace) trace("exporting " + what + " " + std::to_string(job->total()));
  exports_.push_back(std::make_unique<ExportRunner>(
      layer_, std::move(job), [this, made_new](ExportRunner& runner, const std::optional<SError>& error) {
        if (trace && !error)
          trace("exported " + std::to_string(runner.job().lines()) + " lines to " + runner.job().target());
        // The runner is still on the stack: it goes on a later turn.
        ExportRunner* done = &runner;
        layer_.loop().post_task([this, done] {
          std::erase_if(exports_, [done](const auto& r) { return r.get() == done; });
        });
        if (error) {
          discard_unwritten_file(runner.job().target(), made_new, protected_folder());
          ReportError(*error);
        }
      }));
}

void Application::close_catalog_export_dialog(uint16_t catalog) {
  auto it = export_dialogs_.find(catalog);
  if (it == export_dialogs_.end()) return;
  FileDialog* dialog = it->second;
  export_dialogs_.erase(it);
  export_names_.erase(catalog);
  dispose_dialog(dialog);
  if (trace) trace("export dialog closed");
}

void Application::close_export_dialogs() {
  for (auto& [catalog, dialog] : export_dialogs_) dispose_dialog(dialog);
  export_dialogs_.clear();
  export_names_.clear();
  dispose_dialog(results_export_dialog_);
  results_export_dialog_ = nullptr;
}

}  // namespace vh
