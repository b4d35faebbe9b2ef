// Popup menus in popup windows.
#include "framework/platform/popup_menu.h"

#include <algorithm>

#include "framework/views/fonts.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Every row, separators included, is this many pixels high, so a row's index is (y - top) / 16.
constexpr int32_t kRowHeight = 16;

// Holds every menu whose window is open, across all layers. open adds to it and close removes from
// it.
std::vector<PopupMenu*>& open_menus() {
  static std::vector<PopupMenu*> menus;
  return menus;
}

// The rows of an open menu.
class MenuView : public View {
 public:
  explicit MenuView(PopupMenu& menu) : menu_(menu) {}

  void draw(DrawContext& c, const Rect&, uint32_t) override {
    using namespace theme;
    // When the slot does not draw the background, a flat menu colour fills it instead.
    if (!draw_control_slot(201, c, bounds)) {
      c.set_theme_colour(kMenuBackground);
      c.fill_rect(bounds);
    }
    Font f = font_for_number(2);
    const auto& items = menu_.items();
    for (size_t i = 0; i < items.size(); ++i) {
      Rect row{bounds.left, bounds.top + static_cast<int32_t>(i) * kRowHeight, bounds.right,
               bounds.top + static_cast<int32_t>(i + 1) * kRowHeight};
      const MenuItem& item = items[i];
      if (item.separator) {
        c.set_theme_colour(kGroupBoxLine);
        // A separator is a one-pixel line across the middle of its row, inset by 4 at each end.
        c.fill_rect({row.left + 4, row.top + 7, row.right - 4, row.top + 8});
        continue;
      }
      bool disabled = item.flags & kMenuItemDisabled;
      // A disabled row is never lit, even when highlighted points at it.
      bool lit = static_cast<int>(i) == highlighted && !disabled;
      if (lit) {
        c.set_theme_colour(kMenuHighlight);
        c.fill_rect(row);
      }
      Colour ink = theme_colour(disabled ? kDimmedText : lit ? kMenuHighlightText : kMenuText);
      if (item.flags & kMenuItemChecked)
        c.set_colour(ink), c.fill_rect({row.left + 5, row.top + 6, row.left + 9, row.top + 10});
      // Text starts 14 pixels in, leaving room for the check square, and is centred in the row's
      // height.
      draw_text_run(c, f, row.left + 14, row.top + (kRowHeight - line_height(f)) / 2, &row, item.title, ink);
    }
  }

  int row_at(int32_t y) const {
    if (y < bounds.top) return -1;
    // For example, y = top + 35 gives row 2. A y below the last row gives -1.
    size_t row = static_cast<size_t>((y - bounds.top) / kRowHeight);
    return row < menu_.items().size() ? static_cast<int>(row) : -1;
  }
  void highlight(int row) {
    if (row == highlighted) return;
    highlighted = row;
    invalidate();
  }
  void mouse_move(const MouseEvent& e) override { highlight(hit_test({e.x, e.y}) ? row_at(e.y) : -1); }
  void mouse_leave(const MouseEvent& e) override {
    View::mouse_leave(e);
    highlight(-1);
  }
  void mouse_up(const MouseEvent& e) override {
    View::mouse_up(e);
    int row = hit_test({e.x, e.y}) ? row_at(e.y) : -1;
    // A release over a row chooses it. choose itself ignores separators and disabled rows.
    if (row >= 0) menu_.choose(static_cast<size_t>(row), e.modifiers);
  }
  void key_down(const KeyEvent& e) override {
    int n = static_cast<int>(menu_.items().size());
    if (e.code == key::kEscape) {
      menu_.dismiss();
    } else if ((e.code == key::kReturn || e.code == key::kKeypadEnter) && highlighted >= 0) {
      menu_.choose(static_cast<size_t>(highlighted), e.modifiers);
    } else if ((e.code == 132 || e.code == 133) && n > 0) {  // up, down
      int step = e.code == 133 ? 1 : -1, row = highlighted;
      for (int tries = 0; tries < n; ++tries) {
        row = (row + step + n) % n;
        const MenuItem& item = menu_.items()[static_cast<size_t>(row)];
        if (!item.separator && !(item.flags & kMenuItemDisabled)) break;
      }
      highlight(row);
    }
  }
  int highlighted = -1;

