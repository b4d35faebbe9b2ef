// The scroller: the frame round a scrolling view, its scroll bars, its
// header and left strips, and the scrolling position over content larger
// than the view. Lists, trees and text boxes keep one and ask it where
// their content lies; it takes the page keys, the wheel and presses on its
// bars, and tells its owner when the position moved.
//
// Every rectangle here is in the coordinates of the owner's bounds (its
// parent's coordinates), so the owner draws and hit-tests in one system.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"
#include "framework/views/view.h"

namespace vh {

namespace scroller_option {
inline constexpr uint32_t kHorizontalBar = 0x001;  // 15 pixels high, at the bottom
inline constexpr uint32_t kVerticalBar = 0x002;    // 15 pixels wide, at the right
inline constexpr uint32_t kHeaderStrip = 0x004;    // a strip at the top (a column header)
inline constexpr uint32_t kLeftStrip = 0x008;      // a strip at the left
inline constexpr uint32_t kCornerFree = 0x010;     // the corner square stays free with one bar
inline constexpr uint32_t kBoxAboveBar = 0x020;    // a box above the vertical bar
inline constexpr uint32_t kBoxLeftOfBar = 0x040;   // a box left of the horizontal bar
inline constexpr uint32_t kNoBorder = 0x080;       // no 3-pixel border
inline constexpr uint32_t kMultiColumn = 0x100;    // set by multi-column lists
inline constexpr uint32_t kNoBars = 0x400;         // no bars or strips (unless a strip or box is asked for)
}  // namespace scroller_option

class Scroller {
 public:
  static constexpr uint32_t kValidMark = 0xFDB6D01A;
  static constexpr int32_t kBarSize = 15;
  static constexpr int32_t kBorder = 3;
  static constexpr int32_t kDefaultLineStep = 16;
  static constexpr int kWheelLines = 3;  // lines per notch of the wheel

  // The sizes the strip and box options take.
  struct Strips {
    int32_t header_height = 0;  // kHeaderStrip
    int32_t left_width = 0;     // kLeftStrip
    int32_t box_height = 0;     // kBoxAboveBar
    int32_t box_width = 0;      // kBoxLeftOfBar
  };

  explicit Scroller(uint32_t options = 0);
  Scroller(uint32_t options, const Strips& strips);
  ~Scroller() { mark_ = 0; }
  Scroller(const Scroller&) = delete;
  Scroller& operator=(const Scroller&) = delete;

  // Raises err::kInvalidObject when the scroller is not (or no longer) valid.
  void check() const;
  uint32_t mark() const { return mark_; }
  // Clears the mark when its view is disposed: later calls raise err::kInvalidObject.
  void retire() { mark_ = 0; }
  uint32_t options() const { return options_; }
  bool has_vertical_bar() const;
  bool has_horizontal_bar() const;
  bool has_bars() const { return has_vertical_bar() || has_horizontal_bar(); }

  // The owner's bounds; lays the parts out again.
  void set_frame(const Rect& frame);
  const Rect& frame() const { return frame_; }
  int32_t margin() const { return margin_; }

  // How much taller the frame is than the content it shows: the borders,
  // the header strip, the horizontal bar and the margins. A frame this much
  // taller than the content shows all of it without scrolling.
  int32_t extra_height() const;

  // The parts (empty when absent).
  Rect content() const;  // where the content shows, less the margin
  Rect header_strip() const { return header_; }
  Rect left_strip() const { return left_; }
  Rect vertical_bar() const { return vbar_; }
  Rect horizontal_bar() const { return hbar_; }
  Rect box_above_bar() const { return box_above_; }
  Rect corner() const { return corner_; }

  // The size of the content; the position is clamped to it.
  void set_content_size(int64_t width, int64_t height);
  int64_t content_width() const { return content_w_; }
  int64_t content_height() const { return content_h_; }
  int64_t max_x() const;
  int64_t max_y() const;
  int64_t x() const { return x_; }
  int64_t y() const { return y_; }
  // Clamped to the content; true when the position moved.
  bool scroll_to(int64_t x, int64_t y);
  bool scroll_by(int64_t dx, int64_t dy) { return scroll_to(x_ + dx, y_ + dy); }
  // Scrolls the least that brings [top, bottom) of the content into view.
  bool reveal_vertically(int64_t top, int64_t bottom);
  int32_t line_step() const { return line_step_; }
  void set_line_step(int32_t step);

  // Home, End, Page Up and Page Down when there are bars; true when taken.
  bool key(const KeyEvent& e);
  void wheel(const MouseEvent& e);
  // A press on a bar (arrows step a line, the track a page, the thumb
  // follows the pointer); true when the press is the scroller's.
  bool press(Point p);
  void drag(Point p);
  void release();
  bool pressing() const { return pressed_ != Part::kNone; }
  // Steps again as a held arrow or track does (the owner's repeat timer).
  void repeat();

  void draw_frame(DrawContext& c, bool active, bool enabled) const;
  void draw_bars(DrawContext& c, bool enabled) const;

  // Told of every rectangle to draw again, and after each move.
  std::function<void(const Rect&)> invalidate;
  std::function<void()> moved;

 private:
  enum class Part { kNone, kLineBack, kLineForward, kPageBack, kPageForward, kThumb };
  struct Bar {
    Rect whole, back_arrow, forward_arrow, track, thumb;
    bool vertical = true;
  };
  Bar bar_parts(bool vertical) const;
  void layout();
  void step(Part part, bool vertical);
  void draw_bar(DrawContext& c, const Bar& bar, bool enabled) const;

  uint32_t mark_ = kValidMark;
  uint32_t options_;
  Strips strips_;
  Rect frame_, inner_, content_, header_, left_, vbar_, hbar_, box_above_, box_left_, corner_;
  int32_t margin_ = 0;
  int32_t line_step_ = kDefaultLineStep;
  int64_t content_w_ = 0, content_h_ = 0;
  int64_t x_ = 0, y_ = 0;
  // The press on a bar.
  Part pressed_ = Part::kNone;
  bool pressed_vertical_ = true;
  int32_t grab_ = 0;  // where in the thumb it was taken
};

}  // namespace vh
