// Frame layout and hit testing from the metrics table.
#include "framework/windows/frame_geometry.h"

#include <algorithm>

namespace vh {

Insets insets_for_style(uint32_t style) {
  using namespace frame_metric;
  // A thin frame is 4 on every side; every other kind has a 22-pixel title bar and 6-pixel
  // borders.
  if (window_style::frame_kind(style) == window_style::kThinFrame) return {kThin, kThin, kThin, kThin};
  return {kSide, kTitleHeight, kSide, kSide};
}

FrameLayout layout_frame(uint32_t style, int32_t width, int32_t height) {
  using namespace frame_metric;
  FrameLayout l;
  l.width = width;
  l.height = height;
  l.insets = insets_for_style(style);
  l.thin = window_style::frame_kind(style) == window_style::kThinFrame;
  l.title_left = kSide;
  l.title_right = width - kSide;
  // A thin frame gets no boxes and no grip, even with kResizeGrip set.
  if (l.thin) return l;
  for (const BoxMetric& m : kBoxMetrics) {
    // The comparison acts as an exclusive or: the minimise box is present when kNoMinimiseBox is
    // clear.
    bool present = ((style & m.flag) != 0) != m.present_when_clear;
    if (!present) continue;
    int32_t left = m.from_right ? width - m.offset : m.offset;
    // kBoxMetrics has 4 entries, so box_count never passes the array's size.
    FrameLayout::Box& b = l.boxes[static_cast<size_t>(l.box_count++)];
    b.part = m.part;
    b.rect = {left, kBoxTop, left + m.width, kBoxBottom};
    // On width 200, the zoom box starts at 161 and title_right becomes min(194, 157) = 157. A
    // close box gives title_left 3+16+4 = 23.
    if (m.from_right) l.title_right = std::min(l.title_right, left - kTitleGap);
    else l.title_left = std::max(l.title_left, left + m.width + kTitleGap);
  }
  if (style & window_style::kResizeGrip) {
    l.has_grip = true;
    l.grip = {width - kGrip, height - kGrip, width, height};
  }
  return l;
}

const FrameLayout::Box* FrameLayout::box(FramePart part) const {
  for (int i = 0; i < box_count; ++i)
    if (boxes[static_cast<size_t>(i)].part == part) return &boxes[static_cast<size_t>(i)];
  return nullptr;
}

uint8_t FrameLayout::band_edges(int32_t x, int32_t y) const {
  using namespace frame_metric;
  // Only a resizable frame has them (the grip says it is).
  if (!has_grip || x < 0 || y < 0 || x >= width || y >= height) return 0;
  bool left = x < kEdgeBand, right = x >= width - kEdgeBand;
  bool top = y < kEdgeBand, bottom = y >= height - kEdgeBand;
  if (!left && !right && !top && !bottom) return 0;
  // Near a corner the band of either edge takes both (the nearer corner,
  // on a frame too small for two).
  int32_t reach_x = std::min(kCornerReach, width / 2), reach_y = std::min(kCornerReach, height / 2);
  bool near_left = x < reach_x, near_right = x >= width - reach_x;
  bool near_top = y < reach_y, near_bottom = y >= height - reach_y;
  uint8_t edges = 0;
  // At (10, 2) on a 300 by 200 frame, only the top band holds, but x is within 16 of the left, so
  // both left and top move.
  if (left || ((top || bottom) && near_left)) edges |= frame_edge::kLeft;
  if (right || ((top || bottom) && near_right)) edges |= frame_edge::kRight;
  if (top || ((left || right) && near_top)) edges |= frame_edge::kTop;
  if (bottom || ((left || right) && near_bottom)) edges |= frame_edge::kBottom;
  return edges;
}

FramePart FrameLayout::hit(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return FramePart::kOutside;
  // The grip is tested before the content, so it answers even where it lies over the content area.
  if (has_grip && grip.contains({x, y})) return FramePart::kResizeGrip;
  Rect content{insets.left, insets.top, width - insets.right, height - insets.bottom};
  if (content.contains({x, y})) return FramePart::kContent;
  // The outermost rows resize, above the boxes; lower, the boxes come first.
  uint8_t edges = band_edges(x, y);
  // Only the top 4 rows resize ahead of the boxes: at (10, 2) the close box loses to a resize. At
  // (10, 10) no band holds, so the close box answers.
  if (edges && y < frame_metric::kEdgeBand) return FramePart::kResizeEdge;
  if (!thin && y < frame_metric::kTitleHeight)
    for (int i = 0; i < box_count; ++i) {
      const Box& b = boxes[static_cast<size_t>(i)];
      // The whole height of the title bar answers for a box.
      if (x >= b.rect.left && x < b.rect.right) return b.part;
    }
  // Outside the bands and boxes, the remaining frame area drags the window.
  return edges ? FramePart::kResizeEdge : FramePart::kDrag;
}

uint8_t FrameLayout::resize_edges(int32_t x, int32_t y) const {
  switch (hit(x, y)) {
    // The grip always moves the right and bottom edges; an edge press recomputes its band, and any
    // other part resizes nothing.
    case FramePart::kResizeGrip: return frame_edge::kRight | frame_edge::kBottom;
    case FramePart::kResizeEdge: return band_edges(x, y);
    default: return 0;
  }
}

}  // namespace vh
