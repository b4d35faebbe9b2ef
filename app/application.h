// The application object: lives for the whole run and holds the data
// folder, the catalog rows, the main windows, the start-up loading pass,
// the cataloguing jobs, the settings values and the appearance selection.
//
// Start-up (start): the quit hook, the extra view classes, the appearance,
// the Catalogs window with its drop handler, the Find window, the loading
// pass over the catalogs folder (it runs from the event loop, behind the
// windows), the settings file, the shortcuts and the command handler; then
// the Catalogs window is shown with the Find window in front. Quitting
// asks first while a catalog or an export is being written, then saves the
// settings file and stops the loop; windows are not closed one by one.
//
// Every command number reaches handle_command (application_commands.cpp),
// which routes it by the command table (commands.h); the windows' menus take
// their items from the table too, through the source set here.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/catalog_file.h"
#include "engine/catalog_rows.h"
#include "engine/export_job.h"
#include "engine/settings_file.h"
#include "framework/windows/alert.h"
#include "framework/loop/background_task.h"
#include "framework/windows/window.h"
#include "services/appearance.h"
#include "services/volumes.h"
#include "windows/browser_window.h"
#include "windows/rename_dialog.h"

namespace vh {

class BatchAddWindow;
class CatalogingWindow;
class CatalogsWindow;
class SettingsWindow;
class DroppedData;
class FileDialog;
class FindWindow;
class ExportRunner;
class ResultsWindow;
struct CommandEntry;

// A folder or volume to catalogue, as the choose dialog or a drop gives it.
struct ChosenItem {
  std::string path;
};

class Application {
 public:
  // `data_folder` holds "Catalogs", "Appearances" and "Vellumhoard.stg".
  Application(WindowLayer& layer, std::string data_folder);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up up to the event loop (which the caller runs). Errors raised
  // here are fatal: the caller shows the fatal error alert.
  void start();
  // The command handler: true when the number is a command of the table.
  bool handle_command(Window* window, const Notice& notice);
  // Saves the settings file and stops the event loop.
  void quit();
  bool quitting() const { return quitting_; }
  // A line for each change a test driving the real program must see (the
  // rows, where to click, the column widths, jobs); none when unset.
  std::function<void(const std::string& line)> trace;

  // [SECTION] Settings (application_settings.cpp)
  // Reads the settings file and applies what it holds; a damaged or foreign
  // file is reported and the defaults stay.
  void load_settings();
  // Collects the settings and writes the file; raises on failure.
  void save_settings();
  SettingsValues collect_settings() const;
  void apply_settings(const SettingsValues& values);

  // [SECTION] The add flow
  // Catalogues each item in turn (a drop, or the choose dialog's answer).
  void add_items(const std::vector<ChosenItem>& items);
  void add_dropped(const DroppedData& data);
  // Starts cataloguing one volume or folder.
  CatalogingWindow* start_cataloging(const std::string& path, bool eject = false);

  // [SECTION] Row operations
  void open_rename_dialog(uint16_t catalog);
  void ask_delete(uint16_t catalog);

  // [SECTION] Browsers, item info and the real item (application_browsers.cpp)
  // Opens the catalog's browser, or brings the one already open to the
  // front; with an item, the browser moves to the item's folder and selects
  // it (the item's index in the catalog).
  void open_browser(uint16_t catalog, std::optional<uint32_t> item = std::nullopt);
  // Opens the Get Info window of an item of a catalog.
  void open_item_info(uint16_t catalog, uint32_t item);
  // Shows the item in the desktop's file manager, or opens it with its
  // application ("Show Real File", "Open Real File"), when its disk is there.
  // The mounted volumes are read by a background task: the item is handed
  // over (or its missing disk named) on a later turn.
  void locate_real_item(uint16_t catalog, uint32_t item, bool open);
  // Real items whose volumes are still being read.
  size_t real_items_being_located() const { return real_item_tasks_.size(); }
  // The catalog's browser, or null.
  BrowserWindow* browser(uint16_t catalog) const;
  // The Get Info windows open now.
  const std::vector<Window*>& item_info_windows() const { return info_windows_; }

  // [SECTION] Finding and the search results (application_find.cpp)
  // Runs the search the Find window describes and shows what it found in
  // the search results window. While the catalogs still load, the search
  // waits (with the busy cursor) and runs when they are loaded.
  void run_find();
  bool find_waiting() const { return loader_ && loader_->search_waiting(); }
  ResultsWindow& results_window() { return *results_; }

