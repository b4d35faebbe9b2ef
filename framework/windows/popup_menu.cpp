// Popup menus in popup windows.
#include "framework/windows/popup_menu.h"

#include <algorithm>

#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Every menu row, item, separator and arrow row alike, is this many pixels tall.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kFrame = 4;             // the thin frame all round
constexpr uint32_t kScrollIntervalMs = 60;  // one row per tick on an arrow row
// Control picture slots: the background painted unscaled, then the frame
// stretched over the menu.
constexpr unsigned kMenuBackgroundSlot = 200, kMenuFrameSlot = 201;
// The arrow-row codes are negative and differ from -1 (no row), so row_at can return them beside
// item indexes.
constexpr int kArrowUp = -2, kArrowDown = -3;

// Every open menu of every layer, in the order opened. open adds the menu, close removes it, and
// the dismiss and query functions below walk this list.
std::vector<PopupMenu*>& open_menus() {
  static std::vector<PopupMenu*> menus;
  return menus;
}

// The rows of an open menu, with an arrow row at each end when it scrolls.
class MenuView : public View {
 public:
  // The destructor stops the scroll timer, so tick never runs for a destroyed view.
  MenuView(PopupMenu& menu, EventLoop& loop) : menu_(menu), loop_(loop) {}
  ~MenuView() override { stop_scrolling(); }

  bool scrolls() const { return menu_.rows_shown() < menu_.items().size(); }
  // When the menu scrolls, item rows start one row lower, below the up arrow row.
  int32_t rows_top() const { return bounds.top + (scrolls() ? kRowHeight : 0); }

  void draw(DrawContext& c, const Rect&, uint32_t) override {
    using namespace theme;
    size_t room = 0;
    // The plain background first: a background picture smaller than the
    // menu leaves the rest in the menu colour.
    c.set_theme_colour(kMenuBackground);
    c.fill_rect(bounds);
    // Only a background of at least 20 bytes is drawn. Its width and height are read big-endian
    // from its first four bytes.
    if (const uint8_t* background = control_slot_picture(kMenuBackgroundSlot, &room); background && room >= 20) {
      // Unscaled: the picture's own size from the menu's top-left corner.
      int32_t w = read_be16(background), h = read_be16(background + 2);
      draw_control_picture(c, background, room, {bounds.left, bounds.top, bounds.left + w, bounds.top + h});
    }
    draw_control_slot(kMenuFrameSlot, c, bounds);
    Font f = font_for_number(2);
    const auto& items = menu_.items();
    if (scrolls()) {
      // The up arrow is dimmed at the top of the list, and the down arrow is dimmed once the last
      // item is shown.
      draw_arrow(c, {bounds.left, bounds.top, bounds.right, bounds.top + kRowHeight}, true, menu_.first_shown() > 0);
      draw_arrow(c, {bounds.left, bounds.bottom - kRowHeight, bounds.right, bounds.bottom}, false,
                 menu_.first_shown() + menu_.rows_shown() < items.size());
    }
    for (size_t k = 0; k < menu_.rows_shown(); ++k) {
      size_t i = menu_.first_shown() + k;
      if (i >= items.size()) break;
      // Example: a scrolling menu with bounds.top 0 has rows_top 16, so k = 2 covers pixels 48 to
      // 64.
      int32_t top = rows_top() + static_cast<int32_t>(k) * kRowHeight;
      Rect row{bounds.left, top, bounds.right, top + kRowHeight};
      const MenuItem& item = items[i];
      if (item.separator) {
        c.set_theme_colour(kGroupBoxLine);
        // A separator is a one-pixel line across the middle of its row, 4 pixels in from each
        // side.
        c.fill_rect({row.left + 4, row.top + 7, row.right - 4, row.top + 8});
        continue;
      }
      bool disabled = item.flags & kMenuItemDisabled;
      // A disabled item is never drawn lit, even when it is the highlighted index.
      bool lit = static_cast<int>(i) == highlighted && !disabled;
      if (lit) {
        c.set_theme_colour(kMenuHighlight);
        c.fill_rect(row);
      }
      Colour ink = theme_colour(disabled ? kDimmedText : lit ? kMenuHighlightText : kMenuText);
      if (item.flags & kMenuItemChecked)
        c.set_colour(ink), c.fill_rect({row.left + 5, row.top + 6, row.left + 9, row.top + 10});
      draw_name(c, f, row.left + 14, row.top + (kRowHeight - line_height(f)) / 2, &row, item.title, item.encoding, ink);
    }
  }

