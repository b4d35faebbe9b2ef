// The application's command handler: every command number routed by the
// command table, and the operations on rows (rename, delete) and the About
// box.
#include <algorithm>

#include "app/application.h"
#include "app/commands.h"
#include "framework/views/name_text.h"
#include "framework/dialogs/file_dialog.h"
#include "services/launcher.h"
#include "windows/about_box.h"
#include "windows/browser_window.h"
#include "windows/catalogs_window.h"
#include "windows/cataloging_window.h"
#include "windows/find_window.h"
#include "windows/rename_dialog.h"
#include "windows/results_window.h"

namespace vh {

namespace {

constexpr const char* kChoosePrompt = "Choose volume or folder to catalog:";
// The choose dialog's completion: value 1 when the user chose, 2 when not.
constexpr uint32_t kDialogConfirmed = 1;

constexpr size_t kDeleteNameShown = 63;

}  // namespace

bool Application::handle_command(Window* w, const Notice& n) {
  const CommandEntry* entry = find_command(n.command);
  if (!entry) return false;
  if (entry->handler && command_enabled(*entry, *this, w, n)) entry->handler(*this, w, n);
  return true;
}

// [SECTION] The choose dialog

void Application::open_choose_dialog() {
  if (choose_dialog_) {
    bring_dialog_to_front(choose_dialog_);
    return;
  }
  // Without a callback the dialog's completion comes back as command 1002.
  choose_dialog_ = choose_folder_dialog(layer_, nullptr, nullptr, command::kChooseDone, kChoosePrompt);
  choose_dialog_->trace = trace;
}

void Application::choose_dialog_done(Window* dialog_window, uint32_t value) {
  FileDialog* dialog = dialog_of_window(dialog_window);
  if (!dialog || dialog != choose_dialog_) return;
  choose_dialog_ = nullptr;
  std::vector<ChosenItem> chosen;
  if (value == kDialogConfirmed) {
    RefPtr item(dialog_result(dialog, nullptr, nullptr));
    if (item) chosen.push_back({item->path});
  }
  dispose_dialog(dialog);
  add_items(chosen);
}

// [SECTION] Rename Item

void Application::open_rename_dialog(uint16_t catalog) {
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) return;
  close_rename_dialog(catalog);
  row_windows_[catalog].rename = vh::open_rename_dialog(layer_, *row);
  if (trace) trace("rename dialog " + row->name);
}

const RenameDialog* Application::rename_dialog(uint16_t catalog) const {
  auto it = row_windows_.find(catalog);
  return it != row_windows_.end() && it->second.rename ? &*it->second.rename : nullptr;
}

uint16_t Application::catalog_of_rename_dialog(const Window* window) const {
  for (const auto& [number, windows] : row_windows_)
    if (windows.rename && windows.rename->window == window) return number;
  return 0;
}

void Application::close_rename_dialog(uint16_t catalog) {
  auto it = row_windows_.find(catalog);
  if (it == row_windows_.end() || !it->second.rename) return;
  Window* w = it->second.rename->window;
  it->second.rename.reset();
  layer_.destroy_window(w);
}

void Application::rename_confirmed(Window* dialog_window) {
  uint16_t catalog = catalog_of_rename_dialog(dialog_window);
  const RenameDialog* dialog = rename_dialog(catalog);
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!dialog || !row) return;
  StoredName name = rename_dialog_name(*dialog, *row);
  close_rename_dialog(catalog);
  if (name.text == row->name && name.encoding == row->name_encoding) return;
  StoredName old_name{row->name, row->name_encoding};
  // Names are taken or free as the folder is now (the row itself may be
  // replaced here: then the rename below finds it changed).
  sync_with_catalogs_folder();
  // The file first: when the file layer refuses the name, the error is
  // reported at the edge of this event and the row keeps its name.
  act_on_catalogs_folder(
      [this, catalog, name] {
        if (!rows_.find_by_number(catalog)) return FileAction::kChanged;
        return rows_.rename(catalog, catalogs_folder(), name.text, name.encoding, false);
      },
      [this, catalog, old_name](FileAction outcome) {
        if (outcome == FileAction::kChanged) {
          // Another program replaced or removed the catalog meanwhile: the
          // rows follow the folder, and the catalog now of that name (if
          // any) is asked about again.
          sync_with_catalogs_folder();
          if (CatalogRow* now = rows_.find_by_name(old_name.text, old_name.encoding)) open_rename_dialog(now->number);
          return;
        }
        catalogs_->refresh();
        // The catalog's browser is titled with its name.
        if (BrowserWindow* b = browser(catalog))
          if (CatalogRow* renamed = rows_.find_by_number(catalog))
            b->window()->set_title_name(renamed->name, renamed->name_encoding);
      });
}

