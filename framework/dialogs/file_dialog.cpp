// The file dialogs: creation, the window and its layout, the commands,
// confirming and saving, the completion, the result and disposal.
//
// [SECTION] Live dialogs and the last folder
// [SECTION] The root view
// [SECTION] Building and layout
// [SECTION] Commands
// [SECTION] Confirming and saving
// [SECTION] The result
#include "framework/dialogs/file_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "framework/loop/delete_later.h"
#include "framework/windows/alert.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "framework/controls/typed_text.h"
#include "services/alerts.h"
#include "services/dropped_data.h"
#include "services/error.h"
#include "services/folder_listing.h"

namespace vh {

// [SECTION] Live dialogs and the last folder

namespace {

std::unordered_set<FileDialog*>& live_dialogs() {
  static std::unordered_set<FileDialog*> live;
  return live;
}

RefPtr& last_folder() {
  static RefPtr folder;
  return folder;
}

// A dialog that is alive: err::kInvalidValue for null, err::kInvalidObject for anything else that is
// not (a disposed dialog is never read: its memory may be gone).
FileDialog& checked_dialog(FileDialog* dialog) {
  if (!dialog) ThrowError(err::kInvalidValue);
  if (!live_dialogs().count(dialog) || dialog->mark != kDialogMark) ThrowError(err::kInvalidObject);
  return *dialog;
}

// Open flags kept for the references the result opens.
constexpr uint32_t kResultFlagsMask = 0x410F;
// Save: the caller's flags, or read, write and deny-write.
constexpr uint32_t kDefaultSaveFlags = 0xB;
// A type text is at most 63 characters.
constexpr size_t kTypeTextLimit = 63;

}  // namespace

const ItemRef* last_dialog_folder() { return last_folder().get(); }
void forget_last_dialog_folder() { last_folder().reset(); }

FileDialog* dialog_of_window(const Window* window) {
  if (!window) return nullptr;
  for (FileDialog* d : live_dialogs())
    if (d->window() == window) return d;
  return nullptr;
}

size_t default_name_selection(std::string_view name) {
  size_t period = name.rfind('.');
  // The extension from the last period must be shorter than 6 characters;
  // a name that is nothing but an extension is selected whole.
  if (period == std::string_view::npos || period == 0 || name.size() - period >= 6) return name.size();
  return period;
}

// [SECTION] The root view

// The dialog's root: lays the controls out again when the window is
// resized, and takes a dropped file list anywhere in the window.
class DialogRoot : public Container {
 public:
  FileDialog* dialog = nullptr;

  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override {
    Container::bounds_changed(old_bounds, new_bounds);
    if (dialog && !(old_bounds == new_bounds)) dialog->layout(new_bounds);
  }
  bool drag_enter(const MouseEvent& e) override {
    if (e.drag_data && dialog && dialog->accepts_drop(*e.drag_data)) return true;
    return Container::drag_enter(e);
  }
  bool drag_over(const MouseEvent& e) override {
    if (e.drag_data && dialog && dialog->accepts_drop(*e.drag_data)) return true;
    return Container::drag_over(e);
  }
  bool drop(const MouseEvent& e) override {
    if (e.drag_data && dialog && dialog->accepts_drop(*e.drag_data)) {
      dialog->dropped(*e.drag_data);
      return true;
    }
    return Container::drop(e);
  }
};

// [SECTION] Building and layout

FileDialog::FileDialog(WindowLayer& layer, uint32_t kind) : layer_(layer), kind_(kind), task_(layer.loop()) {}

FileDialog::~FileDialog() {
  mark = 0;
  // A task blocked in the kernel is let go: it finds nothing of the dialog
  // when it returns.
  task_.cancel();
  close_info();
  close_create_folder();
  close_replace();
  if (window_) {
    Window* w = window_;
    window_ = nullptr;
    w->destroy_hook = nullptr;
    w->command_handler = nullptr;
    layer_.destroy_window(w);
  }
}

bool FileDialog::is_save() const { return kind_ == dialog_kind::kSaveFile || kind_ == dialog_kind::kSaveFolder; }
bool FileDialog::is_folder_chooser() const {
  return kind_ == dialog_kind::kChooseFolder || kind_ == dialog_kind::kChooseFolderAlt;
}

void FileDialog::build(std::string_view prompt, std::string_view type_text) {
  bool save = is_save();
  const Rect content{0, 0, 370, save ? 400 : 380};
  const char* title = save ? "Save File" : is_folder_chooser() ? "Choose Folder" : "Open File";
  // Centred, with a close box and a resize grip.
  window_ = layer_.create_window(content, window_style::kCentred | window_style::kCloseBox | window_style::kResizeGrip, title);
  if (save) window_->set_size_limits(370, 300, 4000, 4000);
  else window_->set_size_limits(300, 200, 4000, 4000);
  window_->close_command = dialog_command::kCancel;
  window_->command_handler = [this](Window*, const Notice& n) { command(n.command, n.value, n.modifiers); };
  window_->destroy_hook = [this](Window*) { window_ = nullptr; };

  auto root = std::make_unique<DialogRoot>();
  root->dialog = this;
  apply_creation(*root, content, creation::kVisible, 0);
  root->flags |= view_flag::kCanFocus;
  root->default_command = save ? dialog_command::kConfirm : dialog_command::kEnter;
  root->cancel_command = dialog_command::kCancel;
  root->key_options = kReturnTriggersDefault | kTabMovesFocus;
  root_ = root.get();

  auto label = make_label({10, 7, 370, 23}, creation::kVisible, prompt);
  label->id = dialog_view::kPrompt;
  root->adopt(std::move(label));
  auto levels = make_popup_button({10, 30, 290, 50}, creation::kVisible, dialog_command::kLevels);
  levels->id = dialog_view::kLevels;
  levels_ = static_cast<PopupButton*>(root->adopt(std::move(levels)));

  auto list = make_multi_column_list({10, 60, 360, 338}, creation::kVisible, dialog_command::kList,
                                     scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 18,
                                     list_option::kSingleSelection | list_option::kContextMenu |
                                         list_option::kDoubleClickOpens,
                                     dialog_columns());
  list->id = dialog_view::kList;
  list_ = static_cast<ListView*>(root->adopt(std::move(list)));
  list_->draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    if (row >= 0 && static_cast<size_t>(row) < rows_.size()) rows_.draw(*list_, static_cast<size_t>(row), state, c, rect);
  };
  list_->notice = [this](ListNotice kind, int32_t row, Modifiers m) {
    if (kind == ListNotice::kOpen && row >= 0) command(dialog_command::kList, static_cast<uint32_t>(row), m.bits());
  };
  list_->sort_changed = [this](int, int column) { sorted_by(column); };
  list_->row_name = [this](int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return std::string();
    const DialogRow& r = rows_.at(static_cast<size_t>(row));
    return name_for_drawing(rows_.name(r), r.encoding);
  };
  list_->key = [this](const KeyEvent& e) {
    if (e.code != Key::kBackspace) return false;
    command(dialog_command::kParent, 0, e.modifiers.bits());
    return true;
  };
  list_->context_menu = [this](int32_t row, PopupMenu& menu, Modifiers) {
    if (row < 0) return false;
    list_->rows().select_only(row);
    menu.add_item(MenuItem{dialog_command::kGetInfo, "Get Info"});
    if (!is_save()) {
      menu.add_separator();
      menu.add_item(MenuItem{dialog_command::kChooseRow, "Choose"});
    }
    menu.handler = [this, row](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) command(n.command, static_cast<uint32_t>(row), n.modifiers);
    };
    return true;
  };

  if (save) {
    auto name_label = make_label({10, 314, 80, 330}, creation::kVisible, "Name:", true);
    name_label->id = dialog_view::kNameLabel;
    root->adopt(std::move(name_label));
    auto name = make_text_box({80, 310, 360, 336}, creation::kVisible, 0, 0);
    name->id = dialog_view::kName;
    name_box_ = static_cast<TextBox*>(root->adopt(std::move(name)));
    auto type_label = make_label({10, 340, 80, 356}, creation::kVisible, "Type:", true);
    type_label->id = dialog_view::kTypeLabel;
    root->adopt(std::move(type_label));
    type_text_ = std::string(type_text.substr(0, kTypeTextLimit));
    auto type = make_label({80, 340, 420, 356}, creation::kVisible, type_text_);
    type->id = dialog_view::kType;
    type_label_ = static_cast<Label*>(root->adopt(std::move(type)));
    auto new_folder = make_push_button({10, 369, 120, 389}, creation::kVisible, dialog_command::kNewFolder,
                                       "New Folder...");
    new_folder->id = dialog_view::kNewFolder;
    root->adopt(std::move(new_folder));
  }
  const char* confirm = save ? "Save" : is_folder_chooser() ? "Choose" : "Open";
  auto cancel = make_push_button({150, 350, 230, 370}, creation::kVisible, dialog_command::kCancel, "Cancel");
  cancel->id = dialog_view::kCancel;
  root->adopt(std::move(cancel));
  auto ok = make_push_button({254, 347, 340, 373}, creation::kVisible | creation::kEmphasis, dialog_command::kConfirm,
                             confirm);
  ok->id = dialog_view::kConfirm;
  root->adopt(std::move(ok));

  window_->set_root(std::move(root));
  layout(content);
  root_->set_focused_child(save ? static_cast<View*>(name_box_) : static_cast<View*>(list_));
}

