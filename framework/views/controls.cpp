// Push buttons, labels and small icons.
#include "framework/views/controls.h"

#include <algorithm>

#include "framework/views/container.h"
#include "framework/views/focus.h"
#include "framework/views/message_lines.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "framework/views/short_text.h"
#include "services/big_endian.h"
#include "services/appearance.h"
#include "services/theme_colours.h"

namespace vh {

// Shared setup for views made in code. Flags are rebuilt from scratch except the focus flags, and
// every view starts dimmed with its window hidden.
void apply_creation(View& v, const Rect& bounds, uint32_t creation_flags, uint32_t command) {
  v.bounds = bounds;
  v.command = command;
  v.options = static_cast<uint8_t>(creation_flags & 0xFF);
  // The kind's own focus flags (set when the view was made) stay.
  v.flags = view_flag::kWindowHidden | (v.flags & (view_flag::kCanFocus | view_flag::kTabStop));
  if (creation_flags & creation::kVisible) v.flags |= view_flag::kVisible;
  if (!(creation_flags & creation::kDisabled)) v.flags |= view_flag::kEnabled;
  if (creation_flags & creation::kEmphasis) v.look_bits |= look::kDefault;
  v.look_bits |= look::kDimmed;  // not yet in a shown window
}

// [SECTION] Push button

PushButton::PushButton() { flags |= view_flag::kTabStop; }

// Control or Command with Space does nothing. The press needs the button enabled and its window
// shown, and reports an Alt-click when Alt is held.
void PushButton::key_down(const KeyEvent& e) {
  // Space presses a button that holds the focus (it gets the focus from
  // Tab only).
  if (e.code != Key::kSpace || e.modifiers.has(Mod::kControlOrCommand)) return;
  if (!enabled() || !window_shown()) return;
  notify_parent(this, command, e.modifiers.has(Mod::kAlt) ? notice_kind::kAltClick : notice_kind::kClick, 0, e.modifiers, 0);
}

// The record has the value in bytes 8–9, a default flag in bit 0 of byte 10, the title length in
// byte 11 and the title from byte 12. A title running past the record is ignored; since length is
// at least 12, the subtraction cannot wrap.
void PushButton::read_record(const uint8_t* data, uint32_t length) {
  if (length < 12) return;
  value = read_be16(data + 8);
  if (data[10] & 1) look_bits |= look::kDefault;
  uint32_t n = data[11];
  if (n <= length - 12) title.assign(reinterpret_cast<const char*>(data) + 12, n);
}

// Repaints only when the look bits really change.
void PushButton::set_look(uint8_t bits) {
  if (bits == look_bits) return;
  look_bits = bits;
  invalidate();
}

void PushButton::set_window_inactive(bool inactive) {
  if (inactive == window_inactive_) return;
  window_inactive_ = inactive;
  invalidate();
}

// The button is dimmed while disabled or while its window is hidden, and undimmed otherwise; a
// change of the active flag alone repaints it for the focus ring.
void PushButton::state_changed(uint16_t old_flags, uint16_t new_flags) {
  if ((old_flags ^ new_flags) & view_flag::kActive) invalidate();  // the focus ring
  bool usable = (new_flags & view_flag::kEnabled) && !(new_flags & view_flag::kWindowHidden);
  set_look(usable ? static_cast<uint8_t>(look_bits & ~look::kDimmed) : static_cast<uint8_t>(look_bits | look::kDimmed));
}

// held_ records the press so the highlight can return when the pointer re-enters (mouse_enter) and
// go when it leaves.
void PushButton::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  held_ = true;
  if (enabled() && window_shown()) set_look(look_bits | look::kHighlighted);
}

void PushButton::mouse_enter(const MouseEvent& e) {
  View::mouse_enter(e);
  if (held_ && enabled() && window_shown()) set_look(look_bits | look::kHighlighted);
}

void PushButton::mouse_leave(const MouseEvent& e) {
  View::mouse_leave(e);
  if (held_) set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
}

// A click is sent only when the button was still highlighted at release and the release point lies
// inside it; dragging off and releasing cancels the press.
void PushButton::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  held_ = false;
  if (!highlighted()) return;
  set_look(static_cast<uint8_t>(look_bits & ~look::kHighlighted));
  if (hit_test({e.x, e.y}))
    notify_parent(this, command, e.modifiers.has(Mod::kAlt) ? notice_kind::kAltClick : notice_kind::kClick, 0, e.modifiers, e.button);
}

