// A file dialog's own windows: the "Create Folder" dialog, the Replace
// question and the Get Info window. Each exists at most once per dialog;
// their commands go to the dialog.
#include "framework/windows/alert.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/name_text.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "framework/controls/typed_text.h"
#include "services/date_time.h"
#include "services/encoding.h"
#include "framework/dialogs/file_dialog.h"
#include "services/names.h"
#include "services/number_text.h"

namespace vh {
namespace {

// A window goes away on a later turn: it may be the one whose command
// handler is running now.
void retire_window(WindowLayer& layer, Window* w) {
  // A null window does nothing. The destroy hook is cleared first so the later destroy does not
  // call back into the dialog, which has already dropped its pointer; the posted task checks that
  // the window still exists, as something else may destroy it before that turn. The layer is
  // captured by reference and must still exist when the task runs.
  if (!w) return;
  w->destroy_hook = nullptr;
  w->show(false);
  layer.loop().post_task([&layer, w] {
    if (layer.alive(w)) layer.destroy_window(w);
  });
}

// The Replace question's message names at most this many characters.
constexpr size_t kReplaceNameLimit = 40;

}  // namespace

// The name is cut to at most kReplaceNameLimit characters in its own encoding.
MessageText replace_message(std::string_view name, uint16_t encoding) {
  return MessageBuilder()
      .words("A file named \x93")
      .name_characters(name, encoding, kReplaceNameLimit)
      .words("\x94 already exists.  Replace the existing file with this one?")
      .done();
}

// [SECTION] "Create Folder"

void FileDialog::open_create_folder() {
  // Only one Create Folder window per dialog: asking again only shows the existing one.
  if (create_window_) {
    create_window_->show(true);
    return;
  }
  const Rect content{0, 0, 270, 102};
  Window* w = layer_.create_window(content, window_style::kCentred | window_style::kCloseBox | window_style::kNoMinimiseBox,
                                   "Create Folder");
  // The close box cancels, like the Cancel button.
  w->close_command = dialog_command::kCancelCreate;
  // Every command from this window is handled by the dialog's own command().
  w->command_handler = [this](Window*, const Notice& n) { command(n.command, n.value, n.modifiers); };
  // A window destroyed some other way clears the dialog's pointer, so it is never used after.
  w->destroy_hook = [this](Window*) { create_window_ = nullptr; };
  auto root = make_container(content, creation::kVisible);
  root->default_command = dialog_command::kCreateFolder;
  root->cancel_command = dialog_command::kCancelCreate;
  root->key_options = kReturnTriggersDefault | kTabMovesFocus;
  root->adopt(make_label({10, 7, 260, 23}, creation::kVisible, "Create new folder named:", true));
  auto box = make_text_box({10, 30, 260, 56}, creation::kVisible, 0, 0);
  box->id = dialog_view::kFolderName;
  View* name = root->adopt(std::move(box));
  root->adopt(make_push_button({70, 69, 150, 89}, creation::kVisible, dialog_command::kCancelCreate, "Cancel"));
  root->adopt(make_push_button({174, 66, 260, 92}, creation::kVisible | creation::kEmphasis,
                               dialog_command::kCreateFolder, "Create"));
  // The pointer is taken before set_root takes ownership, so the focus can be set afterwards.
  Container* r = root.get();
  w->set_root(std::move(root));
  // Typing goes straight into the name box.
  r->set_focused_child(name);
  create_window_ = w;
  w->show(true);
}

void FileDialog::create_folder_now() {
  if (!create_window_) return;
  auto* box = dynamic_cast<TextBox*>(create_window_->find_view(dialog_view::kFolderName));
  // The name is cut to the longest prefix that fits in 255 bytes in the box's encoding; without
  // the box it stays empty and only beeps.
  std::string name = box ? box->text().substr(0, prefix_within(box->text(), box->encoding(), 255)) : std::string();
  uint16_t encoding = box ? box->encoding() : kEncodingCp1252;
  // With no current folder (the volume list is shown) there is nowhere to create the folder, so it
  // only beeps.
  if (name.empty() || !current_) {
    beep();
    return;
  }
  // The rules of every name the system creates (no leading period, none
  // of " * / : < > ? \ |, ...): the sub-dialog stays for another try.
  if (!is_valid_new_name(name)) ThrowErrorAbout(err::kInvalidName, typed_text_utf8(name, encoding));
  // Made and listed off the loop's thread; the sub-dialog goes once the
  // new folder is shown (and stays for another try when it could not be
  // made).
  auto parent = shared_ref(duplicate_folder_handle(current_.get()));
  load_folder(
      joined_path(current_->path, name_to_file_system(name, encoding)),
      [parent, name, encoding](FolderLook&) {
        return create_folder(Base::of(parent.get()), {}, name, encoding,
                             open_flags::kRead | open_flags::kOpenExisting);
      },
      [this](FolderLook&) { close_create_folder(); });
}

void FileDialog::close_create_folder() {
  Window* w = create_window_;
  create_window_ = nullptr;
  // While mark equals kDialogMark the window is retired on a later turn; otherwise it is destroyed
  // at once.
  if (mark == kDialogMark) retire_window(layer_, w);
  else if (w) layer_.destroy_window(w);
}

// [SECTION] The Replace question

void FileDialog::ask_replace(std::string_view name, uint16_t encoding) {
  // Any earlier question is closed first, so at most one is open.
  close_replace();
  AlertRequest request;
  request.flags = 0x01;  // Return and Enter do not choose "Replace"
  request.picture_kind = AlertPicture::kCaution;
  request.beep = true;
  request.title = "Replace";
  request.set_message(replace_message(name, encoding));
  request.button_titles[0] = "Replace";
  request.commands[0] = dialog_command::kReplace;
  request.button_titles[1] = "Cancel";
  request.commands[1] = dialog_command::kCancelReplace;
  // Escape chooses Cancel.
  request.shortcut_keys[1] = code_of(Key::kEscape);
  request.shortcut_modifiers[1] = static_cast<uint16_t>(Mod::kShortcutByCode);
  // The chosen button's command goes to the dialog like any other.
  request.on_choose = [this](int, uint32_t chosen) { command(chosen); };
  replace_alert_ = open_alert(layer_, request, true);
}

void FileDialog::close_replace() {
  Alert* alert = replace_alert_;
  replace_alert_ = nullptr;
  if (!alert) return;
  // When mark differs from kDialogMark the alert is closed at once.
  if (mark != kDialogMark) {
    close_alert(alert);
    return;
  }
  // Chosen from the alert's own button: it goes on a later turn.
  alert->request.on_choose = nullptr;
  if (alert->window) alert->window->show(false);
  layer_.loop().post_task([alert] { close_alert(alert); });
}

// [SECTION] Get Info

// What Get Info shows of an item, found off the loop's thread.
struct FileDialog::InfoLook {
  // Used once by the task and cleared there, so its references are let go while the task runs.
  ItemOpener open;
  bool volume = false;
  ItemDescription description;
  std::vector<StoredName> location;  // the parent folder, and each further one up to the volume
};

// Any open info window is closed first; nothing happens while a folder is loading or when the row
// is out of range.
void FileDialog::open_info(int32_t row) {
  close_info();
  if (loading_ || row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  auto look = std::make_shared<InfoLook>();
  look->volume = r.kind & kRowKindVolume;
  // Volume and home rows open through row_opener; other rows are opened by name inside the current
  // folder through a duplicate handle that the task owns.
  if (look->volume || r.home) {
    look->open = row_opener(row, open_flags::kRead);
  } else {
    if (!current_) ThrowError(err::kInvalidValue);
    auto parent = shared_ref(duplicate_folder_handle(current_.get()));
    std::string name(rows_.name(r));
    uint16_t encoding = r.encoding;
    look->open = [parent, name, encoding] { return open_item(Base::of(parent.get()), {}, name, encoding, 1); };
  }
  task_.start(
      [look](std::stop_token) {
        RefPtr item(look->open());
        look->open = nullptr;
        describe(item.get(), &look->description);
        if (look->volume) return;
        // Goes up from the item's parent, adding each name and stopping after the volume root or
        // when no parent is found.
        RefPtr level(parent_folder(item.get(), open_flags::kNoParentIsFine));
        while (level) {
          look->location.push_back(display_name(level.get()));
          if (is_volume_root(level.get())) break;
          level = parent_folder(level.get(), open_flags::kNoParentIsFine);
        }
      },
      [this, look, row](const SError* error) {
        // Only the index is carried, so the info shown is that of whatever row now has it,
        // provided the index is still in range.
        if (error) report(*error);
        else if (static_cast<size_t>(row) < rows_.size()) show_info(row, *look);
      });
}

void FileDialog::show_info(int32_t row, const InfoLook& look) {
  close_info();
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  bool volume = look.volume;
  const ItemDescription& d = look.description;
  // A volume's size comes from its row (the capacity), any other item's from the description.
  uint64_t size = volume ? r.size : d.size;

  // Alias is tested first, so an alias of a folder gets "Alias Info".
  const char* title = (r.kind & item_kind::kAlias) ? "Alias Info"
                      : volume                      ? "Volume Info"
                      : (r.kind & item_kind::kFolder) ? "Folder Info"
                                                       : "File Info";
  const Rect content{0, 0, 320, 270};
  Window* w = layer_.create_window(content, window_style::kCentred | window_style::kCloseBox | window_style::kNoMinimiseBox, title);
  w->close_command = dialog_command::kCloseInfo;
  // Only the close command is passed on.
  w->command_handler = [this](Window*, const Notice& n) {
    if (n.command == dialog_command::kCloseInfo) command(n.command, n.value, n.modifiers);
  };
  w->destroy_hook = [this](Window*) { info_window_ = nullptr; };
  auto root = make_container(content, creation::kVisible);
  root->default_command = dialog_command::kCloseInfo;
  root->cancel_command = dialog_command::kCloseInfo;
  root->key_options = kReturnTriggersDefault | kTabMovesFocus;
  root->adopt(make_small_icon({10, 10, 42, 42}, creation::kVisible, r.icon));
  auto name = make_label({50, 20, 320, 36}, creation::kVisible, {});
  name->set_name(rows_.name(r), r.encoding);
  root->adopt(std::move(name));
  const char* labels[] = {"Type:", "Size:", "Created:", "Modified:", "Location:", "Comments:"};
  // These tops match the value labels added below.
  const int32_t tops[] = {50, 70, 90, 110, 132, 160};
  for (int i = 0; i < 6; ++i) root->adopt(make_label({10, tops[i], 90, tops[i] + 16}, creation::kVisible, labels[i], true));
  auto value = [&](int32_t top, std::string text) {
    root->adopt(make_label({90, top, 310, top + 16}, creation::kVisible, text));
  };
  value(50, std::string(rows_.type(r)));
  value(70, compact_size_text(size) + " (" + number_text(size, number_flags::kGroup) + ")");
  // A date of 0 leaves the value empty.
  value(90, d.created ? date_text(d.created, date_flags::kShortLocalWithSeconds) : std::string());
  value(110, d.modified ? date_text(d.modified, date_flags::kShortLocalWithSeconds) : std::string());

  // The location: the parent folder and every further parent up to the
  // volume.
  auto location = make_popup_button({90, 130, 310, 150}, creation::kVisible, 0);
  location->id = dialog_view::kInfoLocation;
  for (const StoredName& level_name : look.location)
    location->add_item(level_name.text, 0, 0, 0, level_name.encoding);
  location->check_item(0);
  // With no parents found the popup is disabled.
  bool no_location = location->menu().empty();
  View* location_view = root->adopt(std::move(location));
  if (no_location) set_view_state(location_view, view_flag::kEnabled, 0);
  auto comment = make_text_box({10, 180, 310, 260}, creation::kVisible, 0, 0);
  comment->id = dialog_view::kInfoComment;
  root->adopt(std::move(comment));
  w->set_root(std::move(root));
  info_window_ = w;
  w->show(true);
}

void FileDialog::close_info() {
  Window* w = info_window_;
  info_window_ = nullptr;
  if (mark == kDialogMark) retire_window(layer_, w);
  else if (w) layer_.destroy_window(w);
}

}  // namespace vh