// [SECTION] Delete Catalog

void Application::ask_delete(uint16_t catalog) {
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) return;
  close_delete_alert(catalog);
  AlertRequest r;
  r.title = "Delete Catalog";
  r.picture_kind = AlertPicture::kCaution;
  // The name as itself: a line end or a direction control in it neither
  // breaks nor turns the question round.
  r.set_message(MessageBuilder()
                    .words("Delete catalog \x93")
                    .name(row->name, row->name_encoding, kDeleteNameShown)
                    .words("\x94?")
                    .done());
  r.button_titles[0] = "Delete";
  r.button_titles[1] = "Cancel";
  r.commands[0] = command::kDeleteConfirm;
  r.commands[1] = command::kDeleteCancel;
  // Escape, matched by its key code, is "Cancel".
  r.shortcut_keys[1] = code_of(Key::kEscape);
  r.shortcut_modifiers[1] = static_cast<uint16_t>(Mod::kShortcutByCode);
  r.on_choose = [this, catalog](int, uint32_t chosen) {
    Alert* a = delete_alert(catalog);
    Notice n;
    n.command = chosen;
    n.kind = 1;
    handle_command(a ? a->window : nullptr, n);
  };
  row_windows_[catalog].delete_alert = open_alert(layer_, r);
}

Alert* Application::delete_alert(uint16_t catalog) const {
  auto it = row_windows_.find(catalog);
  return it != row_windows_.end() ? it->second.delete_alert : nullptr;
}

uint16_t Application::catalog_of_delete_alert(const Window* window) const {
  for (const auto& [number, windows] : row_windows_)
    if (windows.delete_alert && windows.delete_alert->window == window) return number;
  return 0;
}

void Application::close_delete_alert(uint16_t catalog) {
  auto it = row_windows_.find(catalog);
  if (it == row_windows_.end() || !it->second.delete_alert) return;
  Alert* a = it->second.delete_alert;
  it->second.delete_alert = nullptr;
  for (const auto& open : open_alerts())
    if (open.get() == a) {
      close_alert(a);
      break;
    }
}

void Application::delete_confirmed(uint16_t catalog) {
  close_delete_alert(catalog);
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) return;
  StoredName name{row->name, row->name_encoding};
  // When the file cannot be deleted the error is reported and the row stays.
  act_on_catalogs_folder(
      [this, catalog] {
        if (!rows_.find_by_number(catalog)) return FileAction::kChanged;
        return rows_.delete_catalog(catalog, catalogs_folder(), false);
      },
      [this, catalog, name](FileAction outcome) {
        if (outcome == FileAction::kChanged) {
          // The file is not the catalog the user agreed to delete: the rows
          // follow the folder, and the catalog now of that name (if any) is
          // asked about again.
          sync_with_catalogs_folder();
          if (CatalogRow* now = rows_.find_by_name(name.text, name.encoding)) ask_delete(now->number);
          return;
        }
        close_row_windows(catalog);
        catalogs_->refresh();
      });
}

void Application::close_row_windows(uint16_t catalog) {
  close_browser(catalog);
  close_rename_dialog(catalog);
  close_delete_alert(catalog);
  close_catalog_export_dialog(catalog);
  row_windows_.erase(catalog);
}

// [SECTION] About

void Application::open_about() {
  close_about();
  about_ = open_about_box(layer_);
}

void Application::close_about() {
  if (about_ && layer_.alive(about_)) layer_.destroy_window(about_);
  about_ = nullptr;
}

}  // namespace vh
