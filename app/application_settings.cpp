// The settings file as the application applies and collects it: window
// frames (put back onto a monitor that exists), the Find window's place,
// small icons, the file list font, the Catalogs list's column layout and
// the appearance. The browser defaults (frame, folder-tree width, column
// layout) change only through a browser's "Save Window Location/Size"
// (application_browsers.cpp). Open browsers and the search results follow
// the list font and small icons.
#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "services/alerts.h"
#include "services/file_system.h"
#include "windows/catalogs_window.h"
#include "windows/find_window.h"
#include "windows/results_window.h"

namespace vh {

namespace {

int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

Frame16 frame16(const Rect& r) { return {clamp16(r.left), clamp16(r.top), clamp16(r.right), clamp16(r.bottom)}; }

Rect rect_of(const Frame16& f) { return {f.left, f.top, f.right, f.bottom}; }

// A frame never saved reads as zeroes; a damaged one may be inside out.
bool usable(const Frame16& f) { return f.right > f.left && f.bottom > f.top; }

}  // namespace

SettingsValues Application::collect_settings() const {
  SettingsValues v = kept_;
  v.catalogs_frame = frame16(catalogs_->window()->native.frame);
  v.results_frame = frame16(results_->window()->native.frame);
  const Rect& find = find_->window()->native.frame;
  v.find_left = clamp16(find.left);
  v.find_top = clamp16(find.top);
  v.small_icons = catalogs_->small_icons();
  v.list_font = catalogs_->list_font();
  v.catalogs_layout.fill(0);
  catalogs_->list()->header()->write_layout(v.catalogs_layout);
  return v;
}

void Application::apply_settings(const SettingsValues& v) {
  kept_ = v;
  if (usable(v.catalogs_frame)) layer_.restore_frame(catalogs_->window(), rect_of(v.catalogs_frame));
  Rect find = find_->window()->native.frame;
  if (find.right > find.left) {
    Rect moved{v.find_left, v.find_top, v.find_left + find.width(), v.find_top + find.height()};
    layer_.restore_frame(find_->window(), moved);
  }
  if (usable(v.results_frame)) layer_.restore_frame(results_->window(), rect_of(v.results_frame));
  catalogs_->set_small_icons(v.small_icons);
  catalogs_->set_list_font(v.list_font);
  apply_browser_list_settings();
  results_->set_small_icons(v.small_icons);
  results_->set_list_font(v.list_font);
  ColumnHeader* header = catalogs_->list()->header();
  LayoutStatus status = header->read_layout(v.catalogs_layout);
  if (status == LayoutStatus::kApplied || status == LayoutStatus::kAppliedExceptOrder) {
    catalogs_->list()->layout();
    int sort = header->sort_column();
    rows_.sort_by(sort == ColumnHeader::kNoColumn ? kColumnName : sort);
    catalogs_->refresh();
  }
}

void Application::load_settings() {
  // Appearance files live in the data folder's "Appearances", beside the
  // catalogs and the settings file.
  set_program_folder(data_folder_);
  std::string problem;
  SettingsFile file = read_settings_file(data_folder_, &problem);
  settings_problem_ = problem;
  if (file.settings) apply_settings(*file.settings);
  if (file.appearance) appearance_.load(*file.appearance);
}

void Application::save_settings() {
  std::vector<uint8_t> saved = appearance_.save();
  AppearanceBlock block{};
  std::memcpy(block.data(), saved.data(), std::min(saved.size(), block.size()));
  write_settings_file(data_folder_, collect_settings(), block);
}

}  // namespace vh
