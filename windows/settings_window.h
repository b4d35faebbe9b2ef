// The Settings window ("Vellumhoard Settings", loaded from the 'stng'
// description): the font of every file list, small icons in file lists,
// and the appearance. The appearance is applied the moment it is chosen
// (command 103); the font and small icons only by "Save" (101), which also
// writes the settings file. "Cancel" (102, Escape, the close box) leaves
// them as they were. The application handles the commands; the window
// knows what it shows and what the user chose.
#pragma once

#include <array>
#include <cstdint>

#include "framework/windows/window.h"
#include "services/appearance.h"

namespace vh {

class PopupButton;
class TickBox;

namespace settings_window {
struct FontChoice {
  const char* title;
  uint8_t number;
};
// The file list fonts, in menu order, with their font numbers.
inline constexpr std::array<FontChoice, 5> kFonts{{
    {"Riderazovu", 100},
    {"Derav-evored", 101},
    {"Zezid Ari", 102},
    {"Voziz Oze", 103},
    {"Zuradove", 104},
}};
}  // namespace settings_window

class SettingsWindow {
 public:
  // Loads the window (hidden) and fills it: the font whose number is
  // `font` is checked (none when it is not one of the choices), the tick
  // box shows `small_icons`, and the appearance popup lists the
  // appearances with the one in use checked.
  SettingsWindow(WindowLayer& layer, AppearanceSelection& selection, uint8_t font, bool small_icons);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  Window* window() const { return window_; }
  void show_in_front();

  // The font checked in the popup, or `current` when none is.
  uint8_t chosen_font(uint8_t current) const;
  bool small_icons_ticked() const;
  // Applies the appearance of popup item `item` at once. A file that
  // cannot be read or holds damaged data raises; the appearance in use
  // stays, and the popup shows it again.
  void choose_appearance(uint32_t item);

  PopupButton* font_popup() const { return font_; }
  TickBox* small_icons_box() const { return small_icons_; }
  PopupButton* appearance_popup() const { return appearance_; }

 private:
  WindowLayer& layer_;
  AppearanceSelection& selection_;
  Window* window_ = nullptr;
  PopupButton* font_ = nullptr;
  TickBox* small_icons_ = nullptr;
  PopupButton* appearance_ = nullptr;
};

}  // namespace vh
