// The scroller: layout of its parts, the scrolling position, its keys, the
// wheel, presses on its bars and its drawing.
//
// [SECTION] Layout
// [SECTION] Position
// [SECTION] Keys and wheel
// [SECTION] Bars
// [SECTION] Drawing
#include "framework/lists/list_scroller.h"

#include <algorithm>

#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Control picture slots of the frame: at rest, active (focused), dimmed.
constexpr unsigned kFrameSlot = 85, kFrameActiveSlot = 86, kFrameDimmedSlot = 87;
// The shortest thumb bar_parts gives, so that very long content still leaves a thumb big enough to
// grab.
constexpr int32_t kMinimumThumb = 12;

enum class Direction { kUp, kDown, kLeft, kRight };

// A small filled triangle of four runs (1, 3, 5, 7 pixels) centred in a box.
void draw_arrow(DrawContext& c, const Rect& box, Direction d) {
  int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // Run i covers cx - i to cx + i + 1 (exclusive), so the runs are 1, 3, 5 and 7 pixels wide; the
  // centre rounds down, so a box from 10 to 21 gives cx = 15.
  for (int32_t i = 0; i < 4; ++i) {
    int32_t half = i;
    switch (d) {
      // Up puts the one-pixel tip on row cy - 2 and the seven-pixel base on cy + 1; down walks the
      // same rows from cy + 1 upward so the tip lands at the bottom; left and right do the same
      // with columns.
      case Direction::kUp: c.fill_hrun(cx - half, cx + half + 1, cy - 2 + i); break;
      case Direction::kDown: c.fill_hrun(cx - half, cx + half + 1, cy + 1 - i); break;
      case Direction::kLeft: c.fill_vrun(cx - 2 + i, cy - half, cy + half + 1); break;
      case Direction::kRight: c.fill_vrun(cx + 1 - i, cy - half, cy + half + 1); break;
    }
  }
}

}  // namespace

Scroller::Scroller(uint32_t options) : options_(options) {}
// The one-argument form keeps default strips_; layout reads the strip sizes only when a header,
// left strip or box option is set.
Scroller::Scroller(uint32_t options, const Strips& strips) : options_(options), strips_(strips) {}

void Scroller::check() const {
  // set_frame, scroll_to, press and the other entry points call this first, so a scroller whose
  // mark is not kValidMark raises instead of acting.
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
}

namespace {
bool bars_suppressed(uint32_t o) {
  using namespace scroller_option;
  // kNoBars hides the bars only when no strip or box option is also set; with any of those set,
  // kNoBars has no effect here.
  return (o & kNoBars) && !(o & (kHeaderStrip | kLeftStrip | kBoxAboveBar | kBoxLeftOfBar));
}
}  // namespace

bool Scroller::has_vertical_bar() const {
  // Both bar questions answer false whenever bars_suppressed holds, even if the bar's own option
  // is set.
  return (options_ & scroller_option::kVerticalBar) && !bars_suppressed(options_);
}
bool Scroller::has_horizontal_bar() const {
  return (options_ & scroller_option::kHorizontalBar) && !bars_suppressed(options_);
}

// [SECTION] Layout

void Scroller::set_frame(const Rect& frame) {
  check();
  frame_ = frame;
  layout();
  // A larger content area lowers max_x and max_y, so the position is clamped again; scroll_to
  // repaints only if it actually moved.
  scroll_to(x_, y_);
}

