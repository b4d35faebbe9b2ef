// The tick box.
#include "framework/controls/tick_box.h"

#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

constexpr int32_t kPlainSquare = 13;  // the plain tick box's square
constexpr int32_t kPictureLeft = 2;   // the square or picture from the left
constexpr int32_t kTitleGap = 6;      // from the square to the title
// The mask of look bits 3-4, where the tick state is kept.
constexpr uint8_t kTickBits = 0x18;

}  // namespace

TickBox::TickBox() { flags |= view_flag::kTabStop; }
// Unlinking here keeps the rest of the ring from pointing at a destroyed box.
TickBox::~TickBox() { leave_group(); }

// [SECTION] State and groups

void TickBox::set_look(uint8_t bits) {
  if (bits == look_bits) return;
  look_bits = bits;
  invalidate();
}

void TickBox::set_state(uint8_t s) {
  if (s > kTickMixed) ThrowError(err::kInvalidValue);
  if (s == state()) return;
  // Shifts the state into bits 3-4: mixed (2) becomes 0x10, leaving the other look bits as they
  // were.
  look_bits = static_cast<uint8_t>((look_bits & ~kTickBits) | (s << 3));
  invalidate_rect(mark_rect());
}

void TickBox::leave_group() {
  if (!next_) return;
  // The ring is linked one way only, so finding the box before this one means walking round it.
  TickBox* before = next_;
  while (before->next_ != this) before = before->next_;
  before->next_ = next_;
  // A ring A→B→A that B leaves makes A point at itself; clearing next_ then marks A as no longer
  // in a group.
  if (before->next_ == before) before->next_ = nullptr;  // the last one left is alone
  next_ = nullptr;
}

void TickBox::join_group(TickBox* other) {
  if (!other) ThrowError(err::kInvalidValue);
  if (other == this) return;
  leave_group();
  // A lone box becomes a ring of one so the new box can be linked in after it: A→A becomes A→B→A.
  if (!other->next_) other->next_ = other;  // a ring of one
  next_ = other->next_;
  other->next_ = this;
}

// [SECTION] Record and drawing

void TickBox::read_record(const uint8_t* data, uint32_t length) {
  if (length < 16) return;
  value = read_be16(data + 12);
  uint8_t tick_flags = data[14];
  // Bit 0 of byte 14 only ever adds the default look; it never clears it.
  if (tick_flags & 1) look_bits |= look::kDefault;  // the style bit
  uint8_t s = (tick_flags >> 1) & 3;
  // Bits 1-2 of byte 14 give the state; the value 3 is ignored and the current state kept.
  if (s <= kTickMixed) look_bits = static_cast<uint8_t>((look_bits & ~kTickBits) | (s << 3));
  uint32_t n = data[15];
  // The title's length is byte 15, and the title is read only when that many bytes follow.
  if (n <= length - 16) title.assign(reinterpret_cast<const char*>(data) + 16, n);
}

unsigned TickBox::picture_slot() const {
  bool highlighted = look_bits & look::kHighlighted, dimmed = look_bits & look::kDimmed;
  uint8_t s = state();
  // Highlighted together with dimmed falls back to the first slot.
  if (s > kTickMixed || (highlighted && dimmed)) return 41;
  // Four slots per state, then +1 highlighted, +2 dimmed, +12 default: ticked, dimmed and default
  // gives 41+4+2+12 = 59, and the largest sum is 63.
  return 41 + 4u * s + (highlighted ? 1u : 0u) + (dimmed ? 2u : 0u) + ((look_bits & look::kDefault) ? 12u : 0u);
}

Rect TickBox::mark_rect() const {
  int32_t w = kPlainSquare, h = kPlainSquare;
  size_t room = 0;
  // A picture's first two big-endian 16-bit values are its width and height, so at least 4 bytes
  // are needed to use it.
  if (const uint8_t* p = control_slot_picture(picture_slot(), &room); p && room >= 4)
    w = read_be16(p), h = read_be16(p + 2);
  int32_t top = bounds.top + (bounds.height() - h) / 2;
  return {bounds.left + kPictureLeft, top, bounds.left + kPictureLeft + w, top + h};
}

