// The appearance popup.
#include "framework/controls/appearance_popup.h"

#include <vector>

#include "framework/views/controls.h"

namespace vh {
namespace {

// The selection's items as the popup holds them.
std::vector<AppearanceSelection::Item> items_of(const PopupButton& popup) {
  // Rebuilds the item list from the menu in menu order, taking the file mark from the extra word
  // that fill_appearance_list sets, so `number` in choose refers to the same items the user saw.
  std::vector<AppearanceSelection::Item> items;
  for (const MenuItem& m : popup.menu().items())
    items.push_back({m.title, m.encoding, (m.extra & kAppearanceFileItem) != 0, m.separator});
  return items;
}

// Checks the item of the installed appearance: the one whose text is the
// selection's name, item 0 for the default or a name not listed.
void check_installed(const AppearanceSelection& selection, PopupButton& popup) {
  // Starts at item 0, so an empty selection name or a name matching no item checks the first item;
  // separators are skipped so they can never match.
  size_t checked = 0;
  const auto& items = popup.menu().items();
  if (!selection.name().empty())
    for (size_t i = 0; i < items.size(); ++i)
      if (!items[i].separator && items[i].title == selection.name()) {
        checked = i;
        break;
      }
  popup.check_item(checked);
}

}  // namespace

void fill_appearance_list(AppearanceSelection& selection, PopupButton& popup) {
  size_t selected = 0;
  // list reports the current item through `selected`; it is checked only after the popup has been
  // rebuilt.
  std::vector<AppearanceSelection::Item> items = selection.list(&selected);
  popup.clear_items();
  for (const AppearanceSelection::Item& item : items) {
    if (item.separator) popup.add_separator();
    else popup.add_item(item.text, 0, item.is_file ? kAppearanceFileItem : 0, 0, item.encoding);
  }
  popup.check_item(selected);
}

void choose_appearance(AppearanceSelection& selection, PopupButton& popup, uint32_t number) {
  // The installed appearance is checked on both paths: when choose throws, the previous appearance
  // is still installed and is shown again before the error goes on.
  try {
    selection.choose(items_of(popup), number);
  } catch (...) {
    check_installed(selection, popup);
    throw;
  }
  check_installed(selection, popup);
}

void AppearancePopup::item_chosen(size_t index, uint32_t modifiers) {
  // The appearance is applied first; the base class sends the notice only when choose did not
  // throw.
  choose_appearance(selection_, *this, static_cast<uint32_t>(index));
  PopupButton::item_chosen(index, modifiers);
}

std::unique_ptr<AppearancePopup> make_appearance_popup(AppearanceSelection& selection, const Rect& bounds,
                                                       uint32_t creation_flags, uint32_t command) {
  auto p = std::make_unique<AppearancePopup>(selection);
  p->view_class = &popup_button_class();
  apply_creation(*p, bounds, creation_flags, command);
  p->set_menu_options(0x02);
  p->fill();
  return p;
}

}  // namespace vh
