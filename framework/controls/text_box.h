// The text box ('TXTS'): editable or read-only text drawn in a framed box,
// driven by its text engine (text_engine.h for every key). Lines break only
// at carriage returns; the box scrolls sideways and by lines to keep the
// caret in view, Page Up and Page Down scroll it by what it shows.
//
// The mouse: a press puts the caret at the pointer (Shift extends the
// selection), dragging selects, a double click selects a word. A box that
// is not selectable takes no mouse input and no moving keys.
//
// Notices: kind 3 on the first change since the application cleared view
// flag 0x1000 (with text option 0x08), kind 7 for Return or keypad Enter
// (option 0x10) or keypad Enter alone (0x20). Typed text arrives as key
// downs carrying the character the user's layout or input method typed
// (platform.h), in any script; the text is kept in its encoding as the
// engine says. While an input method composes, its text shows underlined
// at the caret; the committed text replaces it.
//
// The frame is the appearance's scroller frame (slots 85-87: dimmed,
// focused, at rest) with the inside 3 pixels in, or a plain one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/controls/text_engine.h"
#include "framework/views/cursor.h"
#include "framework/views/view.h"

namespace vh {

inline constexpr uint32_t kScrollerOptionsAlways = 0x1400;

class TextBox : public View {
 public:
  TextBox();

  TextEngine engine;
  uint32_t scroller_options = kScrollerOptionsAlways;

  // Set by the application: no notice, view flag 0x1000 unchanged. The
  // text is in its encoding (0 Windows-1252, 1 UTF-8), as names are.
  void set_text(std::string_view text, uint16_t encoding = 0);
  const std::string& text() const { return engine.text(); }
  uint16_t encoding() const { return engine.encoding(); }
  std::string text_utf8() const { return engine.text_utf8(); }
  // What an input method is composing (UTF-8), empty when nothing is.
  const std::string& composition() const { return composition_; }
  void select(size_t start, size_t end);
  // Editable clears options 0x01 and 0x02; read-only sets 0x01.
  void set_editable(bool editable);
  void set_options(uint8_t text_options);

  // What the box shows: the first line and the sideways scroll in pixels.
  size_t first_line() const { return first_line_; }
  // The text area (the bounds less the frame and margin).
  Rect text_area() const;

  void read_record(const uint8_t* data, uint32_t length) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_move(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_enter(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void key_repeat(const KeyEvent& e) override { key_down(e); }
  bool drag_enter(const MouseEvent& e) override;
  bool drag_over(const MouseEvent& e) override;
  bool drop(const MouseEvent& e) override;
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

 private:
  Font font() const;
  int32_t line_height_px() const;
  size_t visible_lines() const;
  int32_t first_baseline_top() const;
  size_t position_at(int32_t x, int32_t y) const;
  void scroll_caret_into_view();
  // Tells the window system where the caret is drawn (`caret` in the
  // owner's coordinates), for an input method's candidates.
  void report_caret(const Rect& caret);
  void draw_line(DrawContext& c, size_t line, int32_t top, const Rect& inside, bool show_selection);
  // After the user changed the text: flag 0x1000 and the changed notice.
  void user_changed();
  void set_cursor(Cursor cursor);
  bool accepts(const MouseEvent& e) const;

  size_t first_line_ = 0;
  int32_t scroll_x_ = 0;
  bool selecting_ = false;
  std::string composition_;
};

std::unique_ptr<TextBox> make_text_box(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                       uint8_t text_options, uint32_t scroller_options = 0);
const ViewClass& text_box_class();

}  // namespace vh