// The controls' places for a content of any size: those of the standard
// size (370 x 380, the save dialog 370 x 400), with the list growing and
// the buttons and the name box following the bottom and right edges.
void FileDialog::layout(const Rect& content) {
  if (!list_) return;
  const int32_t w = content.width(), h = content.height();
  auto place = [](View* v, const Rect& r) {
    if (v && !(v->bounds == r)) set_view_bounds(v, r);
  };
  auto view = [this](uint32_t id) { return root_->find_view(id); };
  if (is_save()) {
    place(view(dialog_view::kPrompt), {10, 7, w + 40, 23});
    place(list_, {10, 60, w - 10, h - 100});
    place(view(dialog_view::kNameLabel), {10, h - 86, 80, h - 70});
    place(view(dialog_view::kTypeLabel), {10, h - 60, 80, h - 44});
    place(name_box_, {80, h - 90, w - 10, h - 64});
    place(type_label_, {80, h - 60, w + 50, h - 44});
    place(view(dialog_view::kConfirm), {w - 110, h - 34, w - 24, h - 8});
    place(view(dialog_view::kCancel), {w - 204, h - 31, w - 124, h - 11});
    place(view(dialog_view::kNewFolder), {10, h - 31, 120, h - 11});
  } else {
    place(view(dialog_view::kPrompt), {10, 7, w, 23});
    place(list_, {10, 60, w - 10, h - 42});
    place(view(dialog_view::kConfirm), {w - 116, h - 33, w - 30, h - 7});
    place(view(dialog_view::kCancel), {w - 220, h - 30, w - 140, h - 10});
  }
}

