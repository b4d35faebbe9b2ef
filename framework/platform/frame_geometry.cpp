// Frame layout and hit testing from the metrics table.
#include "framework/platform/frame_geometry.h"

#include <algorithm>

namespace vh {

// Thin frames get kThin on all four sides; every other frame kind gets kSide on the left, right
// and bottom, and the full title height on top.
Insets insets_for_style(uint32_t style) {
  using namespace frame_metric;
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
  // Thin frames have no boxes and no grip, so the title span stays at kSide to width - kSide.
  if (l.thin) return l;
  for (const BoxMetric& m : kBoxMetrics) {
    // A box is present when its flag is set, or, for a metric marked present_when_clear, when its
    // flag is clear. The two tests are combined as an exclusive or.
    bool present = ((style & m.flag) != 0) != m.present_when_clear;
    if (!present) continue;
    int32_t left = m.from_right ? width - m.offset : m.offset;
    FrameLayout::Box& b = l.boxes[static_cast<size_t>(l.box_count++)];
    b.part = m.part;
    b.rect = {left, kBoxTop, left + m.width, kBoxBottom};
    // Each box narrows the title span on its own side and leaves kTitleGap between the box and the
    // title.
    if (m.from_right) l.title_right = std::min(l.title_right, left - kTitleGap);
    else l.title_left = std::max(l.title_left, left + m.width + kTitleGap);
  }
  if (style & window_style::kResizeGrip) {
    l.has_grip = true;
    l.grip = {width - kGrip, height - kGrip, width, height};
  }
  return l;
}

// Linear search that returns the first box with this part, or nullptr when the style laid out no
// such box.
const FrameLayout::Box* FrameLayout::box(FramePart part) const {
  for (int i = 0; i < box_count; ++i)
    if (boxes[static_cast<size_t>(i)].part == part) return &boxes[static_cast<size_t>(i)];
  return nullptr;
}

FramePart FrameLayout::hit(int32_t x, int32_t y) const {
  // The order decides overlaps: the grip corner wins over content, and content wins over the title
  // boxes.
  if (x < 0 || y < 0 || x >= width || y >= height) return FramePart::kOutside;
  if (has_grip && grip.contains({x, y})) return FramePart::kResizeGrip;
  Rect content{insets.left, insets.top, width - insets.right, height - insets.bottom};
  if (content.contains({x, y})) return FramePart::kContent;
  // Boxes answer only inside the title band. Any other point in the frame border is a drag.
  if (!thin && y < frame_metric::kTitleHeight)
    for (int i = 0; i < box_count; ++i) {
      const Box& b = boxes[static_cast<size_t>(i)];
      // The whole height of the title bar answers for a box.
      if (x >= b.rect.left && x < b.rect.right) return b.part;
    }
  return FramePart::kDrag;
}

}  // namespace vh
