// The text box.
#include "framework/controls/text_box.h"

#include <algorithm>

#include "framework/windows/window.h"
#include "framework/windows/window_layer.h"
#include "framework/views/controls.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/dropped_data.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

constexpr int32_t kInset = 3;   // the frame, as the scroller frame picture leaves it
constexpr int32_t kMargin = 2;  // between the frame and the first character
constexpr unsigned kFrameSlot = 85, kFrameFocusedSlot = 86, kFrameDimmedSlot = 87;

}  // namespace

// The box can take focus, and so receive the keys and compositions handled below.
TextBox::TextBox() { flags |= view_flag::kCanFocus; }

Font TextBox::font() const { return font_for_number(2); }
// The height is at least 1, so the divisions in visible_lines and position_at never divide by
// zero.
int32_t TextBox::line_height_px() const { return std::max(1, line_height(font())); }

Rect TextBox::text_area() const {
  // For bounds (0,0,100,24) the text area is (5,3,95,21): 3 pixels of frame all round, plus 2 more
  // on each side.
  return {bounds.left + kInset + kMargin, bounds.top + kInset, bounds.right - kInset - kMargin, bounds.bottom - kInset};
}

size_t TextBox::visible_lines() const {
  // A box shorter than one line still counts one line. An area 18 high with 14-pixel lines shows 1
  // line; one 45 high shows 3.
  return static_cast<size_t>(std::max<int32_t>(1, text_area().height() / line_height_px()));
}

// A box that shows one line centres it; taller boxes start at the top.
int32_t TextBox::first_baseline_top() const {
  Rect area = text_area();
  // An area with top 3 and height 18, and 14-pixel lines, puts the line at 3 + (18 - 14) / 2 = 5.
  if (visible_lines() == 1) return area.top + (area.height() - line_height_px()) / 2;
  return area.top;
}

void TextBox::set_text(std::string_view text, uint16_t encoding) {
  engine.set_text(text, encoding);
  // A pending composition is dropped, and scrolling starts over from the top left before the caret
  // is brought into view. No change notice is sent.
  composition_.clear();
  first_line_ = 0;
  scroll_x_ = 0;
  scroll_caret_into_view();
  invalidate();
}

void TextBox::select(size_t start, size_t end) {
  engine.select(start, end);
  scroll_caret_into_view();
  invalidate();
}

void TextBox::set_editable(bool editable) {
  uint8_t o = engine.options();
  // Making the box editable clears both read-only and not-selectable. Making it read-only sets
  // only read-only, so the text can still be selected.
  set_options(editable ? static_cast<uint8_t>(o & ~(text_option::kReadOnly | text_option::kNotSelectable))
                       : static_cast<uint8_t>(o | text_option::kReadOnly));
}

void TextBox::set_options(uint8_t text_options) {
  engine.set_options(text_options);
  invalidate();
}

void TextBox::read_record(const uint8_t* data, uint32_t length) {
  // Shorter data counts as 20 zero bytes: an empty, editable box.
  if (length < 20) return;
  // Text options are the low byte of the 16-bit number at 6. Scroller options, at 8, always get
  // the 0x1400 bits. The text's length is at 18 and its bytes start at 20; the text is taken only
  // if it fits, and in the engine's default encoding.
  engine.set_options(static_cast<uint8_t>(read_be16(data + 6)));
  scroller_options = read_be32(data + 8) | kScrollerOptionsAlways;
  uint32_t n = read_be16(data + 18);
  if (n <= length - 20) engine.set_text(std::string_view(reinterpret_cast<const char*>(data) + 20, n));
}

// [SECTION] Drawing

