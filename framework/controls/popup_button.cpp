// The popup menu button.
#include "framework/controls/popup_button.h"

#include <algorithm>

#include "framework/windows/window.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

constexpr int32_t kNarrow = 28;  // at most this wide: the narrow pictures
constexpr unsigned kNarrowSlot = 77, kButtonSlot = 9, kArrowOffset = 4;
constexpr int32_t kArrowRoom = 18;  // the arrow's part at the right of a wide button

// Returns `first` for the normal look, +1 when highlighted and +2 when dimmed, with dimmed
// winning: kButtonSlot 9 dimmed gives 11.
unsigned by_look(unsigned first, uint8_t look_bits) {
  return first + ((look_bits & look::kDimmed) ? 2u : (look_bits & look::kHighlighted) ? 1u : 0u);
}

// A small downward triangle centred at (cx, top).
void draw_arrow(DrawContext& c, int32_t cx, int32_t top, Colour ink) {
  c.set_colour(ink);
  // Four rows 7, 5, 3 and 1 pixels wide; row k spans cx-3+k to cx+4-k.
  for (int32_t k = 0; k < 4; ++k) c.fill_rect({cx - 3 + k, top + k, cx + 4 - k, top + k + 1});
}

}  // namespace

// The initial menu uses options 0x02, so choosing makes the item the only checked one; kTabStop
// lets Tab reach the button.
PopupButton::PopupButton() : menu_(std::make_unique<PopupMenu>(0x02)) {
  flags |= view_flag::kTabStop;
  wire_menu();
}

PopupButton::~PopupButton() = default;

// Disposing the view closes its menu if it is open.
void PopupButton::dispose() { menu_->close(); }

void PopupButton::wire_menu() {
  // The handler belongs to the menu object and captures this, so it must be wired again whenever
  // menu_ is replaced.
  menu_->handler = [this](PopupMenu*, const Notice& n) { chosen(n); };
}

void PopupButton::set_menu_options(uint32_t menu_options) {
  // Items are re-added in order into a menu with the new options; the old menu is released by the
  // assignment.
  auto fresh = std::make_unique<PopupMenu>(menu_options);
  for (const MenuItem& item : menu_->items()) fresh->add_item(item);
  menu_ = std::move(fresh);
  wire_menu();
}

void PopupButton::read_record(const uint8_t* data, uint32_t length) {
  // Shorter data counts as 12 zero bytes.
  set_menu_options(length >= 12 ? read_be32(data + 4) : 0);
}

// [SECTION] Items

void PopupButton::add_item(std::string_view title, uint32_t item_command, uint32_t extra, uint16_t value,
                           uint16_t encoding) {
  MenuItem item;
  item.command = item_command;
  // Titles longer than 255 bytes are cut to their first 255 bytes.
  item.title = std::string(title.substr(0, std::min<size_t>(title.size(), 255)));
  item.extra = extra;
  item.value = value;
  item.encoding = encoding;
  menu_->add_item(item);
}

void PopupButton::add_separator() { menu_->add_separator(); }

void PopupButton::clear_items() {
  // The menu is closed before clearing, so no open menu keeps showing items that are gone.
  menu_->close();
  menu_->clear();
  invalidate();
}

void PopupButton::check_item(size_t index) {
  for (size_t i = 0; i < menu_->items().size(); ++i) {
    MenuItem& item = menu_->item(i);
    // Every other item loses its check; an index at or beyond the item count leaves none checked,
    // and draw then shows no title.
    if (i == index) item.flags |= kMenuItemChecked;
    else item.flags &= ~kMenuItemChecked;
  }
  invalidate();
}

int PopupButton::checked_item() const {
  const auto& items = menu_->items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].flags & kMenuItemChecked) return static_cast<int>(i);
  return -1;
}

// [SECTION] Opening and choosing

void PopupButton::set_look(uint8_t bits) {
  // An unchanged look causes no redraw.
  if (bits == look_bits) return;
  look_bits = bits;
  invalidate();
}

void PopupButton::open_menu() {
  Window* w = window();
  // Does nothing outside a window, when disabled, while the window is hidden, or for an empty
  // menu.
  if (!w || !enabled() || !window_shown() || menu_->items().empty()) return;
  set_look(look_bits | look::kHighlighted);
  menu_->open(w->layer(), view_rect_on_screen(*this, bounds), 0);
  // When the menu did not open, the highlight is removed here; otherwise chosen removes it when
  // the menu reports back.
  if (!menu_->is_open()) set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
}

void PopupButton::chosen(const Notice& n) {
  // The highlight is cleared for every notice, dismissals included.
  set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
  if (n.kind != notice_kind::kClick) return;  // dismissed: no choice
  size_t index = n.value;
  // 0xFFFFFFFF marks no item; it and out-of-range indexes are ignored, as are separators and
  // disabled items below.
  if (n.value == 0xFFFFFFFFu || index >= menu_->items().size()) return;
  const MenuItem& item = menu_->items()[index];
  if (item.separator || (item.flags & kMenuItemDisabled)) return;
  // The redraw shows the checked item as the menu options left it; item_chosen is virtual, and
  // AppearancePopup overrides it.
  invalidate();
  item_chosen(index, n.modifiers);
}

