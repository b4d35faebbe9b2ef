// The file dialogs: open a file, choose a folder (or volume), save a file.
//
// A dialog never blocks. The caller creates it with a target, a completion
// command and optionally a callback; the user works in it like in any
// window (folder navigation with the folder-levels popup, the volume list,
// "New Folder...", Get Info, dropping a folder onto it); when the user
// confirms or cancels, the dialog hides itself and sends the completion.
// The caller then asks for the chosen item (dialog_result) and disposes of
// the dialog.
//
// Everything that looks at the file system (listing a folder or the
// volumes, looking an item up, describing it, making a file or a folder)
// runs as a background task on a thread of its own, so that a file system
// that stops answering (a network share, a FUSE mount, a dying disk) never
// holds up a window: the list shows "Loading..." meanwhile, the dialog
// still answers, and Cancel closes it at once (the task is abandoned). A
// folder of any size is listed the same way.
//
// Implementation files: file_dialog.cpp (creation, layout, commands,
// confirming, the result), dialog_navigation.cpp (showing folders and the
// volume list, the levels popup, typed paths, drops), dialog_windows.cpp
// (the "Create Folder" dialog, the Replace alert, the Get Info window).
//
// [SECTION] Creation, result, disposal
// [SECTION] The dialog
// [SECTION] Navigation (dialog_navigation.cpp)
// [SECTION] Building (file_dialog.cpp)
// [SECTION] Commands (file_dialog.cpp)
// [SECTION] Navigation helpers (dialog_navigation.cpp)
// [SECTION] Sub-windows (dialog_windows.cpp)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/loop/background_task.h"
#include "framework/windows/window.h"
#include "framework/dialogs/dialog_rows.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/message_text.h"

namespace vh {

class ListView;
class PopupButton;
class TextBox;
class Label;
class Container;
class Alert;
class DroppedData;

namespace dialog_kind {
inline constexpr uint32_t kOpenFile = 10000;
inline constexpr uint32_t kFileOnly = 10001;       // a file chooser: never yields a folder
inline constexpr uint32_t kChooseFolder = 10002;
inline constexpr uint32_t kChooseFolderAlt = 10003;
inline constexpr uint32_t kSaveFile = 10005;
inline constexpr uint32_t kSaveFolder = 10006;     // a save dialog whose result is of kind 2
}  // namespace dialog_kind

namespace dialog_command {
inline constexpr uint32_t kList = 1000;           // a row activated by a double click
inline constexpr uint32_t kLevels = 1001;         // the folder-levels popup
inline constexpr uint32_t kConfirm = 1002;        // Open, Choose, Save
inline constexpr uint32_t kCancel = 1003;
inline constexpr uint32_t kParent = 1004;
inline constexpr uint32_t kGetInfo = 1005;
inline constexpr uint32_t kCloseInfo = 1006;
inline constexpr uint32_t kChooseRow = 1007;
inline constexpr uint32_t kEnter = 1008;
inline constexpr uint32_t kNewFolder = 1009;
inline constexpr uint32_t kCreateFolder = 1010;
inline constexpr uint32_t kCancelCreate = 1011;
inline constexpr uint32_t kReplace = 1012;
inline constexpr uint32_t kCancelReplace = 1013;
}  // namespace dialog_command

// View ids of the dialog's controls.
namespace dialog_view {
inline constexpr uint32_t kPrompt = 0x70726D74;   // 'prmt'
inline constexpr uint32_t kLevels = 0x6C766C73;   // 'lvls'
inline constexpr uint32_t kList = 0x6C697374;     // 'list'
inline constexpr uint32_t kName = 0x6E616D65;     // 'name'
inline constexpr uint32_t kType = 0x74797065;     // 'type'
inline constexpr uint32_t kNameLabel = 0x6E6C626C;  // 'nlbl'
inline constexpr uint32_t kTypeLabel = 0x746C626C;  // 'tlbl'
inline constexpr uint32_t kConfirm = 0x6F6B6179;  // 'okay'
inline constexpr uint32_t kCancel = 0x636E636C;   // 'cncl'
inline constexpr uint32_t kNewFolder = 0x6E666C64;  // 'nfld'
inline constexpr uint32_t kFolderName = 0x666E616D;  // 'fnam', in "Create Folder"
inline constexpr uint32_t kInfoComment = 0x636D6E74;  // 'cmnt', in Get Info
inline constexpr uint32_t kInfoLocation = 0x6C6F6361;  // 'loca', in Get Info
}  // namespace dialog_view

class FileDialog;

// The completion: the caller's target, the dialog as sender, 0, the
// completion command, kind 1 and value 1 (2 and 2 for Cancel), the
// modifiers of the action that confirmed, and two zeros.
struct DialogCompletion {
  void* target = nullptr;
  FileDialog* sender = nullptr;
  uint32_t zero = 0;
  uint32_t command = 0;
  uint32_t kind = 0;
  uint32_t value = 0;
  uint32_t modifiers = 0;
  uint32_t spare[2] = {0, 0};
};
// Without a callback the completion goes to the layer's command dispatcher
// as a notice (command, kind, value, modifiers), with the dialog's window
// as the window: dialog_of_window() gives the dialog back.
using DialogCallback = void (*)(void* target, const DialogCompletion& completion);

inline constexpr uint32_t kDialogMark = 0x3CFE7AFE;

// [SECTION] Creation, result, disposal
FileDialog* open_file_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                             std::string_view prompt = {}, uint32_t open_flags = 0,
                             uint32_t kind = dialog_kind::kOpenFile);