FileDialog* make_dialog(WindowLayer& layer, uint32_t kind, DialogCallback callback, void* target, uint32_t command,
                        std::string_view prompt, uint32_t open_flags) {
  auto dialog = std::make_unique<FileDialog>(layer, kind);
  dialog->callback_ = callback;
  dialog->target_ = target;
  dialog->completion_ = command;
  dialog->open_flags_ = open_flags;
  dialog->build(prompt, {});
  FileDialog* d = dialog.release();
  live_dialogs().insert(d);
  return d;
}

void FileDialog::start() {
  // The last confirmed folder, when it is still there (gone since: the
  // volume list, without a word); else the volumes.
  if (const ItemRef* last = last_dialog_folder()) {
    auto from = shared_ref(duplicate_ref(last));
    load_folder(
        last->path, [from](FolderLook&) { return open_folder(Base::of(from.get()), {}, {}, 0, open_flags::kRead); },
        {}, true);
  } else {
    show_volumes();
  }
  window_->show(true);
}

FileDialog* open_file_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                             std::string_view prompt, uint32_t open_flags, uint32_t kind) {
  if (kind != dialog_kind::kFileOnly) kind = dialog_kind::kOpenFile;
  FileDialog* d = make_dialog(layer, kind, callback, target, command,
                              prompt.empty() ? "Choose a file to open:" : prompt, open_flags);
  d->start();
  return d;
}