void TextBox::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  bool usable = enabled() && window_shown();
  bool focused = active() && usable;
  // A box that is disabled or in a hidden window uses the dimmed frame, whether or not it is
  // focused.
  unsigned slot = !usable ? kFrameDimmedSlot : focused ? kFrameFocusedSlot : kFrameSlot;
  Rect inside{bounds.left + kInset, bounds.top + kInset, bounds.right - kInset, bounds.bottom - kInset};
  // When the appearance draws the frame picture, only the inside is filled. Otherwise a plain
  // background gets a frame 2 pixels thick when focused and 1 pixel at rest.
  if (draw_control_slot(slot, c, bounds)) {
    c.set_theme_colour(kTextBoxBackground);
    c.fill_rect(inside);
  } else {
    c.set_theme_colour(kTextBoxBackground);
    c.fill_rect(bounds);
    c.set_theme_colour(focused ? kFocusRing : kButtonBorder);
    c.frame_rect(bounds, focused ? 2 : 1);
  }
  // The guard restores the clip once the lines and caret are drawn, so the narrowed clip affects
  // nothing after draw returns.
  DrawStateGuard guard(c);
  c.narrow_clip(inside);
  bool show_selection = focused && engine.selectable() && engine.has_selection() && composition_.empty();
  int32_t top = first_baseline_top();
  // The loop stops after the last line, or once a line would start below the inside. A partly
  // visible last line is still drawn, clipped.
  for (size_t line = first_line_; line < engine.line_count() && top < inside.bottom; ++line, top += line_height_px())
    draw_line(c, line, top, inside, show_selection);
  // The bar caret shows only with no selection and no composition; during a composition, draw_line
  // draws its own caret.
  if (focused && engine.editable() && !engine.has_selection() && composition_.empty()) {
    size_t line = engine.line_of(engine.caret());
    if (line >= first_line_ && line < first_line_ + visible_lines()) {
      int32_t lh = line_height_px();
      int32_t x = text_area().left - scroll_x_ + engine.x_of(engine.caret(), font());
      int32_t y = first_baseline_top() + static_cast<int32_t>(line - first_line_) * lh;
      c.set_theme_colour(kTextBoxText);
      c.fill_rect({x, y, x + 1, y + lh});
      report_caret({x, y, x + 1, y + lh});
    }
  }
}

void TextBox::report_caret(const Rect& caret) {
  Window* w = window();
  if (!w || !parent) return;
  // The caret's rect is in the parent's coordinates. It is turned into window coordinates, then
  // offset by the native insets to get the spot that the platform call receives.
  Point at = parent->to_window({caret.left, caret.top});
  const Insets& in = w->native.insets;
  Rect spot{at.x + in.left, at.y + in.top, at.x + in.left + caret.width(), at.y + in.top + caret.height()};
  w->layer().platform().set_text_input_spot(w->native.handle, spot);
}

// One line: the selection lit, and an input method's composition, underlined,
// in place of the selection (or at the caret) while it lasts.
void TextBox::draw_line(DrawContext& c, size_t line, int32_t top, const Rect& inside, bool show_selection) {
  using namespace theme;
  bool usable = enabled() && window_shown();
  Font f = font();
  int32_t lh = line_height_px();
  Colour ink = theme_colour(usable ? kTextBoxText : kDimmedText);
  uint16_t enc = engine.encoding();
  std::string_view text = engine.text();
  size_t start = engine.line_start(line), end = engine.line_end(line);
  size_t s0 = engine.selection_start(), s1 = engine.selection_end();
  int32_t x0 = text_area().left - scroll_x_;
  auto x_at = [&](size_t p) { return x0 + measure_name(f, text.substr(start, p - start), enc); };
  auto run = [&](int32_t x, size_t a, size_t b, Colour colour) {
    draw_name(c, f, x, top, &inside, text.substr(a, b - a), enc, colour);
  };
  // The composition is drawn on the line that holds the selection start. The selected text is left
  // out: the text before s0, then the composition at s0's x, then the rest of the line from the
  // selection's end (clamped to the line).
  if (!composition_.empty() && engine.line_of(s0) == line) {
    size_t after = std::min(std::max(s1, s0), end);
    int32_t x = x_at(s0);
    // The composition is measured and drawn with kNameRawBytes, not the engine's encoding.
    int32_t w = measure_name(f, composition_, kNameRawBytes);
    run(x0, start, s0, ink);
    draw_name(c, f, x, top, &inside, composition_, kNameRawBytes, ink);
    c.set_theme_colour(kTextBoxText);
    c.fill_rect({x, top + lh - 1, x + w, top + lh});
    c.fill_rect({x + w, top, x + w + 1, top + lh});  // the caret after it
    report_caret({x, top, x + 1, top + lh});  // candidates stay by where the composition starts
    run(x + w, after, end, ink);
    return;
  }
  size_t a = std::clamp(s0, start, end), b = std::clamp(s1, start, end);
  // The selection is clamped to this line. It is lit when part of it lies on the line, or when it
  // runs across this line's end; that way an empty line inside a selection still shows.
  bool lit = show_selection && (a < b || (s0 <= end && s1 > end));
  if (!lit) {
    run(x0, start, end, ink);
    return;
  }
  // A selection running on past the line's end shows a little beyond it.
  int32_t right = s1 > end ? x_at(end) + 4 : x_at(b);
  c.set_theme_colour(kTextSelection);
  c.fill_rect({x_at(a), top, right, top + lh});
  run(x0, start, a, ink);
  run(x_at(a), a, b, theme_colour(kTextSelectionText));
  run(x_at(b), b, end, ink);
}