void Scroller::layout() {
  using namespace scroller_option;
  // The border is taken off all four sides of the frame to give inner_.
  int32_t border = (options_ & kNoBorder) ? 0 : kBorder;
  inner_ = {frame_.left + border, frame_.top + border, frame_.right - border, frame_.bottom - border};
  bool quiet = bars_suppressed(options_);
  bool v = has_vertical_bar(), h = has_horizontal_bar();
  bool corner_free = (options_ & kCornerFree) && !quiet;
  int32_t right_cut = v ? kBarSize : 0, bottom_cut = h ? kBarSize : 0;
  int32_t header = (!quiet && (options_ & kHeaderStrip)) ? strips_.header_height : 0;
  int32_t left = (!quiet && (options_ & kLeftStrip)) ? strips_.left_width : 0;
  // A box exists only beside its bar: box_h pushes the vertical bar's top down, box_w pushes the
  // horizontal bar's left edge right.
  int32_t box_h = (v && (options_ & kBoxAboveBar)) ? strips_.box_height : 0;
  int32_t box_w = (h && (options_ & kBoxLeftOfBar)) ? strips_.box_width : 0;
  Rect none{};
  // The vertical bar stops kBarSize short of the bottom when there is a horizontal bar or
  // kCornerFree, leaving room for the corner square.
  vbar_ = v ? Rect{inner_.right - kBarSize, inner_.top + box_h, inner_.right,
                   inner_.bottom - ((h || corner_free) ? kBarSize : 0)}
            : none;
  hbar_ = h ? Rect{inner_.left + box_w, inner_.bottom - kBarSize, inner_.right - ((v || corner_free) ? kBarSize : 0),
                   inner_.bottom}
            : none;
  box_above_ = box_h ? Rect{inner_.right - kBarSize, inner_.top, inner_.right, inner_.top + box_h} : none;
  box_left_ = box_w ? Rect{inner_.left, inner_.bottom - kBarSize, inner_.left + box_w, inner_.bottom} : none;
  // The corner square exists with both bars, or with kCornerFree and either one.
  corner_ = (v && h) || (corner_free && (v || h))
                ? Rect{inner_.right - kBarSize, inner_.bottom - kBarSize, inner_.right, inner_.bottom}
                : none;
  // The header starts after the left strip and the left strip starts below the header, so the
  // top-left square of left by header belongs to neither.
  header_ = header ? Rect{inner_.left + left, inner_.top, inner_.right - right_cut, inner_.top + header} : none;
  left_ = left ? Rect{inner_.left, inner_.top + header, inner_.left + left, inner_.bottom - bottom_cut} : none;
  // The content is what remains after the strips and the bar cuts, before margin_ is applied in
  // content().
  content_ = {inner_.left + left, inner_.top + header, inner_.right - right_cut, inner_.bottom - bottom_cut};
}

int32_t Scroller::extra_height() const {
  using namespace scroller_option;
  int32_t border = (options_ & kNoBorder) ? 0 : kBorder;
  int32_t header = (!bars_suppressed(options_) && (options_ & kHeaderStrip)) ? strips_.header_height : 0;
  int32_t bar = has_horizontal_bar() ? kBarSize : 0;
  // Only parts that take height count: a content area H tall fits exactly in a frame H +
  // extra_height() tall, since content() subtracts the same border, header, bar and margins.
  return 2 * border + header + bar + 2 * margin_;
}

Rect Scroller::content() const {
  // std::max keeps right at or past left and bottom at or past top, so width and height are never
  // negative when the margins exceed the space.
  return {content_.left + margin_, content_.top + margin_, std::max(content_.left + margin_, content_.right - margin_),
          std::max(content_.top + margin_, content_.bottom - margin_)};
}

// [SECTION] Position

void Scroller::set_content_size(int64_t width, int64_t height) {
  check();
  // Negative sizes count as zero; the position is clamped again below because a smaller content
  // lowers max_x and max_y.
  content_w_ = std::max<int64_t>(0, width);
  content_h_ = std::max<int64_t>(0, height);
  scroll_to(x_, y_);
}

// The furthest scroll is the content size minus the shown size, or zero when it fits: content 1000
// tall shown in 300 gives max_y 700.
int64_t Scroller::max_x() const { return std::max<int64_t>(0, content_w_ - content().width()); }
int64_t Scroller::max_y() const { return std::max<int64_t>(0, content_h_ - content().height()); }

bool Scroller::scroll_to(int64_t x, int64_t y) {
  check();
  // Requests past either end stop at the end; an unchanged position returns false without
  // repainting or calling moved.
  x = std::clamp<int64_t>(x, 0, max_x());
  y = std::clamp<int64_t>(y, 0, max_y());
  if (x == x_ && y == y_) return false;
  x_ = x;
  y_ = y;
  // The whole frame is invalidated, so the bars and the content repaint together.
  if (invalidate) invalidate(frame_);
  if (moved) moved();
  return true;
}

bool Scroller::reveal_vertically(int64_t top, int64_t bottom) {
  int64_t height = content().height();
  if (top < y_) return scroll_to(x_, top);
  // Scrolls so the range's bottom meets the view's bottom, but the min keeps its top in view when
  // it is taller than the view: with height 300, [500, 900) gives 500 and [500, 600) gives 300.
  if (bottom > y_ + height) return scroll_to(x_, std::min(top, bottom - height));
  return false;
}

void Scroller::set_line_step(int32_t step) {
  check();
  // Zero or negative steps fall back to kDefaultLineStep.
  line_step_ = step > 0 ? step : kDefaultLineStep;
}

// [SECTION] Keys and wheel

bool Scroller::key(const KeyEvent& e) {
  check();
  // When has_bars() answers false, every key is left unused.
  if (!has_bars()) return false;
  switch (e.code) {
    // The keys move only the vertical position; x_ is kept.
    case Key::kHome: scroll_to(x_, 0); return true;
    case Key::kEnd: scroll_to(x_, max_y()); return true;
    case Key::kPageUp: scroll_by(0, -content().height()); return true;
    case Key::kPageDown: scroll_by(0, content().height()); return true;
    default: return false;
  }
}

