// The drawing context.
#include "framework/views/draw_context.h"

#include "services/appearance.h"
#include "services/error.h"

namespace vh {

// Rows are rounded up to a multiple of 8 bytes: a width of 3 gives 12 bytes, padded to 16. The
// whole buffer is rounded up to whole 4096-byte blocks and zero-filled, so 16 bytes × 10 rows =
// 160 bytes still takes 4096.
DrawContext::DrawContext(int32_t width, int32_t height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) ThrowError(err::kInvalidValue);
  row_bytes_ = (width * 4 + 7) / 8 * 8;
  size_t bytes = static_cast<size_t>(row_bytes_) * static_cast<size_t>(height);
  owned_.assign((bytes + 4095) / 4096 * 4096, 0);
  pixels_ = owned_.data();
  clip_ = {0, 0, width, height};
}

DrawContext::DrawContext(uint8_t* pixels, int32_t width, int32_t height, int32_t row_bytes)
    : width_(width), height_(height), row_bytes_(row_bytes), pixels_(pixels) {
  // The buffer stays the caller's and `owned_` stays empty, so the memory must outlive the
  // context. Each row must hold at least `width` four-byte pixels.
  if (!pixels || width <= 0 || height <= 0 || row_bytes < width * 4) ThrowError(err::kInvalidValue);
  clip_ = {0, 0, width, height};
}

void DrawContext::set_clip(const Rect& clip) {
  // The clip comes in origin coordinates and is stored in buffer coordinates, cut to the buffer.
  // An empty result is stored as the all-zero rectangle, so `fill_rect` then runs no rows.
  clip_ = clip.offset(origin_.x, origin_.y).intersect({0, 0, width_, height_});
  if (clip_.empty()) clip_ = {0, 0, 0, 0};
}

// Numbers from 204 up do not index the theme table and give 0, which is black.
void DrawContext::set_theme_colour(unsigned number) { colour_ = number < 204 ? theme_colour(number) : 0; }

Colour DrawContext::pixel(int32_t x, int32_t y) const {
  // Byte offset is y × row_bytes + x × 4, and bytes 1 to 3 hold red, green and blue. Neither
  // coordinate is checked, so both must lie inside the buffer.
  const uint8_t* p = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(row_bytes_) + static_cast<size_t>(x) * 4;
  return (Colour{p[1]} << 16) | (Colour{p[2]} << 8) | p[3];
}

void DrawContext::set_pixel(int32_t x, int32_t y, Colour c) {
  uint8_t* p = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(row_bytes_) + static_cast<size_t>(x) * 4;
  p[0] = 0;
  p[1] = static_cast<uint8_t>(c >> 16);
  p[2] = static_cast<uint8_t>(c >> 8);
  p[3] = static_cast<uint8_t>(c);
}

void DrawContext::fill_rect(const Rect& r) {
  // Cutting to `clip_`, which `set_clip` and the constructors keep inside the buffer, is what
  // keeps `set_pixel` in bounds.
  Rect d = r.offset(origin_.x, origin_.y).intersect(clip_);
  for (int32_t y = d.top; y < d.bottom; ++y)
    for (int32_t x = d.left; x < d.right; ++x) set_pixel(x, y, colour_);
}

// A run covers x0 up to but not including x1, on one row.
void DrawContext::fill_hrun(int32_t x0, int32_t x1, int32_t y) { fill_rect({x0, y, x1, y + 1}); }
void DrawContext::fill_vrun(int32_t x, int32_t y0, int32_t y1) { fill_rect({x, y0, x + 1, y1}); }

void DrawContext::frame_rect(const Rect& r, int32_t t) {
  if (t <= 0 || r.empty()) return;
  // When the two borders would meet, the whole rectangle is filled. A 10×6 rectangle with t = 3
  // has 6 ≥ 6, so it is filled.
  if (t * 2 >= r.width() || t * 2 >= r.height()) {
    fill_rect(r);
    return;
  }
  // The top and bottom strips span the full width, and the side strips fill only the rows between
  // them, so no corner is painted twice.
  fill_rect({r.left, r.top, r.right, r.top + t});
  fill_rect({r.left, r.bottom - t, r.right, r.bottom});
  fill_rect({r.left, r.top + t, r.left + t, r.bottom - t});
  fill_rect({r.right - t, r.top + t, r.right, r.bottom - t});
}

}  // namespace vh
