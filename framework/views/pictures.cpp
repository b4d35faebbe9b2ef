// Painting pictures, control pictures and icons.
#include "framework/views/pictures.h"

#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/picture_format.h"

namespace vh {
namespace {

struct Header {
  uint32_t width, height, mask, depth, palette_size, transparent;
};

// Width and height are big-endian 16-bit values; the stored palette size is one less than the real
// one, so 0 to 255 gives 1 to 256 entries.
Header header_of(const uint8_t* p) {
  return {read_be16(p), read_be16(p + 2), uint32_t{p[4]} & 15u, p[5], uint32_t{p[6]} + 1, p[7]};
}

bool drawable(const Header& h) {
  return h.width >= 1 && h.width <= 16384 && h.height >= 1 && h.height <= 16384 && known_picture_depth(h.depth) &&
         known_mask_depth(h.mask);
}

// The leftmost pixel sits in the high bits; at depth 4, x = 3 reads the low nibble of byte 1, and
// at depth 2, x = 5 shifts byte 1 right by 4.
uint32_t index_at(const uint8_t* row, uint32_t x, uint32_t depth) {
  switch (depth) {
    case 8: return row[x];
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15u;
    case 2: return (row[x / 4] >> (6 - 2 * (x % 4))) & 3u;
    default: return (row[x / 8] >> (7 - x % 8)) & 1u;
  }
}

// Each entry is 4 bytes with byte 0 skipped; darkened halves each channel, lightened halves and
// adds 128 (200 becomes 228); the result is 0xRRGGBB.
Colour palette_colour(const uint8_t* palette, uint32_t index, int look) {
  const uint8_t* c = palette + 4 * index;
  uint32_t r = c[1], g = c[2], b = c[3];
  if (look == kLookDarkened) r /= 2, g /= 2, b /= 2;
  else if (look == kLookLightened) r = 128 + r / 2, g = 128 + g / 2, b = 128 + b / 2;
  return (r << 16) | (g << 8) | b;
}

// The pixel rows and palette of a drawable picture of either layout.
struct Image {
  Header h;
  const uint8_t* palette;
  const uint8_t* rows;
  uint32_t row_bytes;
  bool transparent_on() const { return h.mask == 1; }
  uint32_t index(uint32_t x, uint32_t y) const { return index_at(rows + y * row_bytes, x, h.depth); }
};

// Paints one picture pixel at a buffer position when it is inside the clip.
void paint(DrawContext& context, const Image& im, uint32_t px, uint32_t py, int32_t x, int32_t y, int look) {
  if (!context.device_clip().contains({x, y})) return;
  uint32_t i = im.index(px, py);
  // An index past the palette is left unpainted, so a stray index never reads beyond the palette
  // the size check covered.
  if (i >= im.h.palette_size) return;
  // Only mask mode 1 makes an index transparent.
  if (im.transparent_on() && i == im.h.transparent) return;
  context.set_pixel(x, y, palette_colour(im.palette, i, look));
}

std::span<const uint8_t> default_icon_set() {
  std::span<const uint8_t> d = default_appearance();
  // Reads the icon set's offset and length from bytes 68 and 72 of the default appearance.
  uint32_t offset = read_be32(d.data() + 44 + 24), length = read_be32(d.data() + 44 + 28);
  return d.subspan(offset, length);
}

}  // namespace

// For each axis the first flag set wins, in the order tested; for a target 0..100 and width 20,
// kRight gives 80 and kCentreX gives 40.
Rect place_picture(int32_t w, int32_t h, const Rect& t, uint32_t f) {
  int32_t x = t.left, y = t.top;
  if (f & place::kLeft) x = t.left;
  else if (f & place::kRight) x = t.right - w;
  else if (f & place::kCentreX) x = (t.left + t.right - w) / 2;
  else if (f & place::kInsideX) {
    if (x < t.left) x = t.left;
    else if (x + w > t.right) x = std::max(t.right - w, t.left);
  }
  if (f & place::kTop) y = t.top;
  else if (f & place::kBottom) y = t.bottom - h;
  else if (f & place::kCentreY) y = (t.top + t.bottom - h) / 2;
  else if (f & place::kInsideY) {
    if (y < t.top) y = t.top;
    else if (y + h > t.bottom) y = std::max(t.bottom - h, t.top);
  }
  return {x, y, x + w, y + h};
}

void draw_picture(DrawContext& context, const uint8_t* picture, size_t available, const Rect& target,
                  uint32_t placement, int look) {
  if (!picture || available < 8) return;
  Header h = header_of(picture);
  if (!drawable(h)) return;
  uint64_t mask_row = h.mask > 1 ? picture_row_bytes(h.width, h.mask) : 0;
  uint32_t pixel_row = picture_row_bytes(h.width, h.depth);
  // The sum is 64-bit, so a large header cannot wrap past `available`; it covers the palette, any
  // mask rows and every pixel row.
  if (8 + 4ull * h.palette_size + uint64_t{h.height} * (mask_row + pixel_row) > available) return;
  // In an icon picture the pixel rows follow the palette and then the mask rows.
  Image im{h, picture + 8, picture + 8 + 4 * h.palette_size + h.height * mask_row, pixel_row};
  Point o = context.origin();
  // Placed in local coordinates, then moved by the origin into device coordinates to match
  // device_clip.
  Rect at = place_picture(static_cast<int32_t>(h.width), static_cast<int32_t>(h.height), target, placement)
                .offset(o.x, o.y);
  // Only the visible part is visited; x - at.left is the picture column.
  Rect visible = at.intersect(context.device_clip());
  for (int32_t y = visible.top; y < visible.bottom; ++y)
    for (int32_t x = visible.left; x < visible.right; ++x)
      paint(context, im, static_cast<uint32_t>(x - at.left), static_cast<uint32_t>(y - at.top), x, y, look);
}

void draw_control_picture(DrawContext& context, const uint8_t* picture, size_t available, const Rect& target) {
  if (!picture || available < 20) return;
  Header h = header_of(picture);
  if (!drawable(h)) return;
  uint32_t pixel_row = picture_row_bytes(h.width, h.depth);
  uint64_t mask_row = h.mask > 1 ? picture_row_bytes(h.width, h.mask) : 0;
  if (20 + 4ull * h.palette_size + uint64_t{h.height} * (pixel_row + mask_row) > available) return;
  // In a control picture the pixel rows come straight after the palette, ahead of the mask rows.
  Image im{h, picture + 20, picture + 20 + 4 * h.palette_size, pixel_row};
  int32_t L = picture[12], T = picture[13], R = picture[14], B = picture[15];
  int32_t W = static_cast<int32_t>(h.width), H = static_cast<int32_t>(h.height);
  Point o = context.origin();
  Rect t = target.offset(o.x, o.y);
  // Picture pixel (px, py) painted over the output rectangle.
  auto spread = [&](int32_t px, int32_t py, Rect out) {
    // Pixels outside the picture are skipped, so slices larger than the picture paint nothing
    // there.
    if (px < 0 || py < 0 || px >= W || py >= H) return;
    out = out.intersect(context.device_clip());
    for (int32_t y = out.top; y < out.bottom; ++y)
      for (int32_t x = out.left; x < out.right; ++x)
        paint(context, im, static_cast<uint32_t>(px), static_cast<uint32_t>(py), x, y, kLookAsStored);
  };
  // Corners, unscaled.
  for (int32_t y = 0; y < T; ++y)
    for (int32_t x = 0; x < L; ++x) spread(x, y, {t.left + x, t.top + y, t.left + x + 1, t.top + y + 1});
  // The top-right corner takes the picture's last R columns and lands against the target's right
  // edge.
  for (int32_t y = 0; y < T; ++y)
    for (int32_t x = 0; x < R; ++x)
      spread(W - R + x, y, {t.right - R + x, t.top + y, t.right - R + x + 1, t.top + y + 1});
  for (int32_t y = 0; y < B; ++y)
    for (int32_t x = 0; x < L; ++x)
      spread(x, H - B + y, {t.left + x, t.bottom - B + y, t.left + x + 1, t.bottom - B + y + 1});
  for (int32_t y = 0; y < B; ++y)
    for (int32_t x = 0; x < R; ++x)
      spread(W - R + x, H - B + y, {t.right - R + x, t.bottom - B + y, t.right - R + x + 1, t.bottom - B + y + 1});
  // Edges: the middle column along the top and bottom, the middle row along
  // the sides.
  for (int32_t r = 0; r < T; ++r) spread(L, r, {t.left + L, t.top + r, t.right - R, t.top + r + 1});
  // When the target is narrower than L + R, this rectangle is inverted and paints nothing; the
  // side edges behave the same way when the target is shorter than T + B.
  for (int32_t r = 0; r < B; ++r) spread(L, H - B + r, {t.left + L, t.bottom - B + r, t.right - R, t.bottom - B + r + 1});
  for (int32_t c = 0; c < L; ++c) spread(c, T, {t.left + c, t.top + T, t.left + c + 1, t.bottom - B});
  for (int32_t c = 0; c < R; ++c) spread(W - R + c, T, {t.right - R + c, t.top + T, t.right - R + c + 1, t.bottom - B});
  // Centre.
  spread(L, T, {t.left + L, t.top + T, t.right - R, t.bottom - B});
}

void draw_icon(unsigned id, DrawContext& context, const Rect* target, uint32_t placement, int look) {
  if (id >= kIconSetEntries || !target) return;
  // A target under 24 pixels on either side takes the small picture.
  bool small = target->width() < 24 || target->height() < 24;
  std::span<const uint8_t> set = installed_icon_set();
  // Each icon has a 16-byte entry whose small offset is at 0 and large offset at 4; a zero or
  // out-of-range offset falls through to the default set.
  if (set.size() > 3071) {
    uint32_t offset = read_be32(set.data() + 16 * id + (small ? 0 : 4));
    if (offset && offset < set.size()) {
      draw_picture(context, set.data() + offset, set.size() - offset, *target, placement, look);
      return;
    }
  }
  std::span<const uint8_t> fallback = default_icon_set();
  if (fallback.size() < 16 * kIconSetEntries) return;
  uint32_t small_offset = read_be32(fallback.data() + 16 * id);
  uint32_t large_offset = read_be32(fallback.data() + 16 * id + 4);
  // In the default set a missing large picture falls back to the small one.
  uint32_t offset = small ? small_offset : (large_offset ? large_offset : small_offset);
  if (offset && offset < fallback.size())
    draw_picture(context, fallback.data() + offset, fallback.size() - offset, *target, placement, look);
}

const uint8_t* control_slot_picture(unsigned slot, size_t* available) {
  std::span<const uint8_t> s = installed_control_pictures();
  if (slot >= 512 || s.size() < kControlPicturesMinimum) return nullptr;
  // Slot offsets are 4 bytes each from byte 64; `available` is written only when a picture is
  // found.
  uint32_t offset = read_be32(s.data() + 64 + 4 * slot);
  if (!offset || offset >= s.size()) return nullptr;
  *available = s.size() - offset;
  return s.data() + offset;
}

bool draw_control_slot(unsigned slot, DrawContext& context, const Rect& target) {
  size_t available = 0;
  const uint8_t* p = control_slot_picture(slot, &available);
  if (!p) return false;
  draw_control_picture(context, p, available, target);
  return true;
}

bool control_slot_text_colour(unsigned slot, Colour* colour) {
  size_t available = 0;
  const uint8_t* p = control_slot_picture(slot, &available);
  if (!p || available < 12) return false;
  *colour = (Colour{p[9]} << 16) | (Colour{p[10]} << 8) | p[11];
  return true;
}

}  // namespace vh