void PopupButton::item_chosen(size_t index, uint32_t modifiers) {
  const MenuItem& item = menu_->items()[index];
  flags |= view_flag::kChanged;
  // The item's command is used when nonzero, else the button's; the item's extra word follows the
  // modifiers.
  notify_parent(this, item.command ? item.command : command, notice_kind::kClick, static_cast<uint32_t>(index), modifiers, item.extra);
}

void PopupButton::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  // A press that closed a menu, even this button's own, neither reopens nor closes anything.
  if (e.dismissed_popup) return;  // this press closed a menu (perhaps ours)
  if (menu_->is_open()) {
    menu_->close();
    set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
    return;
  }
  open_menu();
}

void PopupButton::key_down(const KeyEvent& e) {
  // Key combinations with Control or Command never open the menu.
  if (e.modifiers.has(Mod::kControlOrCommand)) return;
  if (e.code == Key::kSpace || e.code == Key::kUp || e.code == Key::kDown) open_menu();
}

void PopupButton::state_changed(uint16_t old_flags, uint16_t new_flags) {
  if ((old_flags ^ new_flags) & view_flag::kActive) invalidate();  // the focus ring
  // Usable means enabled in a shown window. Otherwise the open menu is closed, and the button is
  // dimmed with its highlight cleared.
  bool usable = (new_flags & view_flag::kEnabled) && !(new_flags & view_flag::kWindowHidden);
  if (!usable && menu_->is_open()) menu_->close();
  uint8_t bits = usable ? static_cast<uint8_t>(look_bits & ~look::kDimmed) : static_cast<uint8_t>(look_bits | look::kDimmed);
  if (!usable) bits &= static_cast<uint8_t>(~look::kHighlighted);
  set_look(bits);
}

// [SECTION] Drawing

void PopupButton::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  bool dimmed = look_bits & look::kDimmed, highlighted = look_bits & look::kHighlighted;
  Colour ink = theme_colour(dimmed ? kDimmedText : kButtonText);
  bool narrow = bounds.width() <= kNarrow;
  unsigned slot = by_look(narrow ? kNarrowSlot : kButtonSlot, look_bits);
  // The theme picture for the slot is used when it can be drawn, and it may supply the text
  // colour; otherwise a plain face and outline are drawn.
  if (draw_control_slot(slot, c, bounds)) {
    control_slot_text_colour(slot, &ink);
  } else {
    c.set_theme_colour(highlighted ? kButtonFacePressed : kButtonFace);
    c.fill_rect(bounds);
    c.set_theme_colour(dimmed ? kDimmedText : kButtonBorder);
    c.frame_rect(bounds, 1);
  }
  int32_t cy = (bounds.top + bounds.bottom) / 2;
  if (narrow) {
    size_t room = 0;
    const uint8_t* arrow = control_slot_picture(slot + kArrowOffset, &room);
    // An arrow picture needs at least 20 bytes; its first two big-endian 16-bit values go to
    // place_picture to centre it. Without one, the drawn triangle is used.
    if (arrow && room >= 20) {
      draw_control_picture(c, arrow, room,
                           place_picture(read_be16(arrow), read_be16(arrow + 2), bounds, place::kCentre));
    } else {
      draw_arrow(c, (bounds.left + bounds.right) / 2, cy - 2, ink);
    }
    if (active() && !dimmed) draw_focus_ring(c, {bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2});
    return;
  }
  // Wide: the checked item's title at the left, the arrow at the right.
  draw_arrow(c, bounds.right - kArrowRoom / 2, cy - 2, ink);
  int checked = checked_item();
  if (checked >= 0) {
    const MenuItem& item = menu_->items()[static_cast<size_t>(checked)];
    Font f = font_for_number(2);
    // The title is clipped to end 18 pixels before the right edge, clear of the arrow; it starts 7
    // pixels in and is centred vertically on the font's line height.
    Rect room{bounds.left + 2, bounds.top, bounds.right - kArrowRoom, bounds.bottom};
    draw_name(c, f, bounds.left + 7, (bounds.top + bounds.bottom - line_height(f)) / 2, &room, item.title,
              item.encoding, ink);
  }
  // The focus ring is inset 3 pixels on wide buttons and 2 on narrow ones.
  if (active() && !dimmed) draw_focus_ring(c, {bounds.left + 3, bounds.top + 3, bounds.right - 3, bounds.bottom - 3});
}

// [SECTION] Creation

std::unique_ptr<PopupButton> make_popup_button(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                               uint32_t menu_options) {
  auto b = std::make_unique<PopupButton>();
  b->view_class = &popup_button_class();
  apply_creation(*b, bounds, creation_flags, command);
  // Replaces the constructor's 0x02 menu with one using the caller's options.
  b->set_menu_options(menu_options);
  return b;
}

const ViewClass& popup_button_class() {
  static const ViewClass c{four_cc("BPMN"), 44, [] { return std::unique_ptr<View>(new PopupButton); }};
  return c;
}

}  // namespace vh
