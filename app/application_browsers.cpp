// Browsers, the Get Info windows and the real item, as the Catalogs window,
// the browsers and the search results reach them.
#include <algorithm>

#include "app/application.h"
#include "app/commands.h"
#include "framework/loop/delete_later.h"
#include "framework/views/name_text.h"
#include "services/alerts.h"
#include "services/encoding.h"
#include "services/real_item.h"
#include "windows/catalogs_window.h"
#include "windows/item_info_window.h"

namespace vh {

namespace {

int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

// [SECTION] Browsers

BrowserWindow* Application::browser(uint16_t catalog) const {
  auto it = browsers_.find(catalog);
  return it != browsers_.end() ? it->second.get() : nullptr;
}

BrowserWindow* Application::browser_of(const Window* window) const {
  for (const auto& [number, b] : browsers_)
    if (b->window() == window) return b.get();
  return nullptr;
}

void Application::open_browser(uint16_t catalog, std::optional<uint32_t> item) {
  CatalogRow* row = rows_.find_by_number(catalog);
  if (!row) {
    layer_.platform().beep();
    return;
  }
  // The item's folder; an item the catalog does not have shows the root.
  uint32_t folder = 0;
  uint32_t selected = item.value_or(0);
  if (selected != 0) {
    uint32_t parent = 0;
    if (catalog_parent(row->catalog.get(), selected, parent, nullptr)) folder = parent;
    else selected = 0;
  }
  std::unique_ptr<BrowserWindow>& b = browsers_[catalog];
  const bool fresh = !b;
  if (fresh) {
    BrowserSettings s;
    const Frame16& f = kept_.browser_frame;
    if (f.right > f.left && f.bottom > f.top) s.frame = {f.left, f.top, f.right, f.bottom};
    s.tree_width = kept_.tree_width;
    s.layout = kept_.browser_layout;
    s.small_icons = catalogs_->small_icons();
    s.list_font = catalogs_->list_font();
    b = std::make_unique<BrowserWindow>(layer_, rows_, catalog, s);
    b->trace = trace;
    // The row's entry among the windows rows hold: whatever removes the row
    // (deleting it, replacing its catalog) closes what the row holds open,
    // the browser with it.
    row_windows_[catalog];
  }
  b->show_folder(folder);
  if (selected != 0) b->select_item(selected);
  if (fresh) b->fill_tree();
  layer_.forget_minimised(b->window());
  b->window()->show(true);
  layer_.activate(b->window());
  if (trace) trace("browser open " + row->name);
}

void Application::close_browser(uint16_t catalog) {
  auto it = browsers_.find(catalog);
  if (it == browsers_.end()) return;
  // The window may be in the middle of its own event: it goes on a later
  // turn, hidden and deaf at once.
  std::unique_ptr<BrowserWindow> closing = std::move(it->second);
  browsers_.erase(it);
  closing->window()->show(false);
  closing->window()->command_handler = [](Window*, const Notice&) {};
  delete_later(layer_.loop(), std::move(closing));
  if (trace) trace("browser closed");
}

void Application::apply_browser_list_settings() {
  for (const auto& [number, b] : browsers_) {
    b->set_small_icons(catalogs_->small_icons());
    b->set_list_font(catalogs_->list_font());
  }
}

void Application::browser_command(Window* w, const Notice& n) {
  BrowserWindow* b = browser_of(w);
  if (!b) return;
  const uint16_t catalog = b->catalog_number();
  switch (n.command) {
    case command::kBrowserClose:
      close_browser(catalog);
      break;
    case command::kBrowserGetInfo:
    case command::kBrowserShowReal:
    case command::kBrowserOpenReal: {
      const BrowserEntry* e = b->entry_at(n.value);
      if (!e) break;  // a stale row
      if (n.command == command::kBrowserGetInfo) open_item_info(catalog, e->item);
      else locate_real_item(catalog, e->item, n.command == command::kBrowserOpenReal);
      break;
    }
    case command::kBrowserSaveFrame: {
      // Windows opened later start with these; open ones stay as they are.
      Rect f = b->frame();
      kept_.browser_frame = {clamp16(f.left), clamp16(f.top), clamp16(f.right), clamp16(f.bottom)};
      kept_.tree_width = b->tree_width();
      b->write_layout(kept_.browser_layout);
      if (trace) trace("browser defaults saved");
      break;
    }
    default:
      b->command(n);
      break;
  }
}

// [SECTION] Get Info

void Application::open_item_info(uint16_t catalog, uint32_t item) {
  CatalogRow* row = rows_.find_by_number(catalog);
  std::optional<ItemInfo> info = row ? describe_item(row->catalog.get(), item) : std::nullopt;
  if (!info) {
    layer_.platform().beep();
    return;
  }
  Window* w = open_item_info_window(layer_, *info, command::kLoadErrorOk);
  // The window's close command is its own, whatever else the number means.
  w->command_handler = [this](Window* window, const Notice& n) {
    if (n.command == command::kLoadErrorOk) close_item_info(window);
  };
  info_windows_.push_back(w);
  if (trace) trace("info " + info->title + " " + info->name.text + " " + info->size + " " + info->items);
}

void Application::close_item_info(Window* w) {
  auto it = std::find(info_windows_.begin(), info_windows_.end(), w);
  if (it == info_windows_.end()) return;
  info_windows_.erase(it);
  layer_.destroy_window(w);
}

// [SECTION] The real item

void Application::locate_real_item(uint16_t catalog, uint32_t item, bool open) {
  CatalogRow* row = rows_.find_by_number(catalog);
  std::vector<uint8_t> path = row ? catalog_item_path(row->catalog.get(), item) : std::vector<uint8_t>{};
  if (path.empty()) {
    layer_.platform().beep();
    return;
  }
  // The item is placed by the volumes' names alone: no disk is asked
  // anything, and the mount table is read off the loop's thread, so a disk
  // or a share that does not answer holds up no window.
  auto volumes = std::make_shared<std::vector<VolumeInfo>>();
  BackgroundTask* task = real_item_tasks_.emplace_back(std::make_unique<BackgroundTask>(layer_.loop())).get();
  auto forget = [this, task] {
    real_item_tasks_.remove_if([task](const std::unique_ptr<BackgroundTask>& t) { return t.get() == task; });
  };
  try {
    task->start([volumes](std::stop_token) { *volumes = list_volumes_unsized(); },
                [this, forget, path = std::move(path), volumes, open](const SError* error) {
                  forget();
                  if (error) layer_.platform().beep();
                  else place_real_item(path, *volumes, open);
                });
  } catch (...) {
    forget();
    throw;
  }
}

void Application::place_real_item(const std::vector<uint8_t>& path, const std::vector<VolumeInfo>& volumes,
                                  bool open) {
  RealItem real = resolve_real_item(path, volumes);
  AlertRequest r;
  r.title = "Vellumhoard";
  r.picture_kind = AlertPicture::kCaution;
  r.commands[0] = kAlertCommandClose;  // "OK" closes it
  switch (real.status) {
    case RealItem::Status::kFound:
      if (hand_to_desktop(real, open ? RealItemAction::kOpen : RealItemAction::kReveal)) {
        if (trace) trace(std::string(open ? "open real " : "show real ") + (open ? real.path : real.folder));
        return;
      }
      r.set_message(MessageBuilder()
                        .words("\x93")
                        .utf8(real.path)
                        .words(std::string("\x94 could not be ") + (open ? "opened" : "shown") +
                               ": the desktop has no program to hand it to (xdg-open was not found).")
                        .done());
      break;
    case RealItem::Status::kNoVolume:
      r.set_message(missing_volume_text(real.volume));
      break;
    case RealItem::Status::kUnsafeName:
      r.message = "The catalog records a name for this item that cannot be part of a path; it is not followed.";
      break;
    case RealItem::Status::kNoPath:
      layer_.platform().beep();
      return;
  }
  if (trace) trace("real item alert " + message_as_utf8(r.message_text()));
  show_alert(r);
}

}  // namespace vh