FileDialog* choose_folder_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                                 std::string_view prompt = {}, uint32_t open_flags = 0,
                                 uint32_t kind = dialog_kind::kChooseFolder);
// The default name goes into the name box, selected without an extension
// shorter than 6 characters (Catalog.txt has Catalog selected). With
// open_flags::kOpenExisting among the flags, answering "Replace" leaves the
// existing file as it is (the caller replaces it when its text is ready).
FileDialog* save_file_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                             std::string_view default_name, uint16_t name_encoding, std::string_view prompt = {},
                             std::string_view type_text = {}, uint32_t open_flags = 0,
                             uint32_t kind = dialog_kind::kSaveFile);

// The chosen item (the caller owns it), or null; name and kind as chosen.
// Raises err::kInvalidValue for a null dialog and err::kInvalidObject for one that is not alive.
RefPtr dialog_result(FileDialog* dialog, StoredName* name_out, uint32_t* kind_out);
// Whether a save dialog's chosen file was made new by the dialog (no file
// had the name), so that a caller whose writing fails may take it back.
bool dialog_made_new_file(FileDialog* dialog);
void bring_dialog_to_front(FileDialog* dialog);
// Null and dialogs that are not alive are ignored.
void dispose_dialog(FileDialog* dialog);
// The dialog a window belongs to, or null.
FileDialog* dialog_of_window(const Window* window);

// For the dialog's own files: a reference a task may keep (closed on
// whichever thread lets it go last), and a path inside a folder.
std::shared_ptr<ItemRef> shared_ref(RefPtr ref);
std::string joined_path(const std::string& folder, const std::string& name);

// The folder of the last confirmed dialog (every new dialog starts there),
// or null while none was confirmed.
const ItemRef* last_dialog_folder();
void forget_last_dialog_folder();

// How the start of the selection of a default name is found: the length
// selected (the whole name, or the part before a short extension).
size_t default_name_selection(std::string_view name);
// The Replace question's message for a name (cut to 40 characters), quoting
// it as itself.
MessageText replace_message(std::string_view name, uint16_t encoding);

// [SECTION] The dialog
class FileDialog {
 public:
  FileDialog(WindowLayer& layer, uint32_t kind);
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  uint32_t mark = kDialogMark;

  uint32_t kind() const { return kind_; }
  bool is_save() const;
  // Kind 10001: only files can be chosen.
  bool files_only() const { return kind_ == dialog_kind::kFileOnly; }
  bool is_folder_chooser() const;
  Window* window() const { return window_; }
  const ItemRef* current_folder() const { return current_.get(); }
  const DialogRows& rows() const { return rows_; }
  ListView* list() const { return list_; }
  PopupButton* levels() const { return levels_; }
  TextBox* name_box() const { return name_box_; }
  Window* info_window() const { return info_window_; }
  Window* create_folder_window() const { return create_window_; }
  Alert* replace_alert() const { return replace_alert_; }
  // Still looking at the file system: listing a folder or the volumes, or
  // another look that runs off the loop's thread (Get Info, a file chosen
  // or saved, a folder made).
  bool listing() const { return task_.running(); }
  // The list waits for its rows and shows "Loading..."; the levels popup
  // shows the folder it waits for (shown_folder).
  bool loading() const { return loading_; }
  // The folder the levels popup names: the one loading, else the current
  // one; null for the volume list.
  const ItemRef* shown_folder() const;
  WindowLayer& layer() const { return layer_; }
  // Inside one of its own commands.
  bool busy() const { return busy_ > 0; }
  bool made_new_file() const { return made_new_; }
  // A line for each folder shown, for a test driving the real program.
  std::function<void(const std::string& line)> trace;

  // Fills the window with the last folder (or the volume list) and shows it.
  void start();
  // Runs a command as the dialog's controls send it.
  void command(uint32_t number, uint32_t value = 0, uint32_t modifiers = 0);
  RefPtr result(StoredName* name_out, uint32_t* kind_out);

