// The Settings window's appearance popup: the list of appearances (the
// default, a separator and the files of the "Appearances" folder, or the
// sixteen built-in themes when that folder is missing or empty), with the
// current one checked; choosing an item applies it at once.
//
// The two operations work on any popup menu button, so the 'aprm' view
// loaded from the Settings window's description serves as it is; the
// AppearancePopup view does both by itself for windows built by code.
//
// After every choice, also a refused or failed one, the popup checks the
// appearance that is installed: a damaged file leaves the previous
// appearance installed and shown, never the name of the one that failed.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/popup_button.h"
#include "services/appearance.h"

namespace vh {

// The extra word of menu items that name appearance files.
inline constexpr uint32_t kAppearanceFileItem = 1;

// Fills the popup from the selection and checks its current item.
void fill_appearance_list(AppearanceSelection& selection, PopupButton& popup);
// Chooses item `number` of a filled popup (or the hidden theme's number):
// applies it and keeps it in the selection. Errors (a missing file,
// damaged data) are raised; the previous appearance stays.
void choose_appearance(AppearanceSelection& selection, PopupButton& popup, uint32_t number);

// A popup menu button that lists and applies appearances itself, then
// sends its notice (kind 1, the item's index) as any popup menu button.
class AppearancePopup : public PopupButton {
 public:
  explicit AppearancePopup(AppearanceSelection& selection) : selection_(selection) {}
  void fill() { fill_appearance_list(selection_, *this); }

 protected:
  void item_chosen(size_t index, uint32_t modifiers) override;

 private:
  AppearanceSelection& selection_;
};

std::unique_ptr<AppearancePopup> make_appearance_popup(AppearanceSelection& selection, const Rect& bounds,
                                                       uint32_t creation_flags, uint32_t command);

}  // namespace vh