// A new size can change the visible lines and width, so the caret is brought back into view.
void TextBox::bounds_changed(const Rect&, const Rect&) { scroll_caret_into_view(); }

void TextBox::scroll_caret_into_view() {
  Font f = font();
  Rect area = text_area();
  size_t line = engine.line_of(engine.caret());
  size_t shown = visible_lines();
  if (line < first_line_) first_line_ = line;
  else if (line >= first_line_ + shown) first_line_ = line + 1 - shown;
  int32_t x = engine.x_of(engine.caret(), f);
  int32_t width = std::max<int32_t>(1, area.width() - 1);
  // A caret left of the view scrolls back a further third of the width, but never past 0. A caret
  // past the right edge scrolls just far enough. For width 90, caret x 20 and scroll 50, the
  // scroll becomes max(0, 20 - 30) = 0.
  if (x < scroll_x_) scroll_x_ = std::max(0, x - width / 3);
  else if (x > scroll_x_ + width) scroll_x_ = x - width;
}

// [SECTION] Mouse

size_t TextBox::position_at(int32_t x, int32_t y) const {
  int32_t row = (y - first_baseline_top()) / line_height_px();
  // Division truncates toward zero, so a y just above the first line would give row 0. Forcing -1
  // makes any point above the text give position 0, and any point below the last line gives the
  // text's end.
  if (y < first_baseline_top()) row = -1;
  long line = static_cast<long>(first_line_) + row;
  if (line < 0) return 0;
  if (static_cast<size_t>(line) >= engine.line_count()) return engine.text().size();
  return engine.position_at(static_cast<size_t>(line), x - (text_area().left - scroll_x_), font());
}

void TextBox::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  // The base handler always runs first. Only button 1 on a selectable, enabled box moves the
  // caret.
  if (e.button != 1 || !engine.selectable() || !enabled()) return;
  size_t at = position_at(e.x, e.y);
  if (e.modifiers.has(Mod::kDoubleClick)) {
    auto [start, end] = engine.word_at(at);
    engine.select(start, end);
  } else if (e.modifiers.has(Mod::kShift)) {
    // Shift keeps the anchor and moves only the caret end.
    engine.select(engine.anchor(), at);
  } else {
    engine.select(at, at);
  }
  // After a double click, moving the pointer does not extend the word's selection.
  selecting_ = !e.modifiers.has(Mod::kDoubleClick);
  scroll_caret_into_view();
  invalidate();
}

void TextBox::mouse_move(const MouseEvent& e) {
  View::mouse_move(e);
  if (!selecting_) return;
  size_t at = position_at(e.x, e.y);
  // A move that stays on the caret's position changes nothing and skips the redraw.
  if (at == engine.caret()) return;
  engine.select(engine.anchor(), at);
  scroll_caret_into_view();
  invalidate();
}

void TextBox::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  if (e.button == 1) selecting_ = false;
  // mouse_leave keeps the text cursor while a drag selects; here it goes back to the arrow if the
  // release happens outside the box.
  if (!(flags & view_flag::kMouseOver)) set_cursor(Cursor::kArrow);
}

void TextBox::set_cursor(Cursor cursor) {
  if (Window* w = window()) w->layer().set_cursor(cursor);
}

void TextBox::mouse_enter(const MouseEvent& e) {
  View::mouse_enter(e);
  if (engine.selectable() && enabled()) set_cursor(Cursor::kText);
}

void TextBox::mouse_leave(const MouseEvent& e) {
  View::mouse_leave(e);
  if (!selecting_) set_cursor(Cursor::kArrow);
}

// [SECTION] Keys

void TextBox::user_changed() {
  // Only the first change after the application clears the flag sets it and may send the notice.
  if (flags & view_flag::kChanged) return;
  flags |= view_flag::kChanged;
  if (engine.options() & text_option::kChangedNotice) notify_parent(this, command, notice_kind::kChanged, 0, 0, 0);
}

