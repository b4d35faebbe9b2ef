// The command table: each command's number, title, shortcut, rule and
// handler. Defined as a friend of the application: the handlers reach its
// windows and operations.
#include <algorithm>
#include <array>

#include "app/application.h"
#include "app/commands.h"
#include "services/launcher.h"
#include "windows/about_box.h"
#include "windows/browser_window.h"
#include "windows/cataloging_window.h"
#include "windows/catalogs_window.h"
#include "windows/find_window.h"
#include "windows/results_window.h"

namespace vh {

// The table is built once, as a static constexpr array. Its handlers are lambdas without captures,
// so they turn into plain function pointers. The static_assert at the end keeps it in ascending
// number order, which find_command's binary search needs. The returned span points at the static
// array, so it stays valid for the whole run.
std::span<const CommandEntry> command_table() {
  using App = Application;
  using Rule = CommandEntry::Rule;
  using Handler = CommandEntry::Handler;

  // [SECTION] The rules
  // A command of the Catalogs list carries the row's index; a stale index
  // (or none, below the rows) does nothing.
  static constexpr Rule on_catalog_row = [](const App& a, const Window*, const Notice& n) {
    // n.value goes to row_at unchanged. The check for catalogs_ makes the rule false, rather than
    // faulting, while there is no Catalogs window.
    return a.catalogs_ && a.catalogs_->row_at(n.value) != nullptr;
  };
  // A command on a browser's row: the browser that sent it shows the row.
  static constexpr Rule on_browser_row = [](const App& a, const Window* w, const Notice& n) {
    // browser_of maps the sending window to its browser. A command sent from any other window gets
    // null here, so the rule fails.
    const BrowserWindow* b = a.browser_of(w);
    return b && b->entry_at(n.value) != nullptr;
  };
  // A command on a row of the search results.
  static constexpr Rule on_result_row = [](const App& a, const Window*, const Notice& n) {
    // The cast undoes the one in command_menu_item: a row of -1 arrives there as 4294967295 and is
    // -1 again here.
    return a.results_ && a.results_->entry_at(static_cast<int32_t>(n.value)) != nullptr;
  };
  // There is no null check here. Every handler that uses this carries on_catalog_row as its rule,
  // and a handler runs only while its rule holds, so the row exists when this is called.
  static constexpr auto row_number = [](const App& a, const Notice& n) { return a.catalogs_->row_at(n.value)->number; };

  // [SECTION] Handlers shared by several commands
  static constexpr Handler browser = [](App& a, Window* w, const Notice& n) { a.browser_command(w, n); };
  // All four result commands share this handler; results_command tells them apart by n.command.
  static constexpr Handler result = [](App& a, Window*, const Notice& n) { a.results_command(n.command, n.value); };
  // Any number other than Cancel or Rename becomes Replace. The answer fits only because this
  // handler is given just to the three clash entries.
  static constexpr Handler clash = [](App& a, Window* w, const Notice& n) {
    // job_of finds the cataloging job that owns the window. When there is none, the answer is
    // dropped.
    if (CatalogingWindow* job = a.job_of(w))
      job->answer_clash(n.command == command::kClashCancel   ? ClashAnswer::kCancel
                        : n.command == command::kClashRename ? ClashAnswer::kRename
                                                             : ClashAnswer::kReplace);
  };

  // [SECTION] The table, sorted by number (find_command bisects)
  static constexpr std::array kTable{
      // The Settings window.
      CommandEntry{.number = command::kSettings,
                   .title = "Settings",
                   .handler = [](App& a, Window*, const Notice&) { a.open_settings_window(); }},
      CommandEntry{.number = command::kSettingsSave,
                   .handler = [](App& a, Window*, const Notice&) { a.save_settings_window(); }},
      CommandEntry{.number = command::kSettingsCancel,
                   .handler = [](App& a, Window*, const Notice&) { a.cancel_settings_window(); }},
      CommandEntry{.number = command::kSettingsAppearance,
                   .handler = [](App& a, Window*, const Notice& n) { a.settings_appearance_chosen(n.value); }},
      // The Find window.
      CommandEntry{.number = command::kFindEveryCatalog,
                   .title = "Find...",
                   .key = 'f',
                   .handler = [](App& a, Window*, const Notice&) { a.find_->show_for_every_catalog(); }},
      // Below the rows (or on a row gone meanwhile) there is no catalog to
      // limit the search to.
      CommandEntry{.number = command::kFindInCatalog,
                   .title = "Find...",
                   .handler =
                       [](App& a, Window*, const Notice& n) {
                         // row_at is asked again at the moment of the command, so a row removed
                         // since the menu opened falls back to searching every catalog.
                         if (CatalogRow* row = a.catalogs_->row_at(n.value))
                           a.find_->show_for_catalog(row->number, row->name, row->name_encoding);
                         else
                           a.find_->show_for_every_catalog();
                       }},
      CommandEntry{.number = command::kFindHide, .handler = [](App& a, Window*, const Notice&) { a.find_->hide(); }},
      CommandEntry{.number = command::kFindRun, .handler = [](App& a, Window*, const Notice&) { a.run_find(); }},
      CommandEntry{.number = command::kFindMoreOrLess,
                   .handler = [](App& a, Window*, const Notice&) { a.find_->switch_panels(); }},
      // Cataloguing and the Catalogs window.
      CommandEntry{.number = command::kCatalogingCancel,
                   .handler =
                       [](App& a, Window* w, const Notice&) {
                         // A notice from a window that belongs to no cataloging job does nothing.
                         if (CatalogingWindow* job = a.job_of(w)) job->cancel();
                       }},
      CommandEntry{.number = command::kChooseDone,
                   .handler = [](App& a, Window* w, const Notice& n) { a.choose_dialog_done(w, n.value); }},
      CommandEntry{.number = command::kAdd,
                   .title = "Add...",
                   .key = 'k',
                   .handler = [](App& a, Window*, const Notice&) { a.open_choose_dialog(); }},
      CommandEntry{.number = command::kBatchAdd,
                   .title = "Batch Add...",
                   .key = 'b',
                   .handler = [](App& a, Window*, const Notice&) { a.start_batch_add(); }},
      CommandEntry{.number = command::kBatchAddDone,
                   .handler = [](App& a, Window*, const Notice&) { a.stop_batch_add(); }},
      CommandEntry{.number = command::kBatchAddPoll,
                   .handler = [](App& a, Window*, const Notice&) { a.batch_add_tick(); }},
      CommandEntry{.number = command::kRename,
                   .title = "Rename Item...",
                   .enabled = on_catalog_row,
                   .handler = [](App& a, Window*, const Notice& n) { a.open_rename_dialog(row_number(a, n)); }},
      CommandEntry{.number = command::kRenameConfirm,
                   .handler = [](App& a, Window* w, const Notice&) { a.rename_confirmed(w); }},
      CommandEntry{.number = command::kRenameCancel,
                   .handler =
                       [](App& a, Window* w, const Notice&) { a.close_rename_dialog(a.catalog_of_rename_dialog(w)); }},
      CommandEntry{.number = command::kDelete,
                   .title = "Delete Item",
                   .enabled = on_catalog_row,
                   .handler = [](App& a, Window*, const Notice& n) { a.ask_delete(row_number(a, n)); }},
      CommandEntry{.number = command::kDeleteConfirm,
                   .handler = [](App& a, Window* w, const Notice&) { a.delete_confirmed(a.catalog_of_delete_alert(w)); }},
      CommandEntry{.number = command::kDeleteCancel,
                   .handler =
                       [](App& a, Window* w, const Notice&) { a.close_delete_alert(a.catalog_of_delete_alert(w)); }},
      CommandEntry{.number = command::kOpenCatalog,
                   .enabled = on_catalog_row,
                   .handler = [](App& a, Window*, const Notice& n) { a.open_browser(row_number(a, n)); }},
      CommandEntry{.number = command::kExportCatalog,
                   .title = "Export To Text File...",
                   .enabled = on_catalog_row,
                   .handler = [](App& a, Window*, const Notice& n) { a.open_catalog_export_dialog(row_number(a, n)); }},
      CommandEntry{.number = command::kExportCatalogSave,
                   .handler = [](App& a, Window* w, const Notice& n) { a.catalog_export_done(w, n.value); }},
      // The browser.
      CommandEntry{.number = command::kBrowserOpenEntry, .handler = browser},
      CommandEntry{.number = command::kBrowserBack, .handler = browser},
      CommandEntry{.number = command::kBrowserPath, .handler = browser},
      CommandEntry{.number = command::kBrowserClose, .handler = browser},
      CommandEntry{.number = command::kBrowserGetInfo, .title = "Get Info", .enabled = on_browser_row, .handler = browser},
      CommandEntry{
          .number = command::kBrowserShowReal, .title = "Show Real File", .enabled = on_browser_row, .handler = browser},
      CommandEntry{
          .number = command::kBrowserOpenReal, .title = "Open Real File", .enabled = on_browser_row, .handler = browser},
      CommandEntry{.number = command::kBrowserTree, .handler = browser},
      CommandEntry{.number = command::kBrowserSaveFrame, .title = "Save Window Location/Size", .handler = browser},
      // The search results.
      CommandEntry{.number = command::kResultsChoose,
                   .handler = [](App& a, Window*, const Notice&) { a.results_->show_selected_path(); }},
      CommandEntry{.number = command::kResultsGetInfo, .title = "Get Info", .enabled = on_result_row, .handler = result},
      CommandEntry{
          .number = command::kResultsShowInCatalog, .title = "Show In Catalog", .enabled = on_result_row, .handler = result},
      CommandEntry{
          .number = command::kResultsShowReal, .title = "Show Real File", .enabled = on_result_row, .handler = result},
      CommandEntry{
          .number = command::kResultsOpenReal, .title = "Open Real File", .enabled = on_result_row, .handler = result},
      CommandEntry{.number = command::kExportList,
                   .title = "Export To Text File...",
                   .handler = [](App& a, Window*, const Notice&) { a.open_results_export_dialog(); }},
      CommandEntry{.number = command::kExportListSave,
                   .handler = [](App& a, Window* w, const Notice& n) { a.results_export_done(w, n.value); }},
      // The name-clash question.
      CommandEntry{.number = command::kClashCancel, .handler = clash},
      CommandEntry{.number = command::kClashRename, .handler = clash},
      CommandEntry{.number = command::kClashReplace, .handler = clash},
      // About, quitting, the catalog-load error window, hiding the results.
      CommandEntry{.number = command::kAbout,
                   .title = "About",
                   .handler = [](App& a, Window*, const Notice&) { a.open_about(); }},
      CommandEntry{.number = command::kAboutOk, .handler = [](App& a, Window*, const Notice&) { a.close_about(); }},
      CommandEntry{.number = command::kAboutWebsite,
                   .handler =
                       [](App& a, Window*, const Notice&) {
                         // The About box is closed first, so it is gone before the shell opens the
                         // address.
                         a.close_about();
                         open_address_in_shell(kWebsite);
                       }},
      CommandEntry{.number = command::kQuit,
                   .title = "Exit Vellumhoard",
                   .key = 'q',
                   .handler = [](App& a, Window*, const Notice&) { a.quit(); }},
      CommandEntry{.number = command::kLoadErrorOk,
                   .handler =
                       [](App& a, Window* w, const Notice&) {
                         // Only windows the application holds in load_errors_ are destroyed. A
                         // window that is unknown, or one already closed by an earlier OK, returns
                         // at the next line.
                         auto it = std::find(a.load_errors_.begin(), a.load_errors_.end(), w);
                         if (it == a.load_errors_.end()) return;
                         // The pointer is erased from the list before the window is destroyed, so
                         // load_errors_ never holds a destroyed window.
                         a.load_errors_.erase(it);
                         a.layer_.destroy_window(w);
                       }},
      CommandEntry{.number = command::kResultsHide,
                   .handler = [](App& a, Window*, const Notice&) { a.results_->hide(); }},
  };
  // is_sorted lets equal neighbours pass this check, so two entries with the same number still
  // build; find_command then finds only the first of them.
  static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                               [](const CommandEntry& x, const CommandEntry& y) { return x.number < y.number; }));
  return kTable;
}

}  // namespace vh