void Scroller::wheel(const MouseEvent& e) {
  check();
  if (e.wheel == 0) return;
  // 120 units a notch; a finer wheel still moves at least one line.
  int64_t lines = static_cast<int64_t>(e.wheel) * kWheelLines / 120;
  if (lines == 0) lines = e.wheel > 0 ? 1 : -1;
  // The sign is flipped so a positive wheel scrolls toward the start; a scroller with only a
  // horizontal bar also turns it sideways.
  int64_t delta = -lines * line_step_;
  // Shift turns the wheel sideways, as most systems do.
  if (e.modifiers.has(Mod::kShift) || (!has_vertical_bar() && has_horizontal_bar())) scroll_by(delta, 0);
  else scroll_by(0, delta);
}

// [SECTION] Bars

Scroller::Bar Scroller::bar_parts(bool vertical) const {
  // Parts are recomputed on each call from the bar's rectangle and the current position, so they
  // always match the scroll; an empty bar returns all parts empty.
  Bar b;
  b.vertical = vertical;
  b.whole = vertical ? vbar_ : hbar_;
  if (b.whole.empty()) return b;
  const Rect& w = b.whole;
  int32_t length = vertical ? w.height() : w.width();
  // Arrows are kBarSize long unless the bar is shorter than two of them; then each takes half and
  // the track is left with at most one pixel.
  int32_t arrow = std::min(kBarSize, length / 2);
  if (vertical) {
    b.back_arrow = {w.left, w.top, w.right, w.top + arrow};
    b.forward_arrow = {w.left, w.bottom - arrow, w.right, w.bottom};
    b.track = {w.left, w.top + arrow, w.right, w.bottom - arrow};
  } else {
    b.back_arrow = {w.left, w.top, w.left + arrow, w.bottom};
    b.forward_arrow = {w.right - arrow, w.top, w.right, w.bottom};
    b.track = {w.left + arrow, w.top, w.right - arrow, w.bottom};
  }
  int64_t total = vertical ? content_h_ : content_w_;
  int64_t shown = vertical ? content().height() : content().width();
  int64_t limit = vertical ? max_y() : max_x();
  int32_t track = vertical ? b.track.height() : b.track.width();
  // With no thumb, press pages nothing and draw_bar dims the arrows.
  if (limit <= 0 || track <= 0 || total <= 0) return b;  // nothing to scroll: no thumb
  // The thumb's share of the track is the shown part's share of the content: track 200, shown 300,
  // total 1000 gives 60.
  int32_t thumb = static_cast<int32_t>(std::clamp<int64_t>(track * shown / total, kMinimumThumb, track));
  int64_t pos = vertical ? y_ : x_;
  // Offset runs from 0 at the start to track - thumb at limit: with track 200, thumb 60, limit 700
  // and pos 350 it is 70.
  int32_t offset = static_cast<int32_t>((track - thumb) * pos / limit);
  b.thumb = vertical ? Rect{w.left, b.track.top + offset, w.right, b.track.top + offset + thumb}
                     : Rect{b.track.left + offset, w.top, b.track.left + offset + thumb, w.bottom};
  return b;
}

void Scroller::step(Part part, bool vertical) {
  // Line steps use line_step_; page steps move by the whole shown extent along that axis, and
  // other parts do nothing.
  int32_t page = vertical ? content().height() : content().width();
  int64_t delta = 0;
  switch (part) {
    case Part::kLineBack: delta = -line_step_; break;
    case Part::kLineForward: delta = line_step_; break;
    case Part::kPageBack: delta = -page; break;
    case Part::kPageForward: delta = page; break;
    default: return;
  }
  if (vertical) scroll_by(0, delta);
  else scroll_by(delta, 0);
}

bool Scroller::press(Point p) {
  check();
  for (bool vertical : {true, false}) {
    Bar b = bar_parts(vertical);
    if (!b.whole.contains(p)) continue;
    pressed_vertical_ = vertical;
    int32_t along = vertical ? p.y : p.x;
    if (b.back_arrow.contains(p)) pressed_ = Part::kLineBack;
    else if (b.forward_arrow.contains(p)) pressed_ = Part::kLineForward;
    else if (b.thumb.contains(p)) {
      pressed_ = Part::kThumb;
      // grab_ keeps the press's distance into the thumb, so drag holds that same point of the
      // thumb under the pointer.
      grab_ = along - (vertical ? b.thumb.top : b.thumb.left);
    } else if (!b.thumb.empty()) {
      // A track press before the thumb pages back, after it pages forward.
      pressed_ = along < (vertical ? b.thumb.top : b.thumb.left) ? Part::kPageBack : Part::kPageForward;
    } else {
      pressed_ = Part::kNone;
      return true;  // a bar with nothing to scroll still takes the press
    }
    // The first step happens on the press itself; repeat takes further steps while the part stays
    // pressed.
    step(pressed_, vertical);
    return true;
  }
  // The strips, boxes and corner take presses without doing anything.
  for (const Rect& r : {box_above_, box_left_, corner_})
    if (r.contains(p)) return true;
  return false;
}