  // [SECTION] Exporting to a text file (application_export.cpp)
  // The save dialog for a catalog's export, one per catalog (asking again
  // brings it to the front).
  void open_catalog_export_dialog(uint16_t catalog);
  // The save dialog for the search results; with no results, a beep.
  void open_results_export_dialog();
  FileDialog* catalog_export_dialog(uint16_t catalog) const;
  FileDialog* results_export_dialog() const { return results_export_dialog_; }
  // Exports running now (each writes its file a slice at a time).
  const std::vector<std::unique_ptr<ExportRunner>>& exports() const { return exports_; }

  // [SECTION] For the program's tests
  const std::string& data_folder() const { return data_folder_; }
  CatalogRows& rows() { return rows_; }
  CatalogsWindow& catalogs_window() { return *catalogs_; }
  FindWindow& find_window() { return *find_; }
  CatalogLoader* loader() { return loader_.get(); }
  const std::vector<std::unique_ptr<CatalogingWindow>>& jobs() const { return jobs_; }
  const RenameDialog* rename_dialog(uint16_t catalog) const;
  Alert* delete_alert(uint16_t catalog) const;
  Window* about_box() const { return about_; }
  FileDialog* choose_dialog() const { return choose_dialog_; }
  const std::vector<Window*>& load_error_windows() const { return load_errors_; }
  // Actions waiting for the catalogs folder's lock now.
  size_t folder_waits() const { return folder_waits_.size(); }

  // [SECTION] Following the catalogs folder (application_folder.cpp)
  // Brings the rows in step with the catalogs folder as it is now: catalogs
  // added, replaced, rewritten, renamed or removed by other programs show,
  // with their browsers and other windows following as for the window's
  // own changes; a file that cannot be read is reported once by name.
  void sync_with_catalogs_folder();
  AppearanceSelection& appearance() { return appearance_; }

  // [SECTION] Batch Add (application_batch.cpp)
  // 1004: opens the Batch Add window, or brings it to the front; the
  // volumes there now are not catalogued.
  void start_batch_add();
  // 1006, once a second: the icon blinks and a disk that appeared is
  // catalogued (and ejected when its job ends).
  void batch_add_tick();
  // 1005: the window closes; jobs already started go on.
  void stop_batch_add();
  BatchAddWindow* batch_add_window() const;
  // The volume list is being read for a look (a background task: a disk
  // that does not answer holds up no window, and the looks wait for it).
  bool batch_add_reading() const;

  // [SECTION] Settings window (application_settings_window.cpp)
  // 100: opens the Settings window, or brings it to the front.
  void open_settings_window();
  // 101: applies the font and small icons, closes, writes the settings file.
  void save_settings_window();
  // 102: closes without applying the font and small icons.
  void cancel_settings_window();
  // 103: the appearance of the popup's item `item` is applied at once.
  void settings_appearance_chosen(uint32_t item);
  // Font and small icons of every file list; nothing when both are as they are.
  void apply_list_settings(uint8_t font, bool small_icons);
  SettingsWindow* settings_window() const { return settings_window_.get(); }

 private:
  // The command table's handlers and rules reach the windows and operations.
  friend std::span<const CommandEntry> command_table();
  // The windows' menu items, from the command table (their source from
  // construction to destruction).
  struct MenuItems;
  std::unique_ptr<MenuItems> menu_items_;

  struct FolderFollower;
  struct FolderWait;
  void follow_catalogs_folder();
  void stop_following();
  void watch_tick();
  void note_bad_catalog_file(const StoredName& name, const FileIdentity& identity);
  // Runs `action` (an action on the catalogs folder that does not wait for
  // its lock) and gives `then` its outcome; while the lock is held by
  // another program, tries again in turns of the loop with an alert that
  // says so ("Cancel" gives up and `then` is not called).
  void act_on_catalogs_folder(std::function<FileAction()> action, std::function<void(FileAction)> then);
  void retry_folder_wait(FolderWait* wait);
  void end_folder_wait(FolderWait* wait);

  struct RowWindows {
    std::optional<RenameDialog> rename;
    Alert* delete_alert = nullptr;
  };