 private:
  PopupMenu& menu_;
};

}  // namespace

PopupMenu::~PopupMenu() {
  close();
  mark_ = 0;
}

void PopupMenu::add_item(const MenuItem& item, size_t position) {
  MenuItem m = item;
  // Titles are kept to at most 255 bytes.
  if (m.title.size() > 255) m.title.resize(255);
  // Any position at or past the end appends the item.
  if (position >= items_.size()) items_.push_back(m);
  else items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), m);
}

void PopupMenu::open(WindowLayer& layer, const Rect& anchor, int placement) {
  close();
  layer_ = &layer;
  Font f = font_for_number(2);
  int32_t width = 80;
  // The width is at least 80, and otherwise the widest title plus 28. The height is at least one
  // row, even for an empty menu.
  for (const MenuItem& item : items_) width = std::max(width, measure_text(f, item.title) + 28);
  int32_t height = std::max<int32_t>(kRowHeight, static_cast<int32_t>(items_.size()) * kRowHeight);
  int32_t fw = width + 8, fh = height + 8;  // a thin frame of 4 all round
  int32_t x = anchor.left, y = anchor.bottom;
  // Placement decides which corner of the anchor the frame touches. For example, 3 puts the frame
  // directly above the anchor at its left edge, and the default puts it below the left edge.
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
  // Shown at once, a popup, the thin frame, pulled inside the work area.
  window_ = layer.create_window({x + 4, y + 4, x + 4 + width, y + 4 + height}, 0x0A800090, "");
  auto view = std::make_unique<MenuView>(*this);
  view->bounds = {0, 0, width, height};
  view->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
  window_->set_root(std::move(view));
  // If the layer destroys the window itself, this hook forgets it so close does not destroy it a
  // second time.
  window_->destroy_hook = [this](Window*) { window_ = nullptr; };
  open_menus().push_back(this);
  // Each open installs the layer's hook. The hook reports whether any menu on the layer was open,
  // then dismisses every menu except the one in window w.
  layer.dismiss_popups = [](WindowLayer& l, const Window* w) {
    bool any = popup_menus_open(l);
    dismiss_popup_menus(l, w);
    return any;
  };
  window_->show(true);
}

void PopupMenu::close() {
  auto& menus = open_menus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
  if (window_ && layer_) {
    Window* w = window_;
    window_ = nullptr;
    // The hook is detached and window_ cleared before destroying, so the hook does not run during
    // destroy_window.
    w->destroy_hook = nullptr;
    layer_->destroy_window(w);
  }
}

void PopupMenu::choose(size_t index, uint32_t modifiers) {
  if (index >= items_.size()) return;
  MenuItem& item = items_[index];
  if (item.separator || (item.flags & kMenuItemDisabled)) return;
  // Option 0x02 keeps exactly one item checked; option 0x04 toggles the chosen item's check.
  if (options_ & 0x02) {
    for (MenuItem& other : items_) other.flags &= ~kMenuItemChecked;
    item.flags |= kMenuItemChecked;
  } else if (options_ & 0x04) {
    item.flags ^= kMenuItemChecked;
  }
  // The notice is built before close, and the handler runs after it, so the handler finds the menu
  // closed and may open it again.
  Notice n{nullptr, 0, item.command, 1, static_cast<uint32_t>(index), modifiers, item.extra};
  close();
  if (handler) handler(this, n);
}

void PopupMenu::dismiss() {
  close();
  Notice n{nullptr, 0, 0, kNoticeDismissed, 0xFFFFFFFFu, 0, 0};
  if (handler) handler(this, n);
}

void dismiss_popup_menus(WindowLayer& layer, const Window* except) {
  // A copy is iterated because each dismiss removes its menu from the registry.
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
