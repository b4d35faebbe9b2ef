// Popup menus: a list of items shown in a small popup window, used for
// context menus (a window's menu box, labels) and, later, popup menu
// buttons. Choosing an item calls the menu's handler with kind 1; Escape or
// a click in another window dismisses it with kind 10 and index -1.
//
// A menu opened while a mouse button is held takes the press over: moving
// highlights the item under the pointer and releasing over an item chooses
// it. A menu taller than its monitor's work area shows what fits and
// scrolls (wheel, arrow keys, or resting the pointer on the arrow rows at
// its top and bottom).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/windows/window.h"

namespace vh {

inline constexpr uint32_t kMenuItemDisabled = 0x40000;
inline constexpr uint32_t kMenuItemChecked = 0x1;
inline constexpr uint32_t kNoticeDismissed = notice_kind::kDismissed;

struct MenuItem {
  uint32_t command = 0;
  std::string title;  // at most 255 characters; empty with `separator`
  uint16_t picture = 0;
  uint32_t flags = 0;
  uint32_t extra = 0;
  uint16_t value = 0;
  bool separator = false;
  uint16_t encoding = 0;  // of the title: a stored name's encoding (name_text.h)
};

class PopupMenu {
 public:
  static constexpr uint32_t kValidMark = 0x51BD8891;
  // Options: 0x02 choosing makes the item the only checked one; 0x04
  // choosing toggles its check.
  explicit PopupMenu(uint32_t options = 0) : options_(options) {}
  ~PopupMenu();

  uint32_t mark() const { return mark_; }
  // Adds an item at `position` (or at the end when beyond the count).
  void add_item(const MenuItem& item, size_t position = SIZE_MAX);
  void add_separator() { add_item(MenuItem{0, "", 0, 0, 0, 0, true}); }
  const std::vector<MenuItem>& items() const { return items_; }
  // An item to change in place (its check, its title); index below the count.
  MenuItem& item(size_t index) { return items_.at(index); }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  uint32_t options() const { return options_; }

  // (menu, notice): kind 1 with the item's command, index and extra word;
  // kind 10 with index -1 when dismissed.
  std::function<void(PopupMenu*, const Notice&)> handler;

  // Opens the menu's popup window next to the anchor (screen coordinates)
  // by placement number: 0 below, left edges aligned; 1 left, tops aligned;
  // 2 left, bottoms aligned; 3 above, left aligned; 4 above, right aligned;
  // 5 right, tops aligned; 6 right, bottoms aligned; 8 below, right aligned.
  void open(WindowLayer& layer, const Rect& anchor, int placement = 0);
  void close();
  bool is_open() const { return window_ != nullptr; }
  Window* window() const { return window_; }

  // Chooses item `index` as a release over it would.
  void choose(size_t index, uint32_t modifiers = 0);
  void dismiss();
  // The first item shown, and how many rows fit (the menu scrolls when
  // fewer than its items).
  size_t first_shown() const { return first_shown_; }
  size_t rows_shown() const { return rows_shown_; }
  void scroll_to(size_t first);

 private:
  uint32_t mark_ = kValidMark;
  uint32_t options_;
  std::vector<MenuItem> items_;
  Window* window_ = nullptr;
  WindowLayer* layer_ = nullptr;
  size_t first_shown_ = 0;
  size_t rows_shown_ = 0;
};

// The open popup menus of a layer, dismissed by a click in another window.
void dismiss_popup_menus(WindowLayer& layer, const Window* except);
bool popup_menus_open(const WindowLayer& layer);

}  // namespace vh
