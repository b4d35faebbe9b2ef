// Following the catalogs folder: while the program runs, other programs
// (the companion, another copy of the program, a file manager) may add,
// replace, rewrite, rename and remove catalog files. A watch on the folder
// brings the rows in step within a second, and the actions that destroy or
// replace a catalog, a search and an export first look at the folder as it
// is now. The catalogs folder's lock is never waited for on the window's
// thread: an action that finds it held waits in turns of the loop, with an
// alert that says so and lets the user give up.
#include <algorithm>

#include "app/application.h"
#include "engine/catalog_folder_sync.h"
#include "services/alerts.h"
#include "services/folder_lock.h"
#include "services/folder_watch.h"
#include "windows/catalogs_window.h"

namespace vh {

namespace {
// The watch is looked at this often; a burst of changes (a file being
// copied in) is let settle for a turn before the folder is read, but never
// longer than kSettleLimitMs.
constexpr uint32_t kWatchMs = 250;
constexpr uint64_t kSettleLimitMs = 750;

std::string bad_file_key(const StoredName& name) { return std::to_string(name.encoding) + ':' + name.text; }
}  // namespace

struct Application::FolderFollower {
  std::unique_ptr<FolderWatch> watch;
  // The folder the watch is on: the catalogs folder removed and made again,
  // renamed away, or a link to it pointed elsewhere is watched anew.
  std::optional<FileIdentity> folder;
  Timer* timer = nullptr;
  bool dirty = false;
  uint64_t dirty_since = 0;
  // Files that could not be read, as they were when reported: each is
  // reported once until it changes.
  std::map<std::string, FileIdentity> reported;
};

struct Application::FolderWait {
  Application* app = nullptr;
  std::function<FileAction()> action;
  std::function<void(FileAction)> then;
  Timer* timer = nullptr;
  Alert* alert = nullptr;
};

void Application::follow_catalogs_folder() {
  const ItemRef* folder = catalogs_folder();
  if (!folder || follower_) return;
  follower_ = std::make_shared<FolderFollower>();
  follower_->watch = std::make_unique<FolderWatch>(folder->path);
  follower_->folder = identity_at(folder->path, ".");
  follower_->timer = layer_.loop().create_timer(
      [](void* data, Timer*) { static_cast<Application*>(data)->watch_tick(); }, this, kWatchMs, true);
  // What changed while the catalogs loaded.
  sync_with_catalogs_folder();
}

void Application::stop_following() {
  if (!follower_) return;
  layer_.loop().dispose_timer(follower_->timer);
  follower_.reset();
}

void Application::note_bad_catalog_file(const StoredName& name, const FileIdentity& read) {
  FileIdentity identity = read;
  const ItemRef* folder = catalogs_folder();
  if (!identity.known() && folder)
    identity = identity_at(folder->path, name_to_file_system(name.text, name.encoding)).value_or(FileIdentity{});
  if (follower_) follower_->reported[bad_file_key(name)] = identity;
  else pending_bad_.emplace_back(name, identity);
}

void Application::watch_tick() {
  if (!follower_) return;
  uint64_t now = layer_.loop().backend().now_ms();
  bool changed = follower_->watch->changed();
  // The watch follows the folder it was put on, not its path.
  const ItemRef* folder = catalogs_folder();
  std::optional<FileIdentity> here = folder ? identity_at(folder->path, ".") : std::nullopt;
  bool moved = here.has_value() != follower_->folder.has_value() ||
               (here && !here->same_file(*follower_->folder));
  if (moved && folder) {
    follower_->watch = std::make_unique<FolderWatch>(folder->path);
    follower_->folder = here;
    // What the folder holds now is read at once.
    sync_with_catalogs_folder();
    return;
  }
  if (changed && !follower_->dirty) {
    follower_->dirty = true;
    follower_->dirty_since = now;
  }
  if (!follower_->dirty) return;
  // Still changing: one more turn, unless it has been changing for long.
  if (changed && now - follower_->dirty_since < kSettleLimitMs) return;
  sync_with_catalogs_folder();
}

void Application::sync_with_catalogs_folder() {
  const ItemRef* folder = catalogs_folder();
  if (!folder || !loader_ || !loader_->finished() || !follower_) return;
  follower_->dirty = false;
  for (auto& [name, identity] : pending_bad_) follower_->reported[bad_file_key(name)] = identity;
  pending_bad_.clear();
  std::vector<FolderFile> files;
  try {
    files = catalog_folder_files(folder);
  } catch (const SError&) {
    // A catalogs folder that is gone holds no catalogs (it is watched
    // again once it is made anew); one that cannot be read now is looked at
    // again on the next change, the rows staying as they are.
    if (identity_at(folder->path, ".")) return;
  }
  FolderChanges changes = compare_with_folder(rows_, files);
  if (changes.empty()) return;
  if (trace) trace("folder changed");

  for (const auto& r : changes.renamed) {
    CatalogRow* row = rows_.find_by_number(r.row);
    if (!row) continue;
    row->name = r.name.text;
    row->name_encoding = r.name.encoding;
    if (BrowserWindow* b = browser(r.row)) b->window()->set_title_name(row->name, row->name_encoding);
  }
  if (!changes.renamed.empty()) rows_.sort_by(rows_.sort_column());
  // A row whose file is gone, or is another file now, goes with what it
  // holds open, as when the window itself deletes or replaces it.
  auto drop_row = [&](uint16_t number) {
    close_row_windows(number);
    rows_.remove(number);
  };
  for (uint16_t number : changes.removed) drop_row(number);
  for (uint16_t number : changes.changed) drop_row(number);

  std::vector<std::pair<StoredName, SError>> failures;
  for (const FolderFile& f : changes.added) {
    std::string key = bad_file_key(f.name);
    auto known = follower_->reported.find(key);
    if (known != follower_->reported.end() && known->second.unchanged_since(f.identity)) continue;
    try {
      // Only plain files are opened; anything else fails with its reason.
      FileIdentity identity;
      CatalogPtr catalog = read_catalog_file(folder, f.name, &identity);
      rows_.add_row(f.name.text, f.name.encoding, std::move(catalog), identity);
      follower_->reported.erase(key);
    } catch (const SError& e) {
      // A file that went meanwhile is no failure: the next look sees it gone.
      std::optional<FileIdentity> now =
          identity_at(folder->path, name_to_file_system(f.name.text, f.name.encoding));
      if (!now) continue;
      follower_->reported[key] = *now;
      failures.emplace_back(f.name, e);
    }
  }
  // Reported files that are gone are forgotten: a new file of that name is
  // reported again.
  for (auto it = follower_->reported.begin(); it != follower_->reported.end();) {
    bool present = std::any_of(files.begin(), files.end(),
                               [&](const FolderFile& f) { return bad_file_key(f.name) == it->first; });
    it = present ? std::next(it) : follower_->reported.erase(it);
  }
  catalogs_->refresh();
  for (const auto& [name, error] : failures) report_load_error(name, error);
  if (trace) trace_rows();
}

// [SECTION] Waiting for the catalogs folder's lock

void Application::act_on_catalogs_folder(std::function<FileAction()> action, std::function<void(FileAction)> then) {
  FileAction outcome = action();
  if (outcome != FileAction::kBusy) {
    then(outcome);
    return;
  }
  auto wait = std::make_shared<FolderWait>();
  wait->action = std::move(action);
  wait->then = std::move(then);
  FolderWait* w = wait.get();
  AlertRequest r;
  r.title = "Catalogs Folder";
  r.picture_kind = AlertPicture::kCaution;
  const ItemRef* folder = catalogs_folder();
  std::string holder = folder ? lock_holder_description(folder->path) : std::string();
  r.message = "Waiting for the catalogs folder, which " + (holder.empty() ? std::string("another program") : holder) +
              " is using. This goes on by itself once it is free.";
  r.button_titles[0] = "Cancel";
  r.commands[0] = kAlertCommandClose;
  // Closing the alert destroys this callback: nothing of it is read after.
  r.on_choose = [this, w](int, uint32_t) { end_folder_wait(w); };
  w->app = this;
  w->alert = open_alert(layer_, r);
  w->timer = layer_.loop().create_timer(
      [](void* data, Timer*) {
        auto* waiting = static_cast<FolderWait*>(data);
        waiting->app->retry_folder_wait(waiting);
      },
      w, kFolderLockRetryMs, true);
  if (trace) trace("waiting for the catalogs folder");
  folder_waits_.push_back(std::move(wait));
}

void Application::retry_folder_wait(FolderWait* wait) {
  FileAction outcome;
  try {
    outcome = wait->action();
  } catch (...) {
    end_folder_wait(wait);
    throw;
  }
  if (outcome == FileAction::kBusy) return;
  auto then = wait->then;
  end_folder_wait(wait);
  then(outcome);
}

void Application::end_folder_wait(FolderWait* wait) {
  auto it = std::find_if(folder_waits_.begin(), folder_waits_.end(), [&](const auto& w) { return w.get() == wait; });
  if (it == folder_waits_.end()) return;
  std::shared_ptr<FolderWait> ending = std::move(*it);
  folder_waits_.erase(it);
  layer_.loop().dispose_timer(ending->timer);
  // Already gone when its own "Cancel" ended the wait: closing ignores it.
  close_alert(ending->alert);
  if (trace) trace("catalogs folder wait over");
}

}  // namespace vh