void PushButton::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  bool is_default = look_bits & look::kDefault;
  bool faded = dimmed() || window_inactive_;
  // Default buttons use slots from 21, others from 9; a faded button adds 2 and a pressed one adds
  // 1, so a pressed default button uses slot 22.
  unsigned slot = (is_default ? 21u : 9u) + (faded ? 2u : highlighted() ? 1u : 0u);
  Colour ink = theme_colour(faded ? kDimmedText : kButtonText);
  // When the theme cannot draw the slot, a plain face is drawn instead, with a 2-pixel ring first
  // for a default button.
  if (draw_control_slot(slot, c, bounds)) {
    control_slot_text_colour(slot, &ink);
  } else {
    Rect face = bounds;
    if (is_default) {
      c.set_theme_colour(faded ? kDimmedText : kDefaultButtonRing);
      c.frame_rect(face, 2);
      face = {face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
    }
    c.set_theme_colour(highlighted() ? kButtonFacePressed : kButtonFace);
    c.fill_rect(face);
    c.set_theme_colour(kButtonBorder);
    c.frame_rect(face, 1);
  }
  Font f = font_for_number(2);
  int32_t w = measure_text(f, title), h = line_height(f);
  // The title is centred: in bounds 0–80 wide, a 40-wide title starts at x = (0 + 80 − 40) / 2 =
  // 20. It shifts one pixel right and down while pressed.
  int32_t x = (bounds.left + bounds.right - w) / 2, y = (bounds.top + bounds.bottom - h) / 2;
  if (highlighted()) ++x, ++y;
  draw_text_run(c, f, x, y, &bounds, title, ink);
  // The focus ring sits 3 pixels inside the bounds, and only for an active, unfaded button.
  if (active() && !faded) draw_focus_ring(c, {bounds.left + 3, bounds.top + 3, bounds.right - 3, bounds.bottom - 3});
}

// [SECTION] Labels

void Label::read_record(const uint8_t* data, uint32_t length) {
  // Bytes 8–9 hold the layout flags, 10–11 the text length and the text starts at byte 12; a text
  // running past the record leaves the label as it was.
  if (length < 12) return;
  layout_flags = read_be16(data + 8);
  uint32_t n = read_be16(data + 10);
  if (n > length - 12) return;
  std::string_view text(reinterpret_cast<const char*>(data) + 12, n);
  // A constant label keeps a view of the record's bytes, so that data must outlive the label.
  if (constant_) text_ = text;  // points into the description
  else set_text(text);
}

namespace {
// Without an opener set, labels open no menu.
void (*g_label_menu_opener)(View&, const std::string&, Point) = nullptr;
}  // namespace

void set_label_menu_opener(void (*opener)(View& label, const std::string& text, Point at)) {
  g_label_menu_opener = opener;
}

void Label::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  // A menu click is button 2 or a press with Control held; constant or empty labels, and labels
  // with no parent, open nothing.
  bool menu_click = e.button == 2 || e.modifiers.has(Mod::kControl);
  if (constant_ || !menu_click || text_.empty() || !g_label_menu_opener || !parent) return;
  // A press that closed another popup opens no menu of its own.
  if (e.dismissed_popup) return;
  // The menu gets the text as drawn for a name, and the press point converted to window
  // coordinates.
  g_label_menu_opener(*this, name_ ? name_for_drawing(text_, encoding_) : std::string(text_),
                      parent->to_window({e.x, e.y}));
}

void Label::set_text(std::string_view text, uint16_t encoding) {
  set_name(text, encoding);
  // A text may run over lines ending in carriage returns; a name may not.
  name_ = false;
}

// The bytes are copied into own_ and text_ views that copy; kept_end is capped at the text's size,
// then the label repaints.
void Label::set_name(std::string_view bytes, uint16_t encoding, size_t kept_end) {
  own_.assign(bytes);
  text_ = own_;
  encoding_ = encoding;
  name_ = true;
  kept_end_ = std::min(kept_end, own_.size());
  invalidate();
}

Font Label::font() const { return font_object ? font_object->font : font_for_number(font_number); }

ShownName Label::shown_name() const {
  // Unconverted text is Windows-1252 text that is not a name; it is shortened directly, everything
  // else goes through name conversion.
  const bool converted = name_ || encoding_ != kNameCp1252;
  if (!converted) {
    if (!one_line) return {std::string(text_), kNameCp1252};
    return {shorten_middle(font(), text_, bounds.width(), kept_end_), kNameCp1252};
  }
  // Lines of a box are drawn in Windows-1252.
  if (!one_line) return {name_for_drawing(text_, encoding_), kNameCp1252};
  return shorten_name_middle(font(), text_, encoding_, bounds.width(), kept_end_);
}