  // The item index at y, or kArrowUp / kArrowDown, or -1.
  int row_at(int32_t y) const {
    // Example: in a scrolling menu with first_shown 5, y = 40 is not an arrow row, so k = (40 −
    // 16) / 16 = 1 and the item is 6.
    if (y < bounds.top || y >= bounds.bottom) return -1;
    if (scrolls()) {
      if (y < bounds.top + kRowHeight) return kArrowUp;
      if (y >= bounds.bottom - kRowHeight) return kArrowDown;
    }
    size_t k = static_cast<size_t>((y - rows_top()) / kRowHeight);
    size_t i = menu_.first_shown() + k;
    return k < menu_.rows_shown() && i < menu_.items().size() ? static_cast<int>(i) : -1;
  }
  void highlight(int row) {
    if (row == highlighted) return;
    highlighted = row;
    invalidate();
  }
  void mouse_move(const MouseEvent& e) override {
    int row = hit_test({e.x, e.y}) ? row_at(e.y) : -1;
    if (row == kArrowUp || row == kArrowDown) {
      scroll_step_ = row == kArrowUp ? -1 : 1;
      // One repeating timer is kept while the pointer rests on either arrow row, and moving
      // between them only changes scroll_step_.
      if (!timer_) timer_ = loop_.create_timer(&MenuView::tick, this, kScrollIntervalMs, true);
      return;
    }
    // Leaving the arrow rows stops scrolling before the row under the pointer is highlighted.
    stop_scrolling();
    highlight(row);
  }
  void mouse_leave(const MouseEvent& e) override {
    View::mouse_leave(e);
    stop_scrolling();
    highlight(-1);
  }
  void mouse_wheel(const MouseEvent& e) override {
    // A positive wheel value scrolls up three rows and any other value scrolls down three. The max
    // keeps the top at 0 or above, and scroll_to clamps the far end.
    int rows = e.wheel > 0 ? -3 : 3;
    long first = static_cast<long>(menu_.first_shown()) + rows;
    menu_.scroll_to(static_cast<size_t>(std::max(0L, first)));
  }
  void mouse_up(const MouseEvent& e) override {
    View::mouse_up(e);
    stop_scrolling();
    int row = hit_test({e.x, e.y}) ? row_at(e.y) : -1;
    // A release on an arrow row or outside the menu chooses nothing and leaves the menu open.
    if (row >= 0) menu_.choose(static_cast<size_t>(row), e.modifiers);
  }
  void key_down(const KeyEvent& e) override {
    int n = static_cast<int>(menu_.items().size());
    if (e.code == Key::kEscape) {
      menu_.dismiss();
    } else if ((e.code == Key::kReturn || e.code == Key::kKeypadEnter) && highlighted >= 0) {
      menu_.choose(static_cast<size_t>(highlighted), e.modifiers);
    } else if ((e.code == Key::kUp || e.code == Key::kDown) && n > 0) {
      // From no highlight, Down starts at the first item and Up at the
      // last; separators and disabled items are passed over, and a menu
      // with nothing to choose highlights nothing.
      int step = e.code == Key::kDown ? 1 : -1;
      // The search starts just outside the list, at -1 or n, so the first step lands on item 0 or
      // item n − 1.
      int row = highlighted >= 0 ? highlighted : (step > 0 ? -1 : n);
      bool found = false;
      // At most n tries are made, so a menu of only separators and disabled items ends the search.
      for (int tries = 0; tries < n && !found; ++tries) {
        // Adding n keeps the index non-negative when stepping up. Example: with n = 4, Up from 0
        // gives (0 − 1 + 4) % 4 = 3.
        row = (row + step + n) % n;
        const MenuItem& item = menu_.items()[static_cast<size_t>(row)];
        found = !item.separator && !(item.flags & kMenuItemDisabled);
      }
      if (!found) return;
      highlight(row);
      // Keep the highlighted item in view.
      size_t r = static_cast<size_t>(row);
      // Example: with 10 rows shown from 0, a highlight moving to item 10 calls scroll_to(1).
      if (r < menu_.first_shown()) menu_.scroll_to(r);
      else if (r >= menu_.first_shown() + menu_.rows_shown()) menu_.scroll_to(r + 1 - menu_.rows_shown());
    }
  }
  int highlighted = -1;

