// The drawing context: an off-screen 32-bit pixel buffer with an origin, a
// clip rectangle and a current colour. Every window draws into one and then
// presents it; pictures and text are painted into it.
//
// A pixel is one 32-bit word whose bytes in memory are: unused, red, green,
// blue. Colours are written as numbers 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/views/geometry.h"

namespace vh {

using Colour = uint32_t;  // 0x00RRGGBB

class DrawContext {
 public:
  static constexpr uint32_t kValidMark = 0xF4DA120B;

  // A new buffer; width and height must not be 0 (err::kInvalidValue).
  DrawContext(int32_t width, int32_t height);
  // Wraps an existing buffer of 32-bit pixels (row length in bytes).
  DrawContext(uint8_t* pixels, int32_t width, int32_t height, int32_t row_bytes);
  ~DrawContext() { mark_ = 0; }
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  uint32_t mark() const { return mark_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t row_bytes() const { return row_bytes_; }
  uint8_t* pixels() { return pixels_; }
  const uint8_t* pixels() const { return pixels_; }

  Point origin() const { return origin_; }
  void set_origin(Point origin) { origin_ = origin; }
  // The clip in origin coordinates; setting cuts it to the buffer.
  Rect clip() const { return clip_.offset(-origin_.x, -origin_.y); }
  void set_clip(const Rect& clip);
  void narrow_clip(const Rect& rect) { set_clip(clip().intersect(rect)); }
  // The clip in buffer coordinates.
  const Rect& device_clip() const { return clip_; }

  Colour colour() const { return colour_; }
  void set_colour(Colour c) { colour_ = c & 0xFFFFFF; }
  // Theme colour number 0-203 of the installed appearance; larger gives 0.
  void set_theme_colour(unsigned number);

  void fill_rect(const Rect& r);
  void fill_hrun(int32_t x0, int32_t x1, int32_t y);
  void fill_vrun(int32_t x, int32_t y0, int32_t y1);
  // A border of thickness t inside the rectangle; t = 0 draws nothing.
  void frame_rect(const Rect& r, int32_t thickness);

  // Pixel access in buffer coordinates (no origin, no clip).
  Colour pixel(int32_t x, int32_t y) const;
  void set_pixel(int32_t x, int32_t y, Colour c);

 private:
  uint32_t mark_ = kValidMark;
  int32_t width_, height_, row_bytes_;
  std::vector<uint8_t> owned_;
  uint8_t* pixels_;
  Point origin_;
  Rect clip_;
  Colour colour_ = 0;
};

// Restores a context's origin and clip when it goes out of scope.
class DrawStateGuard {
 public:
  explicit DrawStateGuard(DrawContext& c) : c_(c), origin_(c.origin()), clip_(c.device_clip()) {}
  ~DrawStateGuard() {
    c_.set_origin(origin_);
    c_.set_clip(clip_.offset(-origin_.x, -origin_.y));
  }
  DrawStateGuard(const DrawStateGuard&) = delete;
  DrawStateGuard& operator=(const DrawStateGuard&) = delete;

 private:
  DrawContext& c_;
  Point origin_;
  Rect clip_;
};

}  // namespace vh
