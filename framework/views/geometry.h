// Points and rectangles in pixels. Right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vh {

struct Point {
  int32_t x = 0, y = 0;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  // Zero or negative width or height both count as empty, so an inverted rectangle reads as empty
  // too.
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Disjoint rectangles give an inverted result whose right is below its left or whose bottom is
  // above its top; empty() reports it as empty.
  Rect intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  Rect offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace vh