 private:
  static void tick(void* data, Timer*) {
    auto* self = static_cast<MenuView*>(data);
    size_t first = self->menu_.first_shown();
    // The first > 0 check keeps first − 1 from wrapping the unsigned index. Scrolling down past
    // the end is clamped by scroll_to.
    if (self->scroll_step_ < 0 && first > 0) self->menu_.scroll_to(first - 1);
    else if (self->scroll_step_ > 0) self->menu_.scroll_to(first + 1);
  }
  // A small triangle centred in an arrow row; dimmed when there is
  // nothing more that way.
  static void draw_arrow(DrawContext& c, const Rect& row, bool up, bool more) {
    c.set_theme_colour(more ? theme::kMenuText : theme::kDimmedText);
    int32_t cx = (row.left + row.right) / 2, top = row.top + 5;
    for (int32_t k = 0; k < 5; ++k) {
      // Upward triangles widen from 1 to 9 pixels down the rows, and downward triangles narrow.
      int32_t half = up ? k : 4 - k;
      c.fill_rect({cx - half, top + k, cx + half + 1, top + k + 1});
    }
  }
  void stop_scrolling() {
    if (!timer_) return;
    loop_.dispose_timer(timer_);
    timer_ = nullptr;
  }

  PopupMenu& menu_;
  EventLoop& loop_;
  Timer* timer_ = nullptr;
  int scroll_step_ = 0;
};

}  // namespace

// mark_ is zeroed after the window is closed, so it no longer equals kValidMark.
PopupMenu::~PopupMenu() {
  close();
  mark_ = 0;
}

void PopupMenu::add_item(const MenuItem& item, size_t position) {
  MenuItem m = item;
  // resize counts bytes, so the title is cut to 255 bytes.
  if (m.title.size() > 255) m.title.resize(255);
  // Any position at or past the count appends, including the default SIZE_MAX.
  if (position >= items_.size()) items_.push_back(m);
  else items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), m);
}

void PopupMenu::scroll_to(size_t first) {
  // The top is clamped so the last page is full. Example: with 30 items and 10 rows, scroll_to(25)
  // gives 20. The view is repainted only when the top changes.
  size_t last_first = items_.size() > rows_shown_ ? items_.size() - rows_shown_ : 0;
  first = std::min(first, last_first);
  if (first == first_shown_) return;
  first_shown_ = first;
  if (window_ && window_->root()) window_->root()->invalidate();
}

