// Placing windows: the monitor nearest to a frame, the work area, size
// limits, placement modes, cascading, and putting saved frames back.
#include <algorithm>
#include <limits>

#include "framework/windows/window.h"

namespace vh {
namespace {

// Works in 64 bits so that the product of two large sides cannot overflow; for example
// {0,0,100,100} and {50,50,150,150} overlap by 50 by 50, giving 2500, and rectangles that do not
// overlap give 0.
int64_t overlap_area(const Rect& a, const Rect& b) {
  Rect i = a.intersect(b);
  return i.empty() ? 0 : static_cast<int64_t>(i.width()) * i.height();
}

// How far apart two rectangles are (0 when they touch or overlap).
int64_t gap_between(const Rect& a, const Rect& b) {
  // On each axis the gap is positive only when one rectangle lies wholly beyond the other. The
  // result is the squared distance, which orders gaps as well as the distance would: a gap of 30
  // across and 0 down gives 900.
  int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

Rect WindowLayer::work_area_near(const Rect& r) const {
  std::vector<Rect> areas = platform_.work_areas();
  // With no work areas reported, a fixed area stands in so that placement still has bounds.
  if (areas.empty()) return {0, 0, 1024, 768 - 30};
  const Rect* best = &areas[0];
  int64_t best_overlap = -1;
  int64_t best_gap = std::numeric_limits<int64_t>::max();
  for (const Rect& a : areas) {
    int64_t o = overlap_area(a, r);
    // The larger overlap wins, and ties keep the earlier area. Only while nothing has overlapped
    // yet does the smaller gap decide. best_overlap starts at -1, so the first area is always
    // taken first.
    if (o > best_overlap || (o == 0 && best_overlap == 0 && gap_between(a, r) < best_gap)) {
      best = &a;
      best_overlap = o;
      best_gap = gap_between(a, r);
    }
  }
  return *best;
}

Rect WindowLayer::place_frame(const Rect& requested, uint32_t style, const Window* ignore) const {
  Insets in = insets_for_style(style);
  Rect area = work_area_near(requested);
  // Frames are kept 10 pixels in from each edge of the work area.
  Rect inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
  // The size is first held between the frame insets plus a 32 by 16 content and 4096. It is then
  // shrunk to fit inner, but never below that minimum, even when inner is smaller.
  int32_t w = std::clamp(requested.width(), in.left + in.right + 32, 4096);
  int32_t h = std::clamp(requested.height(), in.top + in.bottom + 16, 4096);
  w = std::min(w, std::max(inner.width(), in.left + in.right + 32));
  h = std::min(h, std::max(inner.height(), in.top + in.bottom + 16));
  int32_t x = requested.left, y = requested.top;
  auto pull_inside = [&] {
    // The max keeps the range valid for a frame wider than inner, which is then pinned to
    // inner.left. With inner 10..810, w 300 and x 700, x becomes 510.
    x = std::clamp(x, inner.left, std::max(inner.left, inner.right - w));
    y = std::clamp(y, inner.top, std::max(inner.top, inner.bottom - h));
  };
  switch (window_style::placement(style)) {
    case window_style::Placement::kInside: pull_inside(); break;
    case window_style::Placement::kCentred: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 2; break;
    case window_style::Placement::kCentredAcross: x = inner.left + (inner.width() - w) / 2; pull_inside(); break;
    case window_style::Placement::kCentredUpDown: y = inner.top + (inner.height() - h) / 2; pull_inside(); break;
    // An alert sits with a third of the free height above it: free height 300 gives top + 100.
    case window_style::Placement::kAlert: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 3; break;
    case window_style::Placement::kTopLeft: x = inner.left, y = inner.top; break;
    case window_style::Placement::kTopRight: x = inner.right - w, y = inner.top; break;
    case window_style::Placement::kBottomLeft: x = inner.left, y = inner.bottom - h; break;
    case window_style::Placement::kBottomRight: x = inner.right - w, y = inner.bottom - h; break;
    default: pull_inside(); break;
  }
  Rect frame{x, y, x + w, y + h};
  if (style & window_style::kCascade) frame = cascade(frame, in, inner, ignore);
  return frame;
}

Rect WindowLayer::cascade(const Rect& frame, const Insets& in, const Rect& inner, const Window* ignore) const {
  std::vector<Point> corners;
  for (const auto& other : windows_) {
    // The ignored window and hidden windows have no corner that a new frame could land on.
    if (other.get() == ignore || !other->shown()) continue;
    corners.push_back({other->native.frame.left, other->native.frame.top});
  }
  auto taken = [&](Point p) {
    return std::any_of(corners.begin(), corners.end(), [p](Point c) { return c.x == p.x && c.y == p.y; });
  };
  Rect f = frame;
  // Each step finds a corner free or takes one more of them in turn: more
  // steps than corners are never needed, unless the frame is too large to
  // step at all.
  for (size_t moves = 0; moves <= corners.size() && taken({f.left, f.top}); ++moves) {
    // Each step moves by the frame's left and top insets. A step that would cross inner's right or
    // bottom goes back to inner's top-left instead.
    Rect next = f.offset(in.left, in.top);
    if (next.right > inner.right || next.bottom > inner.bottom)
      next = f.offset(inner.left - f.left, inner.top - f.top);
    // A frame already at inner's top-left that is too large to step would otherwise repeat the
    // same position.
    if (next == f) break;
    f = next;
  }
  return f;
}

void WindowLayer::restore_frame(Window* window, const Rect& saved) {
  if (!alive(window)) return;
  // A saved frame may come from another set of monitors: it goes to the
  // monitor nearest to it and lies wholly inside that monitor's work area.
  Rect area = work_area_near(saved);
  Rect inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
  const Insets& in = window->native.insets;
  // The saved size is kept when it fits; otherwise it is shrunk, but only down to the same minimum
  // as place_frame.
  int32_t w = std::min(saved.width(), std::max(inner.width(), in.left + in.right + 32));
  int32_t h = std::min(saved.height(), std::max(inner.height(), in.top + in.bottom + 16));
  int32_t x = std::clamp(saved.left, inner.left, std::max(inner.left, inner.right - w));
  int32_t y = std::clamp(saved.top, inner.top, std::max(inner.top, inner.bottom - h));
  Rect frame{x, y, x + w, y + h};
  // The window itself is ignored, so its own current corner does not count as taken.
  if ((window->native.style & window_style::kCascade) && !window->shown()) frame = cascade(frame, in, inner, window);
  // set_content_bounds takes the content, so the insets are removed from the frame.
  window->set_content_bounds({frame.left + in.left, frame.top + in.top, frame.right - in.right, frame.bottom - in.bottom});
}

Rect WindowLayer::reachable_frame(const Rect& frame) const {
  int32_t title = std::min(frame_metric::kTitleHeight, std::max(frame.height(), 1));
  int32_t reach = std::min(frame_metric::kTitleReach, std::max(frame.width(), 1));
  // Only the title strip picks the monitor, so a frame whose body lies on another monitor follows
  // its title bar.
  Rect area = work_area_near({frame.left, frame.top, frame.right, frame.top + title});
  // Vertically the whole title bar, sideways a good part of it.
  int32_t y = std::clamp(frame.top, area.top, std::max(area.top, area.bottom - title));
  // The lower bound leaves reach pixels past area.left: a frame 500 wide with its left at -600
  // ends up with its left at reach - 500 and its right at reach.
  int32_t x = std::clamp(frame.left, area.left + reach - frame.width(), std::max(area.left, area.right - reach));
  return frame.offset(x - frame.left, y - frame.top);
}

void WindowLayer::keep_windows_reachable() {
  for (const auto& w : windows_) {
    Rect f = reachable_frame(w->native.frame);
    // Frames that are already reachable are left alone, so unchanged windows get no new bounds.
    if (f == w->native.frame) continue;
    const Insets& in = w->native.insets;
    w->set_content_bounds({f.left + in.left, f.top + in.top, f.right - in.right, f.bottom - in.bottom});
  }
}

}  // namespace vh