  // [SECTION] Navigation (dialog_navigation.cpp)
  // Lists `folder` (taking it over) off the loop's thread and shows it once
  // listed; `then` runs after. A folder that cannot be listed is reported
  // and the dialog stays where it was.
  void show_folder(RefPtr folder, std::function<void()> then = {});
  void show_volumes();
  void show_levels_up(uint32_t levels);
  void show_parent();
  // A typed path ("/..." or "~..."); false when the text is not one.
  bool go_to_typed_path(const std::string& utf8);
  bool accepts_drop(const DroppedData& data) const;
  void dropped(const DroppedData& data);
  // The list's sort column changed.
  void sorted_by(int column);

 private:
  friend FileDialog* make_dialog(WindowLayer&, uint32_t, DialogCallback, void*, uint32_t, std::string_view,
                                 uint32_t);
  friend FileDialog* save_file_dialog(WindowLayer&, DialogCallback, void*, uint32_t, std::string_view, uint16_t,
                                      std::string_view, std::string_view, uint32_t, uint32_t);
  friend class DialogRoot;

  // [SECTION] Building (file_dialog.cpp)
  void build(std::string_view prompt, std::string_view type_text);
  void layout(const Rect& content);
  // [SECTION] Commands (file_dialog.cpp)
  void activate_row(int32_t row, uint32_t modifiers);
  void confirm(uint32_t modifiers);
  void save(uint32_t modifiers);
  void complete(bool cancelled, uint32_t modifiers);
  void beep();
  void report(const SError& error);
  // [SECTION] Navigation helpers (dialog_navigation.cpp)
  // What a look for a folder found, on the task's thread.
  struct FolderLook;
  using FolderOpener = std::function<RefPtr(FolderLook& look)>;
  struct FolderLook {
    FolderOpener open;      // finds and opens the folder
    RefPtr folder;
    FolderListing listing;
    std::string file_name;  // a typed path's file name (save dialogs), as the file system has it
  };
  // Shows "Loading..." (and `shown_path`'s levels, when known) and starts a
  // task that opens the folder and lists it; once listed it is shown and
  // `then` runs. A failure is reported (with `quiet`, the volume list is
  // shown instead) and the dialog stays where it was.
  void load_folder(const std::string& shown_path, FolderOpener open, std::function<void(FolderLook&)> then = {},
                   bool quiet = false);
  void begin_loading(const std::string& shown_path, bool volumes);
  void show_loaded(FolderLook& look, const std::function<void(FolderLook&)>& then);
  // The load ended without rows: the list shows what it held before.
  void stop_loading();
  void fill_levels();
  void refresh_list();
  // Opens a row's item with `flags` (on the task's thread), and where it is.
  using ItemOpener = std::function<RefPtr()>;
  ItemOpener row_opener(int32_t row, uint32_t flags) const;
  std::string row_path(int32_t row) const;
  // Whether a folder is the root of a volume (by the mount table).
  static bool is_volume_root(const ItemRef* folder);
  // [SECTION] Sub-windows (dialog_windows.cpp)
  void open_create_folder();
  void create_folder_now();
  void close_create_folder();
  void ask_replace(std::string_view name, uint16_t encoding);
  void close_replace();
  void open_info(int32_t row);
  struct InfoLook;
  void show_info(int32_t row, const InfoLook& look);
  void close_info();

  WindowLayer& layer_;
  uint32_t kind_;
  Window* window_ = nullptr;
  ListView* list_ = nullptr;
  PopupButton* levels_ = nullptr;
  TextBox* name_box_ = nullptr;
  Label* type_label_ = nullptr;
  Container* root_ = nullptr;
  DialogRows rows_;
  RefPtr current_;
  int32_t selected_ = -1;
  bool folder_chosen_ = false;
  RefPtr chosen_;  // a file row's item, opened when it was chosen
  bool replace_ = false;
  std::string replace_name_;  // the name "Replace" was answered for
  RefPtr created_;
  bool made_new_ = false;  // created_ is a file the dialog made
  StoredName saved_name_;
  // The default name as the name box shows it, and as it really is.
  StoredName default_shown_;
  StoredName default_stored_;
  int busy_ = 0;
  std::string type_text_;
  // The look at the file system under way, and the load it may be.
  BackgroundTask task_;
  bool loading_ = false;
  bool loading_volumes_ = false;
  RefPtr pending_;  // the folder loading, by its path (null when not known)
  // Sub-windows.
  Window* info_window_ = nullptr;
  Window* create_window_ = nullptr;
  Alert* replace_alert_ = nullptr;

  DialogCallback callback_ = nullptr;
  void* target_ = nullptr;
  uint32_t completion_ = 0;
  uint32_t open_flags_ = 0;
};

}  // namespace vh