void TextBox::key_down(const KeyEvent& e) {
  if (!enabled()) return;
  if (e.composition) {
    // A composition update only replaces the stored text and redraws. The engine's text is
    // untouched and no notice is sent. It is ignored when the box is not editable or the text is
    // unchanged.
    if (!engine.editable() || *e.composition == composition_) return;
    composition_ = *e.composition;
    invalidate();
    return;
  }
  bool plain = !e.modifiers.has(Mod::kControl) && !e.modifiers.has(Mod::kCommand) && !e.modifiers.has(Mod::kShift);
  if (plain && (e.code == Key::kReturn || e.code == Key::kKeypadEnter)) {
    uint8_t o = engine.options();
    // Return or Enter without modifiers sends the notice only when an option asks for it.
    // Otherwise the key goes on to the engine.
    if ((o & text_option::kEnterNotice) || ((o & text_option::kKeypadEnterNotice) && e.code == Key::kKeypadEnter)) {
      notify_parent(this, command, notice_kind::kEnter, 0, e.modifiers, 0);
      return;
    }
  }
  if (e.code == Key::kPageUp || e.code == Key::kPageDown) {
    size_t page = visible_lines(), last = engine.line_count() > page ? engine.line_count() - page : 0;
    first_line_ = e.code == Key::kPageUp ? (first_line_ > page ? first_line_ - page : 0) : std::min(first_line_ + page, last);
    invalidate();
    return;
  }
  TextClipboard clipboard;
  // Outside a window the clipboard stays empty. The lambdas hold the layer pointer only for this
  // key.
  if (Window* w = window()) {
    WindowLayer* layer = &w->layer();
    clipboard.put = [layer](std::string_view t) { layer->put_clipboard_utf8(t); };
    clipboard.get = [layer] { return layer->get_clipboard_utf8(); };
  }
  // Whatever the input method commits replaces its composition.
  if (e.typed) composition_.clear();
  // The engine is told each time whether the box shows one line, since the bounds may have changed
  // since the last key.
  engine.set_one_line(visible_lines() == 1);
  TextEngine::Result r = engine.key(e, font(), clipboard);
  // A key the engine neither handled nor used to change the text causes no scroll and no redraw.
  if (!r.handled && !r.changed) return;
  scroll_caret_into_view();
  invalidate();
  if (r.changed) user_changed();
}

// [SECTION] Drops of text

bool TextBox::accepts(const MouseEvent& e) const {
  // Only a non-empty text drop onto an editable, enabled box is accepted.
  return engine.editable() && enabled() && e.drag_data && e.drag_data->text() && !e.drag_data->text()->empty();
}

bool TextBox::drag_enter(const MouseEvent& e) {
  View::drag_enter(e);
  return accepts(e);
}

bool TextBox::drag_over(const MouseEvent& e) { return accepts(e); }

bool TextBox::drop(const MouseEvent& e) {
  // The drag-over flag is cleared whether or not the drop is taken.
  flags &= static_cast<uint16_t>(~view_flag::kDragOver);
  if (!accepts(e)) return false;
  size_t at = position_at(e.x, e.y);
  // The drop replaces no selection: the caret moves to the drop point first, and the text goes in
  // there.
  engine.select(at, at);
  engine.set_one_line(visible_lines() == 1);
  engine.insert_outside_text(*e.drag_data->text());
  scroll_caret_into_view();
  invalidate();
  user_changed();
  return true;
}

void TextBox::state_changed(uint16_t old_flags, uint16_t new_flags) {
  // Focus, enablement and window state change how the frame, text and caret are drawn, so any
  // change to them redraws the box.
  constexpr uint16_t kShown = view_flag::kActive | view_flag::kEnabled | view_flag::kWindowStateMask;
  // A composition belongs to the box with the keys: it goes with them.
  if ((old_flags & view_flag::kActive) && !(new_flags & view_flag::kActive)) composition_.clear();
  if ((old_flags ^ new_flags) & kShown) invalidate();
}

// [SECTION] Creation

std::unique_ptr<TextBox> make_text_box(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                       uint8_t text_options, uint32_t scroller_options) {
  auto t = std::make_unique<TextBox>();
  t->view_class = &text_box_class();
  apply_creation(*t, bounds, creation_flags, command);
  t->look_bits = 0;
  t->engine.set_options(text_options);
  // As with a record, the 0x1400 bits are always added to the scroller options.
  t->scroller_options = scroller_options | kScrollerOptionsAlways;
  return t;
}

const ViewClass& text_box_class() {
  // The class object is built once, on the first call, and its factory makes an empty box for a
  // record to fill.
  static const ViewClass c{four_cc("TXTS"), 52, [] { return std::unique_ptr<View>(new TextBox); }};
  return c;
}

}  // namespace vh
