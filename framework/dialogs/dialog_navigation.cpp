// Where a file dialog is: showing a folder or the volume list (each looked
// up and listed by a background task while the list shows "Loading..."),
// the folder-levels popup, going up, typed paths and dropped folders.
//
// The tasks own what they touch: copies of paths and names, and their own
// references (a duplicate of the current folder's handle), never the
// dialog's. The folder levels and the volume a folder is the root of come
// from the mount table alone, never from the folders themselves.
//
// [SECTION] Loading
// [SECTION] Folders
// [SECTION] Rows
// [SECTION] Typed paths
// [SECTION] Drops
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "framework/controls/typed_text.h"
#include "services/dropped_data.h"
#include "services/encoding.h"
#include "framework/dialogs/file_dialog.h"
#include "services/folder_listing.h"
#include "services/volumes.h"

namespace vh {
namespace {

constexpr const char* kLoadingText = "Loading...";
// The longest path a dropped item may have.
constexpr size_t kDroppedPathLimit = 4095;

// The user's home folder, or empty when it cannot be told.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/' && is_folder_path(home)) return absolute_path(home);
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      is_folder_path(found->pw_dir))
    return found->pw_dir;
  return {};
}

// "~" and "~/..." start at the home folder, "~name/..." at that user's.
std::string expand_tilde(const std::string& path) {
  if (path.empty() || path[0] != '~') return path;
  size_t slash = path.find('/');
  std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
  std::string home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (user.empty()) {
    home = home_folder();
  } else if (getpwnam_r(user.c_str(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
    home = found->pw_dir;
  }
  if (home.empty()) return path;
  return home == "/" && !rest.empty() ? rest : home + rest;
}

}  // namespace

std::shared_ptr<ItemRef> shared_ref(RefPtr ref) { return std::shared_ptr<ItemRef>(std::move(ref)); }

std::string joined_path(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool FileDialog::is_volume_root(const ItemRef* folder) {
  return folder->path == "/" || volume_at(folder->path).has_value();
}

// [SECTION] Loading

const ItemRef* FileDialog::shown_folder() const {
  if (!loading_) return current_.get();
  if (loading_volumes_) return nullptr;
  return pending_ ? pending_.get() : current_.get();
}

void FileDialog::begin_loading(const std::string& shown_path, bool volumes) {
  loading_ = true;
  loading_volumes_ = volumes;
  pending_.reset();
  if (!shown_path.empty() && shown_path[0] == '/') pending_ = folder_ref(shown_path);
  list_->set_placeholder(kLoadingText);
  refresh_list();
  fill_levels();
}

void FileDialog::stop_loading() {
  if (!loading_) return;
  loading_ = false;
  loading_volumes_ = false;
  pending_.reset();
  list_->set_placeholder({});
  refresh_list();
  fill_levels();
}

void FileDialog::load_folder(const std::string& shown_path, FolderOpener open,
                             std::function<void(FolderLook&)> then, bool quiet) {
  auto look = std::make_shared<FolderLook>();
  look->open = std::move(open);
  // The task of the folder shown before (or of anything else) is let go.
  task_.cancel();
  begin_loading(shown_path, false);
  try {
    task_.start(
        [look](std::stop_token) {
          look->folder = look->open(*look);
          look->open = nullptr;
          if (!look->folder) ThrowError(err::kNoSuchItemFs);
          look->listing = list_folder(look->folder.get(), false);
        },
        [this, look, then = std::move(then), quiet](const SError* error) {
          if (!error) {
            show_loaded(*look, then);
            return;
          }
          stop_loading();
          // Gone since (the last folder of an earlier dialog): the volumes.
          if (quiet) show_volumes();
          else report(*error);
        });
  } catch (...) {
    stop_loading();  // no thread for the task: the list shows what it held
    throw;
  }
}

void FileDialog::show_loaded(FolderLook& look, const std::function<void(FolderLook&)>& then) {
  loading_ = false;
  loading_volumes_ = false;
  pending_.reset();
  list_->set_placeholder({});
  const ColumnHeader* header = list_->header();
  int column = header ? header->sort_column() : dialog_column::kName;
  rows_.fill_from_listing(look.listing, column);
  look.listing = {};
  current_ = std::move(look.folder);
  refresh_list();
  fill_levels();
  if (trace) trace("dialog folder " + current_->path + " " + std::to_string(rows_.size()));
  if (!then) return;
  // What follows may complete the dialog, whose callback may dispose of it:
  // as inside a command, the dialog then goes on a later turn.
  ++busy_;
  then(look);
  --busy_;
}

// [SECTION] Folders

void FileDialog::show_folder(RefPtr folder, std::function<void()> then) {
  std::string path = checked_ref(folder.get()).path;
  auto given = shared_ref(std::move(folder));
  std::function<void(FolderLook&)> after;
  if (then) after = [then = std::move(then)](FolderLook&) { then(); };
  // The reference goes to the task, which lists through it.
  load_folder(path, [given](FolderLook&) { return duplicate_folder_handle(given.get()); }, std::move(after));
}

void FileDialog::refresh_list() {
  selected_ = -1;
  folder_chosen_ = false;
  list_->rows().deselect_all();
  list_->set_row_count(loading_ ? 0 : static_cast<int32_t>(rows_.size()));
  list_->scroller().scroll_to(0, 0);
  list_->invalidate();
}

void FileDialog::sorted_by(int column) {
  rows_.sort(column);
  refresh_list();
}

// The folder's display name (selected), each parent's up to the volume,
// and "Volumes".
void FileDialog::fill_levels() {
  levels_->clear_items();
  if (const ItemRef* shown = shown_folder()) {
    StoredName name = display_name(shown);
    levels_->add_item(name.text, 0, 0, 0, name.encoding);
    RefPtr level(duplicate_ref(shown));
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
  struct VolumesLook {
    std::vector<VolumeInfo> volumes;
    std::string home;
  };
  auto look = std::make_shared<VolumesLook>();
  task_.cancel();
  begin_loading({}, true);
  try {
    task_.start(
        [look](std::stop_token) {
          // Every volume is asked for its size: one that does not answer
          // holds up this thread only.
          look->volumes = list_volumes();
          look->home = home_folder();
        },
        [this, look](const SError* error) {
          loading_ = false;
          loading_volumes_ = false;
          list_->set_placeholder({});
          rows_.fill_from_volumes(look->volumes, look->home);
          current_.reset();
          refresh_list();
          fill_levels();
          if (trace) trace("dialog volumes " + std::to_string(rows_.size()));
          if (error) report(*error);
        });
  } catch (...) {
    stop_loading();  // no thread for the task: the list shows what it held
    throw;
  }
}

void FileDialog::show_levels_up(uint32_t levels) {
  const ItemRef* shown = shown_folder();
  if (!shown) return;
  RefPtr folder(duplicate_ref(shown));
  for (uint32_t i = 0; i < levels; ++i) {
    RefPtr parent;
    if (!is_volume_root(folder.get())) parent = parent_folder(folder.get(), open_flags::kNoParentIsFine);
    if (!parent) {
      // The parents ran out before: the volume list.
      show_volumes();
      return;
    }
    folder = std::move(parent);
  }
  auto target = shared_ref(std::move(folder));
  load_folder(target->path, [target](FolderLook&) {
    return open_folder(Base::of(target.get()), {}, {}, 0, open_flags::kRead);
  });
}

void FileDialog::show_parent() {
  const ItemRef* shown = shown_folder();
  if (!shown) return;
  if (is_volume_root(shown)) show_volumes();
  else show_levels_up(1);
}

// [SECTION] Rows

std::string FileDialog::row_path(int32_t row) const {
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  if (r.kind & kRowKindVolume) return volume_mount_point(r.volume).value_or(std::string());
  if (r.home) return rows_.home_path();
  if (!current_) return {};
  return joined_path(current_->path, name_to_file_system(rows_.name(r), r.encoding));
}

FileDialog::ItemOpener FileDialog::row_opener(int32_t row, uint32_t flags) const {
  const DialogRow& r = rows_.at(static_cast<size_t>(row));
  if (r.kind & kRowKindVolume) {
    uint32_t volume = r.volume;
    return [volume, flags] { return open_folder(Base::volume(volume), {}, {}, 0, flags); };
  }
  if (r.home) {
    std::string home = rows_.home_path();
    return [home, flags] { return open_by_full_path(home, flags); };
  }
  if (!current_) ThrowError(err::kInvalidValue);
  // Found inside the current folder through a handle of the task's own.
  auto parent = shared_ref(duplicate_folder_handle(current_.get()));
  std::string name(rows_.name(r));
  uint16_t encoding = r.encoding;
  if (opens_like_folder(r.kind))
    return [parent, name, encoding, flags] { return open_folder(Base::of(parent.get()), {}, name, encoding, flags); };
  return [parent, name, encoding, flags] { return open_file(Base::of(parent.get()), {}, name, encoding, flags); };
}

// [SECTION] Typed paths

bool FileDialog::go_to_typed_path(const std::string& utf8) {
  if (utf8.empty() || (utf8[0] != '/' && utf8[0] != '~')) return false;
  const std::string& typed = utf8;
  bool save_dialog = is_save();
  // The folder it names, or (saving) the folder of the file it names; the
  // home folders of "~" are looked up by the task too.
  FolderOpener open = [typed, save_dialog](FolderLook& look) -> RefPtr {
    std::string path = expand_tilde(typed);
    if (path.empty() || path[0] != '/') ThrowErrorAbout(err::kNoSuchItemFs, path);
    if (is_folder_path(path)) return open_by_full_path(path, open_flags::kRead);
    if (!save_dialog) ThrowErrorAbout(err::kNoSuchItemFs, path);
    // A path to a new (or existing) file: its folder is shown and the file
    // saved there.
    PathParts parts = split_path(absolute_path(path));
    if (parts.name.empty() || !is_folder_path(parts.folder)) ThrowErrorAbout(err::kNoSuchItemFs, parts.folder);
    look.file_name = parts.name;
    return open_by_full_path(parts.folder, open_flags::kRead);
  };
  load_folder(typed[0] == '/' ? typed : std::string(), std::move(open), [this](FolderLook& look) {
    if (!look.file_name.empty()) {
      StoredName name = name_from_file_system(look.file_name);
      TypedText shown = typed_text(name.text, name.encoding);
      default_shown_ = {shown.bytes, shown.encoding};
      default_stored_ = name;
    }
    if (name_box_) {
      name_box_->set_text(default_shown_.text, default_shown_.encoding);
      name_box_->select(0, default_name_selection(default_shown_.text));
    }
    if (!look.file_name.empty()) save(0);
  });
  return true;
}

// [SECTION] Drops

bool FileDialog::accepts_drop(const DroppedData& data) const { return data.has_files(); }

void FileDialog::dropped(const DroppedData& data) {
  std::string path = data.path(0);
  if (path.empty() || path.size() > kDroppedPathLimit) return;
  load_folder(path[0] == '/' ? path : std::string(), [path](FolderLook&) -> RefPtr {
    RefPtr item(open_by_full_path(path, open_flags::kRead));
    if (item->kind == kRefAlias) {
      // A link: its target, when that is a folder.
      PathParts parts = split_path(item->path);
      RefPtr parent(open_by_full_path(parts.folder, open_flags::kRead));
      StoredName name = name_from_file_system(parts.name);
      item = open_folder(Base::of(parent.get()), {}, name.text, name.encoding, open_flags::kRead);
    }
    if (item->kind != kRefFolder) ThrowErrorAbout(err::kExpectedFolder, item->path);
    return item;
  });
}

}  // namespace vh
