// The Settings window, loaded from its view description.
#include "windows/settings_window.h"

#include "framework/controls/appearance_popup.h"
#include "framework/controls/load_window.h"
#include "framework/controls/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/controls/tick_box.h"
#include "services/error.h"

namespace vh {

using namespace settings_window;

// Loads the Settings window from its view description and binds three views by four-character
// code. It checks that they are a font popup, a tick box and an appearance popup, then fills them
// from the values passed in. If any view is missing or of another type, the window is destroyed
// and an error is thrown, so a constructed object has all three controls. chosen_font and
// small_icons_ticked only report what the user chose. choose_appearance applies an appearance
// through the shared AppearanceSelection. The destructor destroys the window only if the layer
// still reports it alive.
SettingsWindow::SettingsWindow(WindowLayer& layer, AppearanceSelection& selection, uint8_t font, bool small_icons)
    : layer_(layer), selection_(selection) {
  View* font_view = nullptr;
  View* small_view = nullptr;
  View* appearance_view = nullptr;
  const std::array<ViewBinding, 3> bindings{{
      {four_cc("flfn"), &font_view},
      {four_cc("flsi"), &small_view},
      {four_cc("aprm"), &appearance_view},
  }};
  window_ = load_window(layer, four_cc("stng"), bindings);
  font_ = dynamic_cast<PopupButton*>(font_view);
  small_icons_ = dynamic_cast<TickBox*>(small_view);
  appearance_ = dynamic_cast<PopupButton*>(appearance_view);
  if (!font_ || !small_icons_ || !appearance_) {
    layer.destroy_window(window_);
    ThrowError(err::kNoSuchView);
  }
  // Each item's value holds the font number, which chosen_font reads back.
  for (const FontChoice& f : kFonts) font_->add_item(f.title, 0, 0, f.number);
  for (size_t i = 0; i < kFonts.size(); ++i)
    if (kFonts[i].number == font) font_->check_item(i);
  small_icons_->set_state(small_icons ? kTickTicked : kTickClear);
  fill_appearance_list(selection_, *appearance_);
}

SettingsWindow::~SettingsWindow() {
  // The layer may already have destroyed the window, so it is checked first.
  if (window_ && layer_.alive(window_)) layer_.destroy_window(window_);
}

void SettingsWindow::show_in_front() {
  window_->show(true);
  layer_.activate(window_);
}

uint8_t SettingsWindow::chosen_font(uint8_t current) const {
  int checked = font_->checked_item();
  // With no item checked, or an index past the menu's end, the caller's current font is kept.
  if (checked < 0 || static_cast<size_t>(checked) >= font_->menu().items().size()) return current;
  return static_cast<uint8_t>(font_->menu().items()[static_cast<size_t>(checked)].value);
}

bool SettingsWindow::small_icons_ticked() const { return small_icons_->state() == kTickTicked; }

void SettingsWindow::choose_appearance(uint32_t item) { vh::choose_appearance(selection_, *appearance_, item); }

}  // namespace vh