void Scroller::drag(Point p) {
  if (pressed_ != Part::kThumb) return;
  Bar b = bar_parts(pressed_vertical_);
  if (b.thumb.empty()) return;
  int32_t track = pressed_vertical_ ? b.track.height() : b.track.width();
  int32_t thumb = pressed_vertical_ ? b.thumb.height() : b.thumb.width();
  // Drag inverts bar_parts' offset: track 200, thumb 60, limit 700 and along 70 gives 70 * 700 /
  // 140 = 350.
  int32_t along = (pressed_vertical_ ? p.y - b.track.top : p.x - b.track.left) - grab_;
  // A thumb filling the track leaves nothing to divide by, and nothing to scroll.
  if (track <= thumb) return;
  int64_t limit = pressed_vertical_ ? max_y() : max_x();
  int64_t pos = static_cast<int64_t>(std::clamp(along, 0, track - thumb)) * limit / (track - thumb);
  if (pressed_vertical_) scroll_to(x_, pos);
  else scroll_to(pos, y_);
}

// Clearing the part stops both drag and repeat until the next press.
void Scroller::release() { pressed_ = Part::kNone; }

void Scroller::repeat() {
  // The thumb moves only through drag; arrows and track repeat their step wherever the pointer now
  // is.
  if (pressed_ == Part::kNone || pressed_ == Part::kThumb) return;
  step(pressed_, pressed_vertical_);
}

// [SECTION] Drawing

void Scroller::draw_frame(DrawContext& c, bool active, bool enabled) const {
  using namespace theme;
  if (options_ & scroller_option::kNoBorder) return;
  // Dimmed wins over active.
  unsigned slot = !enabled ? kFrameDimmedSlot : active ? kFrameActiveSlot : kFrameSlot;
  // When the picture slot draws, it replaces the plain frame below.
  if (draw_control_slot(slot, c, frame_)) return;
  c.set_theme_colour(kButtonBorder);
  c.frame_rect(frame_, 1);
  Rect ring{frame_.left + 1, frame_.top + 1, frame_.right - 1, frame_.bottom - 1};
  // The inner ring uses the window background when not focused, painting over a focus ring drawn
  // before.
  c.set_theme_colour(active && enabled ? kFocusRing : kWindowBackground);
  c.frame_rect(ring, kBorder - 1);
}

void Scroller::draw_bar(DrawContext& c, const Bar& bar, bool enabled) const {
  using namespace theme;
  c.set_theme_colour(kScrollTrack);
  // The track colour fills the whole bar; the arrows are then drawn over its two ends.
  c.fill_rect(bar.whole);
  bool can_scroll = !bar.thumb.empty() && enabled;
  for (const Rect* arrow : {&bar.back_arrow, &bar.forward_arrow}) {
    c.set_theme_colour(kButtonFace);
    c.fill_rect(*arrow);
    c.set_theme_colour(kButtonBorder);
    c.frame_rect(*arrow, 1);
    c.set_theme_colour(can_scroll ? kButtonText : kDimmedText);
    // The pointer comparison tells which arrow this pass draws.
    bool back = arrow == &bar.back_arrow;
    draw_arrow(c, *arrow, bar.vertical ? (back ? Direction::kUp : Direction::kDown)
                                       : (back ? Direction::kLeft : Direction::kRight));
  }
  // A line between the track and the content.
  c.set_theme_colour(kButtonBorder);
  // The line lies on the bar's content-side edge and spans only the track, not the arrows.
  if (bar.vertical) c.fill_vrun(bar.whole.left, bar.track.top, bar.track.bottom);
  else c.fill_hrun(bar.track.left, bar.track.right, bar.whole.top);
  if (!can_scroll) return;
  c.set_theme_colour(kScrollThumb);
  c.fill_rect(bar.thumb);
  c.set_theme_colour(kButtonBorder);
  c.frame_rect(bar.thumb, 1);
}

void Scroller::draw_bars(DrawContext& c, bool enabled) const {
  using namespace theme;
  // Boxes and the corner get a plain button face; the header and left strip are not drawn here.
  if (!vbar_.empty()) draw_bar(c, bar_parts(true), enabled);
  if (!hbar_.empty()) draw_bar(c, bar_parts(false), enabled);
  for (const Rect& r : {box_above_, box_left_, corner_}) {
    if (r.empty()) continue;
    c.set_theme_colour(kButtonFace);
    c.fill_rect(r);
    c.set_theme_colour(kButtonBorder);
    c.frame_rect(r, 1);
  }
}

}  // namespace vh
