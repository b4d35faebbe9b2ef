// The geometry of a window frame: style flags, insets, the title bar and
// its boxes, the resize grip and edges. One table of metrics serves both hit testing
// and drawing, so what is drawn is what answers the mouse.
#pragma once

#include <array>
#include <cstdint>

#include "framework/views/geometry.h"

namespace vh {

// Window style flags.
namespace window_style {
inline constexpr uint32_t kCloseBox = 0x01;
inline constexpr uint32_t kZoomBox = 0x02;
inline constexpr uint32_t kMenuBox = 0x04;
inline constexpr uint32_t kResizeGrip = 0x08;
inline constexpr uint32_t kShowNow = 0x10;
inline constexpr uint32_t kShowNow2 = 0x20;
inline constexpr uint32_t kNoMinimiseBox = 0x40;
inline constexpr uint32_t kPopup = 0x80;
inline constexpr uint32_t kCascade = 0x100;
// Bits 22-26: the frame's kind.
constexpr uint32_t frame_kind(uint32_t style) { return (style >> 22) & 31; }
constexpr uint32_t with_frame(uint32_t kind) { return kind << 22; }
inline constexpr uint32_t kAlertFrame = 7;  // an alert that shows a picture
inline constexpr uint32_t kThinFrame = 10;
// Bits 27-31: where a window goes when it is placed.
enum class Placement : uint32_t {
  kInside = 1,        // where asked, pulled inside the work area (also 0 and unknown values)
  kCentred = 2,       // the middle of the work area
  kCentredAcross = 3, // centred from left to right, pulled inside
  kCentredUpDown = 4, // centred from top to bottom, pulled inside
  kAlert = 5,         // centred across, a third of the way down
  kTopLeft = 6,
  kTopRight = 7,
  kBottomLeft = 8,
  kBottomRight = 9,
};
constexpr Placement placement(uint32_t style) { return static_cast<Placement>(style >> 27); }
constexpr uint32_t placed(Placement where) { return static_cast<uint32_t>(where) << 27; }
inline constexpr uint32_t kCentred = placed(Placement::kCentred);
static_assert(kCentred == 0x10000000u);
}  // namespace window_style

// Parts of a frame, by hit testing.
enum class FramePart { kContent, kDrag, kCloseBox, kMenuBox, kZoomBox, kMinimiseBox, kResizeGrip, kResizeEdge, kOutside };

// The edges a resize moves, as a set.
namespace frame_edge {
inline constexpr uint8_t kLeft = 1, kTop = 2, kRight = 4, kBottom = 8;
}  // namespace frame_edge

struct Insets {
  int32_t left = 6, top = 22, right = 6, bottom = 6;
};

// The metrics of the normal frame.
namespace frame_metric {
inline constexpr int32_t kTitleHeight = 22;  // the title bar; presses there drag the window
inline constexpr int32_t kSide = 6;          // left, right and bottom borders
inline constexpr int32_t kThin = 4;          // every border of the thin frame
inline constexpr int32_t kBoxTop = 3;        // boxes stand from y 3 to 18
inline constexpr int32_t kBoxBottom = 19;
inline constexpr int32_t kGrip = 21;         // the resize grip's square
inline constexpr int32_t kTitleGap = 4;      // between a box and the title's limit
inline constexpr int32_t kEdgeBand = 4;      // along each edge of a resizable frame, presses resize
inline constexpr int32_t kCornerReach = 16;  // this near a corner, an edge's band moves both edges
inline constexpr int32_t kTitleReach = 40;   // the title bar keeps this much on a work area, sideways
}  // namespace frame_metric

// A title-bar box: present when its style flag is set (or, for the
// minimise box, clear); `offset` counts from the left edge, or from the
// right edge when `from_right`; the box is `width` pixels wide and the
// title bar's height high for hit testing.
struct BoxMetric {
  FramePart part;
  uint32_t flag;
  bool present_when_clear;
  bool from_right;
  int32_t offset;
  int32_t width;
};
inline constexpr std::array<BoxMetric, 4> kBoxMetrics = {{
    {FramePart::kCloseBox, window_style::kCloseBox, false, false, 3, 16},           // x 3 to 18
    {FramePart::kMenuBox, window_style::kMenuBox, false, false, 23, 39},            // x 23 to 61
    {FramePart::kZoomBox, window_style::kZoomBox, false, true, 39, 18},             // x W-39 to W-22
    {FramePart::kMinimiseBox, window_style::kNoMinimiseBox, true, true, 21, 19},    // x W-21 to W-3
}};

// A frame of a given style and size, laid out.
struct FrameLayout {
  struct Box {
    FramePart part = FramePart::kOutside;
    Rect rect;  // as drawn: from kBoxTop to kBoxBottom
  };
  int32_t width = 0, height = 0;
  bool thin = false;
  Insets insets;
  std::array<Box, 4> boxes{};
  int box_count = 0;
  bool has_grip = false;
  Rect grip;
  // The title is drawn between these limits.
  int32_t title_left = 0, title_right = 0;

  const Box* box(FramePart part) const;
  // The part under (x, y), relative to the frame's top-left. A frame with
  // a resize grip is resizable: a band along its edges resizes too (where
  // it crosses a title-bar box, only its top rows).
  FramePart hit(int32_t x, int32_t y) const;
  // The edges a press at (x, y) resizes (the grip: right and bottom); none
  // where the press does not resize.
  uint8_t resize_edges(int32_t x, int32_t y) const;

 private:
  uint8_t band_edges(int32_t x, int32_t y) const;
};

Insets insets_for_style(uint32_t style);
FrameLayout layout_frame(uint32_t style, int32_t width, int32_t height);

}  // namespace vh
