// Where a file dialog is: showing a folder (listed a slice per turn of the
// event loop), the volume list, the folder-levels popup, going up, typed
// paths and dropped folders.
#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>

#include "framework/views/list_view.h"
#include "framework/views/name_text.h"
#include "framework/views/popup_button.h"
#include "framework/views/text_box.h"
#include "services/deferred_ops.h"
#include "services/dropped_data.h"
#include "services/encoding.h"
#include "services/file_dialog.h"
#include "services/folder_listing.h"
#include "services/volumes.h"

namespace vh {
namespace {

// Entries read per turn of the loop: a few milliseconds of work, so input
// waits no longer than that while a long folder is listed.
constexpr size_t kEntriesPerTurn = 2048;
// The deferred operation of a listing step ("come back on a later turn").
constexpr uint8_t kPauseOperation = 6;

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's home folder, or empty when it cannot be told.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/' && is_folder(home)) return absolute_path(home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && is_folder(pw->pw_dir)) return pw->pw_dir;
  return {};
}

// "~" and "~/..." start at the home folder, "~name/..." at that user's.
std::string expand_tilde(const std::string& path) {
  if (path.empty() || path[0] != '~') return path;
  size_t slash = path.find('/');
  std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
  std::string home;
  if (user.empty()) {
    home = home_folder();
  } else if (const passwd* pw = getpwnam(user.c_str()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return path;
  return home == "/" && !rest.empty() ? rest : home + rest;
}

}  // namespace

// [SECTION] Folders

void FileDialog::show_folder(ItemRef* folder, std::function<void()> then) {
  RefPtr f(folder);
  std::unique_ptr<FolderReader> reader;
  try {
    reader = std::make_unique<FolderReader>(f.get());
  } catch (const SError& e) {
    // An unreadable folder: its error, and the dialog stays where it was.
    report(e);
    return;
  }
  cancel_listing();
  pending_ = std::move(f);
  reader_ = std::move(reader);
  listed_ = std::make_unique<FolderListing>();
  after_listing_ = std::move(then);
  make_deferred(pending_.get(), listing_step, this, kPauseOperation);
}

void FileDialog::listing_step(void* data, ItemRef* ref, uint32_t) {
  auto* dialog = static_cast<FileDialog*>(data);
  if (dialog->pending_.get() != ref || !dialog->reader_) return;
  dialog->continue_listing();
}

void FileDialog::continue_listing() {
  pause_done(pending_.get());
  bool more = false;
  try {
    more = reader_->read(*listed_, kEntriesPerTurn);
  } catch (const SError& e) {
    cancel_listing();
    report(e);
    return;
  }
  if (more) start_pause(pending_.get());
  else finish_listing();
}

void FileDialog::finish_listing() {
  reader_.reset();
  const ColumnHeader* header = list_->header();
  int column = header ? header->sort_column() : dialog_column::kName;
  rows_.fill_from_listing(*listed_, column);
  listed_.reset();
  current_ = std::move(pending_);
  refresh_list();
  fill_levels();
  if (trace) trace("dialog folder " + current_->path + " " + std::to_string(rows_.size()));
  std::function<void()> then = std::move(after_listing_);
  after_listing_ = nullptr;
  if (!then) return;
  // What follows may complete the dialog, whose callback may dispose of it:
  // as inside a command, the dialog then goes on a later turn.
  ++busy_;
  then();
  --busy_;
}

void FileDialog::cancel_listing() {
  reader_.reset();
  listed_.reset();
  after_listing_ = nullptr;
  pending_.reset();  // closing takes it off the deferred lists
}

void FileDialog::refresh_list() {
  selected_ = -1;
  folder_chosen_ = false;
  list_->rows().deselect_all();
  list_->set_row_count(static_cast<int32_t>(rows_.size()));
  list_->scroller().scroll_to(0, 0);
  list_->invalidate();
}

void FileDialog::sorted_by(int column) {
  rows_.sort(column);
  refresh_list();
}

bool FileDialog::is_volume_root(const ItemRef* folder) const {
  return folder->path == "/" || volume_at(folder->path).has_value();
}

// The folder's display name (selected), each parent's up to the volume,
// and "Volumes".
void FileDialog::fill_levels() {
  levels_->clear_items();
  if (current_) {
    StoredName name = display_name(current_.get());
    levels_->add_item(name.text, 0, 0, 0, name.encoding);
    RefPtr level(duplicate_ref(current_.get()));
    while (!is_volume_root(level.get())) {
      RefPtr parent(parent_folder(level.get(), open_flags::kNoParentIsFine));
      if (!parent) break;
      StoredName parent_name = display_name(parent.get());
      levels_->add_item(parent_name.text, 0, 0, 0, parent_name.encoding);
      level = std::move(parent);
    }
  }
  levels_->add_item("Volumes");
  levels_->check_item(0);
  levels_->invalidate();
}

void FileDialog::show_volumes() {
  cancel_listing();
  rows_.fill_from_volumes(list_volumes(), home_folder());
  current_.reset();
  refresh_list();
  fill_levels();
}

void FileDialog::show_levels_up(uint32_t levels) {
  if (!current_) return;
  RefPtr folder(duplicate_ref(current_.get()));
  for (uint32_t i = 0; i < levels; ++i) {
    RefPtr parent;
    if (!is_volume_root(folder.get())) parent.reset(parent_folder(folder.get(), open_flags::kNoParentIsFine));
    if (!parent) {
      // The parents ran out before: the volume list.
      show_volumes();
      return;
    }
    folder = std::move(parent);
  }
  show_folder(folder.release());
}

void FileDialog::show_parent() {
  if (!current_) return;
  if (is_volume_root(current_.get())) show_volumes();
  else show_levels_up(1);
}

// [SECTION] Typed paths

bool FileDialog::go_to_typed_path(const std::string& text) {
  if (text.empty() || (text[0] != '/' && text[0] != '~')) return false;
  // The name box holds Windows-1252; the file system's names are UTF-8.
  std::string path = expand_tilde(Cp1252ToUtf8(text));
  if (path.empty() || path[0] != '/') {
    report(SError{err::kNoSuchItemFs, nullptr, 0, 0, 0, path});
    return true;
  }
  auto restore_name = [this] {
    if (!name_box_) return;
    name_box_->set_text(default_shown_);
    name_box_->select(0, default_name_selection(default_shown_));
  };
  try {
    if (is_folder(path)) {
      show_folder(open_by_full_path(path, open_flags::kRead));
      restore_name();
      return true;
    }
    if (!is_save()) ThrowErrorAbout(err::kNoSuchItemFs, path);
    // A path to a new (or existing) file: its folder is shown and the file
    // saved there.
    PathParts parts = split_path(absolute_path(path));
    if (parts.name.empty() || !is_folder(parts.folder)) ThrowErrorAbout(err::kNoSuchItemFs, parts.folder);
    StoredName name = name_from_file_system(parts.name);
    default_shown_ = name_for_drawing(name.text, name.encoding);
    default_stored_ = name;
    restore_name();
    show_folder(open_by_full_path(parts.folder, open_flags::kRead), [this] { save(0); });
  } catch (const SError& e) {
    report(e);
  }
  return true;
}

// [SECTION] Drops

bool FileDialog::accepts_drop(const DroppedData& data) const { return data.has_files(); }

void FileDialog::dropped(const DroppedData& data) {
  try {
    RefPtr item(data.file(0, open_flags::kRead));
    if (!item) return;
    if (item->kind == kRefAlias) {
      // A link: its target, when that is a folder.
      PathParts parts = split_path(item->path);
      RefPtr parent(open_by_full_path(parts.folder, open_flags::kRead));
      StoredName name = name_from_file_system(parts.name);
      item.reset(open_folder(Base::of(parent.get()), {}, name.text, name.encoding, open_flags::kRead));
    }
    if (item->kind != kRefFolder) ThrowErrorAbout(196715, item->path);
    show_folder(item.release());
  } catch (const SError& e) {
    report(e);
  }
}

}  // namespace vh