void TickBox::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  bool dimmed = look_bits & look::kDimmed, highlighted = look_bits & look::kHighlighted;
  Rect mark = mark_rect();
  Colour ink = theme_colour(dimmed ? kDimmedText : kLabelText);
  unsigned slot = picture_slot();
  size_t room = 0;
  if (const uint8_t* p = control_slot_picture(slot, &room); p && room >= 4) {
    draw_control_picture(c, p, room, mark);
    // The appearance may give the slot its own title colour in place of the theme's.
    control_slot_text_colour(slot, &ink);
  } else {
    c.set_theme_colour(highlighted ? kButtonFacePressed : kTickBoxFace);
    c.fill_rect(mark);
    c.set_theme_colour(dimmed ? kDimmedText : kButtonBorder);
    c.frame_rect(mark, 1);
    c.set_theme_colour(dimmed ? kDimmedText : kTickMark);
    int32_t x = mark.left, y = mark.top;
    if (state() == kTickTicked) {
      // A tick: down from (3, 6) to (5, 8), then up to (9, 3), two pixels thick.
      const int32_t pts[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}};
      for (auto& pt : pts) c.fill_rect({x + pt[0], y + pt[1], x + pt[0] + 1, y + pt[1] + 2});
    } else if (state() == kTickMixed) {
      // The mixed mark is a bar two pixels high, 3 pixels in from either side of the square.
      c.fill_rect({x + 3, y + 6, x + mark.width() - 3, y + 8});
    }
  }
  Font f = font_for_number(2);
  int32_t tx = mark.right + kTitleGap, ty = bounds.top + (bounds.height() - line_height(f)) / 2;
  draw_text_run(c, f, tx, ty, &bounds, title, ink);
  if (active() && !dimmed && !title.empty()) {
    int32_t w = measure_text(f, title);
    // The ring is 2 pixels wider than the title on each side and clipped to the box's right and
    // bottom.
    Rect ring{tx - 2, ty - 1, std::min(tx + w + 2, bounds.right), std::min(ty + line_height(f) + 1, bounds.bottom)};
    draw_focus_ring(c, ring);
  }
}

// [SECTION] Input

void TickBox::state_changed(uint16_t old_flags, uint16_t new_flags) {
  // Focus changes redraw the whole box because the ring sits around the title, outside the mark.
  if ((old_flags ^ new_flags) & view_flag::kActive) invalidate();  // the focus ring
  // Dimmed whenever the box is disabled or its window is hidden.
  bool usable = (new_flags & view_flag::kEnabled) && !(new_flags & view_flag::kWindowHidden);
  set_look(usable ? static_cast<uint8_t>(look_bits & ~look::kDimmed) : static_cast<uint8_t>(look_bits | look::kDimmed));
}

void TickBox::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  // held_ is set even on an unusable box, but only a usable one lights up.
  held_ = true;
  if (enabled() && window_shown()) set_look(look_bits | look::kHighlighted);
}

void TickBox::mouse_enter(const MouseEvent& e) {
  View::mouse_enter(e);
  if (held_ && enabled() && window_shown()) set_look(look_bits | look::kHighlighted);
}

void TickBox::mouse_leave(const MouseEvent& e) {
  View::mouse_leave(e);
  if (held_) set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
}

void TickBox::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  held_ = false;
  // A click needs the highlight still on at release, which a press on a usable box sets and
  // leaving the box removes.
  if (!(look_bits & look::kHighlighted)) return;
  set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
  if (hit_test({e.x, e.y})) clicked(e.modifiers, e.button);
}

void TickBox::key_down(const KeyEvent& e) {
  // Space with Control or Command is left to shortcuts.
  if (e.code != Key::kSpace || e.modifiers.has(Mod::kControlOrCommand)) return;
  if (enabled() && window_shown()) clicked(e.modifiers, 0);
}

void TickBox::clicked(uint32_t modifiers, uint32_t) {
  if (!in_group()) {
    // Alone, any state but clear becomes clear, so a mixed box turns clear.
    uint8_t s = state() == kTickClear ? kTickTicked : kTickClear;
    set_state(s);
    flags |= view_flag::kChanged;
    notify_parent(this, command, notice_kind::kChanged, 0, modifiers, s);
    return;
  }
  if (state() == kTickTicked) return;  // the ticked member: nothing changes
  for (TickBox* other = next_; other != this; other = other->next_) {
    // Mixed members are cleared too, not only a ticked one, and each one changed gets the changed
    // flag.
    if (other->state() == kTickClear) continue;
    other->set_state(kTickClear);
    other->flags |= view_flag::kChanged;
  }
  set_state(kTickTicked);
  flags |= view_flag::kChanged;
  // Only the clicked box notifies its parent, with state 0.
  notify_parent(this, command, notice_kind::kChanged, 0, modifiers, 0);
}

// [SECTION] Creation

std::unique_ptr<TickBox> make_tick_box(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                       std::string_view title, uint8_t state) {
  auto t = std::make_unique<TickBox>();
  t->view_class = &tick_box_class();
  apply_creation(*t, bounds, creation_flags, command);
  // Titles are cut to 255 bytes, the most the record's one-byte length holds.
  t->title = std::string(title.substr(0, std::min<size_t>(title.size(), 255)));
  // An out-of-range state throws here, after the box is built.
  t->set_state(state);
  return t;
}

const ViewClass& tick_box_class() {
  static const ViewClass c{four_cc("TIKB"), 52, [] { return std::unique_ptr<View>(new TickBox); }};
  return c;
}

}  // namespace vh
