// The Settings window's commands: opening it (100), "Save" (101), "Cancel"
// (102), the appearance popup (103), and the list settings it applies to
// every file list.
#include <cstdio>

#include "app/application.h"
#include "framework/lists/list_view.h"
#include "framework/controls/popup_button.h"
#include "services/theme_colours.h"
#include "windows/catalogs_window.h"
#include "windows/results_window.h"
#include "windows/settings_window.h"

namespace vh {

void Application::open_settings_window() {
  if (!settings_window_)
    settings_window_ = std::make_shared<SettingsWindow>(layer_, appearance_, catalogs_->list_font(),
                                                        catalogs_->small_icons());
  settings_window_->show_in_front();
  if (trace) {
    const Rect& f = settings_window_->window()->native.frame;
    Point popup = settings_window_->window()->content_to_screen(
        {settings_window_->appearance_popup()->bounds.left + 20, settings_window_->appearance_popup()->bounds.top + 10});
    trace("settings open " + std::to_string(f.left) + " " + std::to_string(f.top) + " popup " +
          std::to_string(popup.x) + " " + std::to_string(popup.y));
  }
}

void Application::save_settings_window() {
  if (!settings_window_) return;
  uint8_t font = settings_window_->chosen_font(catalogs_->list_font());
  bool small = settings_window_->small_icons_ticked();
  settings_window_.reset();
  apply_list_settings(font, small);
  // Raises when the file cannot be written: the error is reported at the
  // edge of this event and the settings stay applied for this run.
  save_settings();
  if (trace) trace("settings saved");
}

void Application::cancel_settings_window() {
  if (!settings_window_) return;
  settings_window_.reset();
  if (trace) trace("settings closed");
}

void Application::settings_appearance_chosen(uint32_t item) {
  if (!settings_window_) return;
  settings_window_->choose_appearance(item);
  if (trace) {
    // With the colour the sorted column of a list now has, for a test
    // that checks the windows' pixels.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", theme_colour(theme::kListSortColumn) & 0xFFFFFF);
    trace("appearance " + std::string(colour) + " " +
          (appearance_.name().empty() ? std::string("default") : appearance_.name()));
  }
}

// Every file list takes them: the Catalogs list, the search results, and
// each open browser's file list and folder tree.
void Application::apply_list_settings(uint8_t font, bool small_icons) {
  if (font == catalogs_->list_font() && small_icons == catalogs_->small_icons()) return;
  catalogs_->set_small_icons(small_icons);
  catalogs_->set_list_font(font);
  catalogs_->list()->layout();
  catalogs_->list()->invalidate();
  results_->set_small_icons(small_icons);
  results_->set_list_font(font);
  apply_browser_list_settings();
  if (trace) trace("list settings " + std::to_string(font) + " " + (small_icons ? "small" : "large"));
}

}  // namespace vh