FileDialog* choose_folder_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                                 std::string_view prompt, uint32_t open_flags, uint32_t kind) {
  if (kind != dialog_kind::kChooseFolderAlt) kind = dialog_kind::kChooseFolder;
  FileDialog* d =
      make_dialog(layer, kind, callback, target, command, prompt.empty() ? "Choose a folder:" : prompt, open_flags);
  d->start();
  return d;
}

FileDialog* save_file_dialog(WindowLayer& layer, DialogCallback callback, void* target, uint32_t command,
                             std::string_view default_name, uint16_t name_encoding, std::string_view prompt,
                             std::string_view type_text, uint32_t open_flags, uint32_t kind) {
  if (kind != dialog_kind::kSaveFolder) kind = dialog_kind::kSaveFile;
  auto dialog = std::make_unique<FileDialog>(layer, kind);
  dialog->callback_ = callback;
  dialog->target_ = target;
  dialog->completion_ = command;
  dialog->open_flags_ = open_flags;
  dialog->build(prompt.empty() ? "Save file as:" : prompt, type_text);
  // The name box holds the name in its encoding; the real name is kept
  // while it stays unchanged (malformed bytes and all).
  std::string_view cut = default_name.substr(0, prefix_within(default_name, name_encoding, 255));
  dialog->name_box_->set_text(cut, name_encoding);
  dialog->name_box_->select(0, default_name_selection(dialog->name_box_->text()));
  dialog->default_shown_ = {dialog->name_box_->text(), dialog->name_box_->encoding()};
  dialog->default_stored_ = {std::string(cut), name_encoding};
  FileDialog* d = dialog.release();
  live_dialogs().insert(d);
  d->start();
  return d;
}

void bring_dialog_to_front(FileDialog* dialog) {
  FileDialog& d = checked_dialog(dialog);
  if (d.window()) d.window()->show(true);
}

void dispose_dialog(FileDialog* dialog) {
  if (!dialog || !live_dialogs().count(dialog) || dialog->mark != kDialogMark) return;
  live_dialogs().erase(dialog);
  dialog->mark = 0;
  if (dialog->busy()) {
    // Disposed from inside its own command (a completion callback): the
    // window whose handler is running goes away on the next turn.
    if (dialog->window()) dialog->window()->show(false);
    delete_later(dialog->layer().loop(), std::unique_ptr<FileDialog>(dialog));
    return;
  }
  delete dialog;
}

// [SECTION] Commands

void FileDialog::beep() { layer_.platform().beep(); }

void FileDialog::report(const SError& error) { ShowErrorAlert(&error); }

void FileDialog::command(uint32_t number, uint32_t value, uint32_t modifiers) {
  if (mark != kDialogMark) return;
  ++busy_;
  struct Leave {
    FileDialog* d;
    ~Leave() { --d->busy_; }
  } leave{this};
  try {
    switch (number) {
      case dialog_command::kList: activate_row(static_cast<int32_t>(value), modifiers); break;
      case dialog_command::kEnter: {
        int32_t row = list_->rows().first_selected();
        if (row < 0) confirm(modifiers);
        else activate_row(row, modifiers);
        break;
      }
      case dialog_command::kLevels:
        if (value == 0) break;
        if (levels_ && value + 1 >= levels_->menu().items().size()) show_volumes();
        else show_levels_up(value);
        break;
      case dialog_command::kConfirm:
        if (is_save()) save(modifiers);
        else confirm(modifiers);
        break;
      case dialog_command::kCancel: complete(true, modifiers); break;
      case dialog_command::kParent: show_parent(); break;
      case dialog_command::kGetInfo: open_info(static_cast<int32_t>(value)); break;
      case dialog_command::kCloseInfo: close_info(); break;
      case dialog_command::kChooseRow:
        if (loading_) beep();
        else if (value < rows_.size()) {
          list_->rows().select_only(static_cast<int32_t>(value));
          selected_ = static_cast<int32_t>(value);
          confirm(modifiers);
        }
        break;
      case dialog_command::kNewFolder:
        if (!current_ || loading_) beep();
        else open_create_folder();
        break;
      case dialog_command::kCreateFolder: create_folder_now(); break;
      case dialog_command::kCancelCreate: close_create_folder(); break;
      case dialog_command::kReplace:
        close_replace();
        replace_ = true;
        replace_name_ = name_box_ ? name_box_->text() : std::string();
        save(modifiers);
        break;
      case dialog_command::kCancelReplace: close_replace(); break;
      default: break;
    }
  } catch (const SError& e) {
    report(e);
  }
}

