// Placing windows: the monitor nearest to a frame, the work area, size
// limits, placement modes, cascading, and putting saved frames back.
#include <algorithm>
#include <limits>

#include "framework/platform/window.h"

namespace vh {
namespace {

// Pixel area shared by two rectangles, in 64 bits so the product of two 32-bit sides fits.
int64_t overlap_area(const Rect& a, const Rect& b) {
  Rect i = a.intersect(b);
  return i.empty() ? 0 : static_cast<int64_t>(i.width()) * i.height();
}

// How far apart two rectangles are (0 when they touch or overlap).
int64_t gap_between(const Rect& a, const Rect& b) {
  int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  // The result is the squared distance, which is enough for comparing; a 3-by-4 separation gives
  // 25.
  return dx * dx + dy * dy;
}

}  // namespace

Rect WindowLayer::work_area_near(const Rect& r) const {
  std::vector<Rect> areas = platform_.work_areas();
  // With no work areas reported, a fixed 1024 by 738 area at the origin is used.
  if (areas.empty()) return {0, 0, 1024, 768 - 30};
  const Rect* best = &areas[0];
  int64_t best_overlap = -1;
  int64_t best_gap = std::numeric_limits<int64_t>::max();
  for (const Rect& a : areas) {
    int64_t o = overlap_area(a, r);
    // The largest overlap wins, and the first area is always taken because best_overlap starts at
    // -1. While no area overlaps at all, the one with the smallest gap is kept instead.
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
  Rect inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
  // Each side is held between a minimum (insets plus 32 across, plus 16 down; 44 both ways with
  // default insets) and 4096. It is then cut to the area inside its 10-pixel margin, but never
  // below that minimum.
  int32_t w = std::clamp(requested.width(), in.left + in.right + 32, 4096);
  int32_t h = std::clamp(requested.height(), in.top + in.bottom + 16, 4096);
  w = std::min(w, std::max(inner.width(), in.left + in.right + 32));
  h = std::min(h, std::max(inner.height(), in.top + in.bottom + 16));
  int32_t x = requested.left, y = requested.top;
  auto pull_inside = [&] {
    // The max keeps the clamp range valid for a frame larger than the area, which then sits at the
    // margin's top-left.
    x = std::clamp(x, inner.left, std::max(inner.left, inner.right - w));
    y = std::clamp(y, inner.top, std::max(inner.top, inner.bottom - h));
  };
  // Mode 5 centres across and puts the frame a third of the way down: with an inner height of 1000
  // and h of 400, y is inner.top + 200.
  switch (window_style::placement(style)) {
    case 1: pull_inside(); break;
    case 2: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 2; break;
    case 3: x = inner.left + (inner.width() - w) / 2; pull_inside(); break;
    case 4: y = inner.top + (inner.height() - h) / 2; pull_inside(); break;
    case 5: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 3; break;
    case 6: x = inner.left, y = inner.top; break;
    case 7: x = inner.right - w, y = inner.top; break;
    case 8: x = inner.left, y = inner.bottom - h; break;
    case 9: x = inner.right - w, y = inner.bottom - h; break;
    default: pull_inside(); break;
  }
  if (style & window_style::kCascade) {
    std::vector<Point> corners;
    // Collects up to 16 top-left corners of other shown windows, skipping the window passed as
    // ignore.
    for (const auto& other : windows_) {
      if (other.get() == ignore || !other->shown()) continue;
      corners.push_back({other->native.frame.left, other->native.frame.top});
      if (corners.size() == 16) break;
    }
    // Steps down-right by the left and top insets (6 and 22 by default), at most 8 times, while
    // the spot matches a corner. It stops before a step would push the frame past the margin.
    for (int moves = 0; moves < 8; ++moves) {
      bool taken = std::any_of(corners.begin(), corners.end(), [&](Point p) { return p.x == x && p.y == y; });
      if (!taken) break;
      if (x + in.left + w > inner.right || y + in.top + h > inner.bottom) break;
      x += in.left;
      y += in.top;
    }
  }
  return {x, y, x + w, y + h};
}

void WindowLayer::restore_frame(Window* window, const Rect& saved) {
  if (!alive(window)) return;
  // A saved frame may come from another set of monitors: it goes to the
  // monitor nearest to it and lies wholly inside that monitor's work area.
  Rect area = work_area_near(saved);
  Rect inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
  const Insets& in = window->native.insets;
  // Here the window's own insets set the minimum, with no 4096 limit. Saved {100,100,500,400} with
  // default insets gives content {106,122,494,394}.
  int32_t w = std::min(saved.width(), std::max(inner.width(), in.left + in.right + 32));
  int32_t h = std::min(saved.height(), std::max(inner.height(), in.top + in.bottom + 16));
  int32_t x = std::clamp(saved.left, inner.left, std::max(inner.left, inner.right - w));
  int32_t y = std::clamp(saved.top, inner.top, std::max(inner.top, inner.bottom - h));
  window->set_content_bounds({x + in.left, y + in.top, x + w - in.right, y + h - in.bottom});
}

}  // namespace vh