void Label::draw(DrawContext& c, const Rect&, uint32_t) {
  Colour ink = theme_colour(enabled() ? theme::kLabelText : theme::kDimmedText);
  if (one_line) {
    ShownName shown = shown_name();
    Font f = font();
    // A font object's alignment wins; without one, font number 3 aligns right and any other left.
    int alignment = font_object ? font_object->alignment : font_number == 3 ? kAlignRight : kAlignLeft;
    int32_t w = measure_name(f, shown.bytes, shown.encoding);
    // Right alignment puts the text's end at the right edge, centring splits the spare width, and
    // left starts at bounds.left.
    int32_t x = alignment == kAlignRight    ? bounds.right - w
                : alignment == kAlignCentre ? (bounds.left + bounds.right - w) / 2
                                            : bounds.left;
    draw_name(c, f, x, (bounds.top + bounds.bottom - line_height(f)) / 2, &bounds, shown.bytes, shown.encoding, ink);
    return;
  }
  if (!name_ && encoding_ == kNameRawBytes) {
    // A message quoting a name: its lines drawn as themselves.
    int alignment = font_object ? font_object->alignment : font_number == 3 ? kAlignRight : kAlignLeft;
    draw_message_in_box(c, font(), alignment, bounds, text_, encoding_, ink);
    return;
  }
  std::string shown = shown_text();
  if (font_object) draw_text_in_box(c, *font_object, bounds, shown, ink);
  else draw_text_in_box(c, font_number, bounds, shown, ink);
}

// [SECTION] Small icon

void SmallIcon::read_record(const uint8_t* data, uint32_t length) {
  // A record under 4 bytes leaves the icon unchanged.
  if (length >= 4) icon = read_be32(data);
}

void SmallIcon::draw(DrawContext& c, const Rect&, uint32_t) {
  // A disabled icon is drawn lightened.
  draw_icon(icon, c, &bounds, place::kCentre, enabled() ? kLookAsStored : kLookLightened);
}

// [SECTION] Creation

std::unique_ptr<PushButton> make_push_button(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                             std::string_view title) {
  auto b = std::make_unique<PushButton>();
  b->view_class = &push_button_class();
  apply_creation(*b, bounds, creation_flags, command);
  // The title is cut to at most 255 bytes.
  b->title = std::string(title.substr(0, std::min<size_t>(title.size(), 255)));
  return b;
}

std::unique_ptr<Label> make_label(const Rect& bounds, uint32_t creation_flags, std::string_view text, bool constant) {
  auto l = std::make_unique<Label>(constant);
  l->view_class = constant ? &constant_label_class() : &label_class();
  apply_creation(*l, bounds, creation_flags, 0);
  // Clearing look_bits drops the dimmed and emphasis bits apply_creation set, which labels and
  // icons do not use.
  l->look_bits = 0;
  l->set_text(text);
  return l;
}

std::unique_ptr<SmallIcon> make_small_icon(const Rect& bounds, uint32_t creation_flags, uint32_t icon) {
  auto s = std::make_unique<SmallIcon>();
  s->view_class = &small_icon_class();
  apply_creation(*s, bounds, creation_flags, 0);
  s->look_bits = 0;
  s->icon = icon;
  return s;
}

// Each class is built once, on the first call, and the same object is returned after that; its
// factory makes a fresh view of that kind.
const ViewClass& push_button_class() {
  static const ViewClass c{four_cc("BUTN"), 48, [] { return std::unique_ptr<View>(new PushButton); }};
  return c;
}
const ViewClass& constant_label_class() {
  static const ViewClass c{four_cc("KLBL"), 52, [] { return std::unique_ptr<View>(new Label(true)); }};
  return c;
}
const ViewClass& label_class() {
  static const ViewClass c{four_cc("LABL"), 56, [] { return std::unique_ptr<View>(new Label(false)); }};
  return c;
}
const ViewClass& small_icon_class() {
  static const ViewClass c{four_cc("SIKN"), 40, [] { return std::unique_ptr<View>(new SmallIcon); }};
  return c;
}
const ViewClass& container_class() {
  static const ViewClass c{four_cc("KNTR"), 96, [] { return std::unique_ptr<View>(new Container); }};
  return c;
}

}  // namespace vh