// A double click on a row, or Enter on the selected one.
void FileDialog::activate_row(int32_t row, uint32_t modifiers) {
  if (loading_ || row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  if (opens_like_folder_row(r.kind)) {
    load_folder(row_path(row), [open = row_opener(row, open_flags::kRead)](FolderLook&) { return open(); });
    return;
  }
  list_->rows().select_only(row);
  selected_ = row;
  if (is_save()) {
    // A file of the folder: its name goes into the name box.
    name_box_->set_text(name_for_drawing(rows_.name(r), r.encoding));
    name_box_->select(0, default_name_selection(name_box_->text()));
    selected_ = -1;
    return;
  }
  confirm(modifiers);
}

// [SECTION] Confirming and saving

void FileDialog::confirm(uint32_t modifiers) {
  if (loading_) {
    beep();
    return;
  }
  if (selected_ < 0) selected_ = list_->rows().first_selected();
  if (selected_ >= 0 && static_cast<size_t>(selected_) >= rows_.size()) selected_ = -1;
  if (selected_ < 0) {
    if (kind_ == dialog_kind::kFileOnly || !current_) {
      beep();
      return;
    }
    folder_chosen_ = true;
  } else {
    const DialogRow& r = rows_.at(static_cast<size_t>(selected_));
    bool folder_row = opens_like_folder_row(r.kind);
    if (folder_row && files_only()) {
      // "Open" on a folder goes into it: a file chooser cannot yield it.
      int32_t row = selected_;
      selected_ = -1;
      activate_row(row, modifiers);
      return;
    }
    if (!folder_row && is_folder_chooser()) {
      selected_ = -1;
      beep();
      return;
    }
    if (!folder_row) {
      // The file is opened now, off the loop's thread, and is the result:
      // one that cannot be opened (a link whose target is gone) is
      // reported while the user can still choose another.
      int32_t row = selected_;
      struct FileLook {
        ItemOpener open;
        RefPtr file;
      };
      auto look = std::make_shared<FileLook>();
      look->open = row_opener(row, open_flags_ & kResultFlagsMask);
      chosen_.reset();
      task_.start(
          [look](std::stop_token) {
            look->file = look->open();
            look->open = nullptr;
          },
          [this, look, row, modifiers](const SError* error) {
            if (error) {
              selected_ = -1;
              report(*error);
              return;
            }
            chosen_ = std::move(look->file);
            selected_ = row;
            last_folder() = current_ ? duplicate_ref(current_.get()) : nullptr;
            ++busy_;
            complete(false, modifiers);
            --busy_;
          });
      return;
    }
  }
  last_folder() = current_ ? duplicate_ref(current_.get()) : nullptr;
  complete(false, modifiers);
}

void FileDialog::save(uint32_t modifiers) {
  if (loading_) {
    beep();
    return;
  }
  std::string text = name_box_->text();
  uint16_t encoding = name_box_->encoding();
  if (!text.empty() && (text[0] == '/' || text[0] == '~')) {
    go_to_typed_path(typed_text_utf8(text, encoding));
    return;
  }
  if (!current_ || text.empty()) {
    beep();
    return;
  }
  StoredName name{text, encoding};
  if (text == default_shown_.text && encoding == default_shown_.encoding) name = default_stored_;
  last_folder() = duplicate_ref(current_.get());
  created_.reset();
  made_new_ = false;
  uint32_t flags = open_flags_ ? open_flags_ : kDefaultSaveFlags;
  // With kOpenExisting the caller replaces the file itself (in one step,
  // once its new contents are complete): "Replace" then opens the file as
  // it is instead of emptying it. The question is asked all the same.
  bool caller_replaces = flags & open_flags::kOpenExisting;
  flags &= ~open_flags::kOpenExisting;
  // "Replace" answers for the name it was asked about, never for another
  // name typed afterwards.
  if (replace_ && replace_name_ == text) flags |= caller_replaces ? open_flags::kOpenExisting : open_flags::kReplace;
  // Without "Replace" a file of that name would have been refused.
  const bool made_new = !(flags & (open_flags::kOpenExisting | open_flags::kReplace));
  // The file is made off the loop's thread, in a folder reference of the
  // task's own.
  auto folder = shared_ref(duplicate_folder_handle(current_.get()));
  struct SaveLook {
    RefPtr file;
  };
  auto look = std::make_shared<SaveLook>();
  task_.start(
      [look, folder, name, flags, made_new](std::stop_token abandoned) {
        look->file = create_file(Base::of(folder.get()), {}, name.text, name.encoding, flags);
        // Nobody waits for it any more (the dialog was cancelled while the
        // disk did not answer): the file made for nothing goes again.
        if (made_new && abandoned.stop_requested()) {
          try {
            delete_file(look->file.get());
          } catch (const SError&) {
          }
        }
      },
      [this, look, name, flags, made_new, modifiers](const SError* error) {
        if (error) {
          if (error->code == err::kAlreadyExists && !(flags & open_flags::kReplace)) ask_replace(name.text, name.encoding);
          else report(*error);
          return;
        }
        created_ = std::move(look->file);
        made_new_ = made_new;
        saved_name_ = name;
        ++busy_;
        complete(false, modifiers);
        --busy_;
      });
}

void FileDialog::complete(bool cancelled, uint32_t modifiers) {
  // Whatever the dialog was still looking at is let go (a task blocked in
  // the kernel stays there; nothing of it comes back).
  task_.cancel();
  stop_loading();
  close_replace();
  close_create_folder();
  if (window_) window_->show(false);
  DialogCompletion record;
  record.target = target_;
  record.sender = this;
  record.command = completion_;
  record.kind = cancelled ? 2 : 1;
  record.value = cancelled ? 2 : 1;
  record.modifiers = modifiers;
  // The callback may dispose of the dialog: nothing of it is used after.
  if (callback_) {
    callback_(target_, record);
  } else if (layer_.command_dispatcher) {
    Notice n{nullptr, 0, record.command, record.kind, record.value, modifiers, 0};
    layer_.command_dispatcher(window_, n);
  }
}

// [SECTION] The result

RefPtr dialog_result(FileDialog* dialog, StoredName* name_out, uint32_t* kind_out) {
  return checked_dialog(dialog).result(name_out, kind_out);
}

bool dialog_made_new_file(FileDialog* dialog) { return checked_dialog(dialog).made_new_file(); }

RefPtr FileDialog::result(StoredName* name_out, uint32_t* kind_out) {
  if (name_out) *name_out = {};
  if (kind_out) *kind_out = 0;
  const uint32_t flags = open_flags_ & kResultFlagsMask;
  if (is_save()) {
    if (!created_) return nullptr;
    if (name_out) *name_out = saved_name_;
    if (kind_out) *kind_out = kind_ == dialog_kind::kSaveFolder ? 2 : 1;
    return std::move(created_);
  }
  // Nothing is looked up here: a folder is named by its path (it was just
  // listed), a file was opened when it was chosen.
  if (folder_chosen_) {
    folder_chosen_ = false;
    if (!current_) return nullptr;
    RefPtr ref = duplicate_ref(current_.get());
    ref->flags = flags;
    if (name_out) *name_out = display_name(current_.get());
    if (kind_out) *kind_out = 2;
    return ref;
  }
  int32_t row = selected_;
  selected_ = -1;
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  bool folder_row = opens_like_folder_row(r.kind);
  if (folder_row && kind_ == dialog_kind::kFileOnly) return nullptr;
  if (!folder_row && is_folder_chooser()) return nullptr;
  RefPtr ref;
  if (folder_row) {
    std::string path = row_path(row);
    if (path.empty()) return nullptr;
    ref = folder_ref(path);
    ref->flags = flags;
  } else {
    ref = std::move(chosen_);
    if (!ref) return nullptr;
  }
  if (name_out) *name_out = {std::string(rows_.name(r)), r.encoding};
  if (kind_out) *kind_out = (r.kind & kRowKindVolume) ? 2 : r.kind;
  return ref;
}

}  // namespace vh