void PopupMenu::open(WindowLayer& layer, const Rect& anchor, int placement) {
  // Opening again first destroys the window of any earlier opening.
  close();
  layer_ = &layer;
  Font f = font_for_number(2);
  int32_t width = 80;
  // The width is at least 80 pixels, and otherwise the widest title plus 28: 14 for the left
  // indent and the check mark, with room to spare.
  for (const MenuItem& item : items_) width = std::max(width, measure_name(f, item.title, item.encoding) + 28);
  // What fits the work area of the monitor at the anchor (10 pixels kept
  // clear on every side); a longer menu scrolls.
  Rect area = layer.work_area_near({anchor.left, anchor.top, anchor.right + 1, anchor.bottom + 1});
  // Example: an area 800 pixels tall gives room 800 − 20 − 8 = 772, which fits 48 rows. A menu of
  // 60 items then shows 46 rows between two arrow rows, 768 pixels tall.
  int32_t room = area.height() - 20 - 2 * kFrame;
  size_t fitting = static_cast<size_t>(std::max<int32_t>(1, room / kRowHeight));
  first_shown_ = 0;
  rows_shown_ = items_.size();
  // An empty menu is still one row tall.
  int32_t height = std::max<int32_t>(kRowHeight, static_cast<int32_t>(items_.size()) * kRowHeight);
  if (items_.size() > fitting) {
    // When fitting is 2 or less, one item row is shown.
    rows_shown_ = fitting > 2 ? fitting - 2 : 1;  // an arrow row at each end
    height = static_cast<int32_t>(rows_shown_ + 2) * kRowHeight;
  }
  int32_t fw = width + 2 * kFrame, fh = height + 2 * kFrame;
  int32_t x = anchor.left, y = anchor.bottom;
  switch (placement) {
    case 1: x = anchor.left - fw, y = anchor.top; break;
    case 2: x = anchor.left - fw, y = anchor.bottom - fh; break;
    case 3: x = anchor.left, y = anchor.top - fh; break;
    case 4: x = anchor.right - fw, y = anchor.top - fh; break;
    case 5: x = anchor.right, y = anchor.top; break;
    case 6: x = anchor.right, y = anchor.bottom - fh; break;
    case 8: x = anchor.right - fw, y = anchor.bottom; break;
    default: break;
  }
  // Below the anchor but no room there: above it, when there is room.
  bool below = placement == 0 || placement == 8 || placement == 7 || placement > 8;
  // Only the placements that open below (0, 7, 8 and above 8) flip. They go above the anchor when
  // they would pass 10 pixels from the area's bottom and the space above keeps 10 pixels clear of
  // its top.
  if (below && y + fh > area.bottom - 10 && anchor.top - fh >= area.top + 10) y = anchor.top - fh;
  // Shown at once, a popup, the thin frame, pulled inside the work area.
  window_ = layer.create_window({x + kFrame, y + kFrame, x + kFrame + width, y + kFrame + height}, 0x0A800090, "");
  auto view = std::make_unique<MenuView>(*this, layer.loop());
  view->bounds = {0, 0, width, height};
  view->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
  window_->set_root(std::move(view));
  // When the layer destroys the window by other means, the hook clears window_, so is_open turns
  // false.
  window_->destroy_hook = [this](Window*) { window_ = nullptr; };
  open_menus().push_back(this);
  // The layer's hook reports whether any menu of that layer was open, then dismisses all of them
  // except the one in window w.
  layer.dismiss_popups = [](WindowLayer& l, const Window* w) {
    bool any = popup_menus_open(l);
    dismiss_popup_menus(l, w);
    return any;
  };
  window_->show(true);
  // Opened while a button is held: the press is the menu's now.
  layer.hand_press_to(window_);
}

void PopupMenu::close() {
  auto& menus = open_menus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
  if (window_ && layer_) {
    Window* w = window_;
    // window_ is cleared and the hook removed before destroying, so the hook does not run, and a
    // second close does nothing.
    window_ = nullptr;
    w->destroy_hook = nullptr;
    layer_->destroy_window(w);
  }
}

void PopupMenu::choose(size_t index, uint32_t modifiers) {
  if (index >= items_.size()) return;
  MenuItem& item = items_[index];
  if (item.separator || (item.flags & kMenuItemDisabled)) return;
  // With both option bits set, 0x02 wins. The check changes before the menu closes, so the handler
  // sees the new flags.
  if (options_ & 0x02) {
    for (MenuItem& other : items_) other.flags &= ~kMenuItemChecked;
    item.flags |= kMenuItemChecked;
  } else if (options_ & 0x04) {
    item.flags ^= kMenuItemChecked;
  }
  Notice n{nullptr, 0, item.command, notice_kind::kClick, static_cast<uint32_t>(index), modifiers, item.extra};
  close();
  // The handler runs after the window is gone, so it can open the menu again.
  if (handler) handler(this, n);
}

void PopupMenu::dismiss() {
  close();
  // The index is all ones, which reads as -1 when signed.
  Notice n{nullptr, 0, 0, kNoticeDismissed, 0xFFFFFFFFu, 0, 0};
  if (handler) handler(this, n);
}

void dismiss_popup_menus(WindowLayer& layer, const Window* except) {
  // The list is copied because each dismiss removes its menu from open_menus during the loop.
  std::vector<PopupMenu*> menus = open_menus();
  for (PopupMenu* m : menus)
    if (m->window() != except && m->window() && &m->window()->layer() == &layer) m->dismiss();
}

bool popup_menus_open(const WindowLayer& layer) {
  for (PopupMenu* m : open_menus())
    if (m->window() && &m->window()->layer() == &layer) return true;
  return false;
}

}  // namespace vh