  void create_loader();
  void ask_before_quitting();
  void trace_rows();
  void trace_layout();
  void row_added();
  // A catalog file that could not be read: the catalog-load error window.
  void report_load_error(const StoredName& name, const SError& error);
  void job_finished(CatalogingWindow& job, CatalogRow* row);
  // Closes what a row holds open (its browser, dialogs and alert).
  void close_row_windows(uint16_t catalog);
  void close_rename_dialog(uint16_t catalog);
  void close_delete_alert(uint16_t catalog);
  void rename_confirmed(Window* dialog_window);
  void delete_confirmed(uint16_t catalog);
  uint16_t catalog_of_rename_dialog(const Window* window) const;
  uint16_t catalog_of_delete_alert(const Window* window) const;
  CatalogingWindow* job_of(const Window* window) const;
  void open_choose_dialog();
  void choose_dialog_done(Window* dialog_window, uint32_t value);
  void open_about();
  void close_about();
  const ItemRef* catalogs_folder() const;
  // [SECTION] Browsers and Get Info windows (application_browsers.cpp)
  void browser_command(Window* window, const Notice& notice);
  BrowserWindow* browser_of(const Window* window) const;
  void close_browser(uint16_t catalog);
  void apply_browser_list_settings();
  void close_item_info(Window* window);
  void place_real_item(const std::vector<uint8_t>& item_path, const std::vector<VolumeInfo>& volumes, bool open);
  // Finding and exporting (application_find.cpp, application_export.cpp).
  void create_results_window();
  void find_after_loading();
  void results_command(uint32_t command, uint32_t row);
  void catalog_export_done(Window* dialog_window, uint32_t value);
  void results_export_done(Window* dialog_window, uint32_t value);
  // `made_new`: the save dialog made the file (a failed export removes it).
  void start_export(std::unique_ptr<ExportJob> job, const std::string& what, bool made_new);
  // The export dialog of a catalog whose row goes (deleted or replaced).
  void close_catalog_export_dialog(uint16_t catalog);
  void close_export_dialogs();
  // The catalogs folder, which no export writes into.
  std::string protected_folder() const;

  WindowLayer& layer_;
  std::string data_folder_;
  CatalogRows rows_;
  AppearanceSelection appearance_;
  std::unique_ptr<CatalogsWindow> catalogs_;
  std::unique_ptr<FindWindow> find_;
  std::unique_ptr<CatalogLoader> loader_;
  std::vector<std::unique_ptr<CatalogingWindow>> jobs_;
  std::map<uint16_t, RowWindows> row_windows_;
  std::vector<Window*> load_errors_;
  Window* about_ = nullptr;
  // The one "Choose volume or folder to catalog:" dialog, while it is open.
  FileDialog* choose_dialog_ = nullptr;
  // The settings as last read or saved: what no open window holds (the
  // browser defaults) is written back from here.
  SettingsValues kept_;
  // Why the settings file could not be used, told once the windows show.
  std::string settings_problem_;
  bool quitting_ = false;
  // Asked while cataloguing or exporting is under way; answered "Quit".
  Alert* quit_alert_ = nullptr;
  bool work_may_be_dropped_ = false;
  // One browser per catalog, by catalog number.
  std::map<uint16_t, std::unique_ptr<BrowserWindow>> browsers_;
  std::vector<Window*> info_windows_;
  // One background task per real item being located.
  std::list<std::unique_ptr<BackgroundTask>> real_item_tasks_;

  // [SECTION] Batch Add and Settings window state (their own files)
  struct BatchAddState;
  // Null while Batch Add is off.
  std::shared_ptr<BatchAddState> batch_;
  // Starts reading the volume list for Batch Add's next look.
  void read_batch_volumes();
  void batch_add_disk(const VolumeInfo& disk);
  std::shared_ptr<SettingsWindow> settings_window_;
  // Finding and exporting.
  std::unique_ptr<ResultsWindow> results_;
  std::map<uint16_t, FileDialog*> export_dialogs_;
  // The name of each catalog as its export dialog opened.
  std::map<uint16_t, StoredName> export_names_;
  FileDialog* results_export_dialog_ = nullptr;
  std::vector<std::unique_ptr<ExportRunner>> exports_;
  // Following the catalogs folder, once the catalogs are loaded.
  std::shared_ptr<FolderFollower> follower_;
  std::vector<std::pair<StoredName, FileIdentity>> pending_bad_;
  std::vector<std::shared_ptr<FolderWait>> folder_waits_;
};

}  // namespace vh
