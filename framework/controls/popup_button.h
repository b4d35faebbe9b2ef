// The popup menu button ('BPMN'): shows the title of its menu's checked
// item and opens the menu below itself when pressed. The items are filled
// in by the application.
//
// A press (not one that closed another popup) on an enabled button in a
// shown window opens the menu, highlighted, and the press goes on in the
// menu: dragging to an item and releasing chooses it. A press while the
// menu is open closes it. Choosing an item that exists and is not disabled
// sets view flag 0x1000 and sends a notice of kind 1 with the item's index
// as the value and the item's extra word after the modifiers, under the
// item's command number, or the button's when the item has none. Dimming
// the button closes its open menu. From the keyboard (it takes the focus
// from Tab) Space, Up and Down open the menu.
//
// Drawing: a button at most 28 pixels wide uses the appearance's narrow
// popup pictures (77-79, with the arrow picture of slot + 4); a wider one
// the push button pictures (9-11) with the title at the left and an arrow
// at the right; without pictures, a plain face and outline.
#pragma once

#include <memory>
#include <string_view>

#include "framework/windows/popup_menu.h"
#include "framework/views/view.h"

namespace vh {

class PopupButton : public View {
 public:
  PopupButton();
  ~PopupButton() override;

  PopupMenu& menu() { return *menu_; }
  const PopupMenu& menu() const { return *menu_; }
  // Menu options (0x02: choosing makes the item the only checked one;
  // 0x04: choosing toggles its check). Replaces the menu, keeping items.
  void set_menu_options(uint32_t options);

  // Adds an item at the end.
  void add_item(std::string_view title, uint32_t command = 0, uint32_t extra = 0, uint16_t value = 0,
                uint16_t encoding = 0);
  void add_separator();
  void clear_items();
  // Makes item `index` the only checked one (the one shown); an index
  // beyond the items checks none.
  void check_item(size_t index);
  // The first checked item, or -1.
  int checked_item() const;

  void open_menu();
  bool menu_open() const { return menu_->is_open(); }

  void read_record(const uint8_t* data, uint32_t length) override;
  void dispose() override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

 protected:
  // An item the user chose (it exists and is enabled): sets view flag
  // 0x1000 and sends the notice.
  virtual void item_chosen(size_t index, uint32_t modifiers);

 private:
  void wire_menu();
  void chosen(const Notice& n);
  void set_look(uint8_t bits);

  std::unique_ptr<PopupMenu> menu_;
};

std::unique_ptr<PopupButton> make_popup_button(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                               uint32_t menu_options = 0x02);
const ViewClass& popup_button_class();

}  // namespace vh
