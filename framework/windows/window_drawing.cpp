// Drawing a window: its frame (themed by the appearance's control pictures
// when it has them, else plain), the title, the resize grip, and the
// content through the root view.
#include <algorithm>

#include "framework/windows/window.h"
#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Control picture slots of the frame.
constexpr unsigned kFrameActive = 205, kFrameInactive = 204;
constexpr unsigned kThinFrameActive = 233, kThinFrameInactive = 232;

unsigned frame_slot(bool thin, bool active) {
  if (thin) return active ? kThinFrameActive : kThinFrameInactive;
  return active ? kFrameActive : kFrameInactive;
}

// The themed boxes: slots for inactive, active, pressed and absent follow
// each base.
struct ThemedBox {
  FramePart part;
  unsigned base;
};
constexpr ThemedBox kThemedBoxes[] = {
    {FramePart::kCloseBox, 207},
    {FramePart::kMinimiseBox, 212},
    {FramePart::kZoomBox, 217},
    {FramePart::kMenuBox, 222},
};

// A title-bar box of the plain frame: a framed rectangle with its mark;
// pressed boxes are filled.
void draw_plain_box(DrawContext& c, const Rect& r, FramePart part, bool pressed, Colour ink, Colour face) {
  c.set_colour(pressed ? ink : face);
  c.fill_rect(r);
  c.set_colour(ink);
  c.frame_rect(r, 1);
  c.set_colour(pressed ? face : ink);
  // The mark stands in a square at the box's left (the window-menu box is
  // wider and has an arrow after its mark).
  int32_t side = r.height();
  int32_t x0 = r.left + 4, y0 = r.top + 4, x1 = r.left + side - 5, y1 = r.bottom - 5;
  switch (part) {
    case FramePart::kCloseBox:
      for (int32_t i = 0; i <= x1 - x0; ++i) {
        c.fill_rect({x0 + i, y0 + i, x0 + i + 1, y0 + i + 1});
        c.fill_rect({x1 - i, y0 + i, x1 - i + 1, y0 + i + 1});
      }
      break;
    case FramePart::kMinimiseBox:
      c.fill_rect({x0, y1 - 1, x1 + 1, y1 + 1});
      break;
    case FramePart::kZoomBox:
      c.frame_rect({x0, y0, x1 + 1, y1 + 1}, 1);
      c.fill_rect({x0, y0, x1 + 1, y0 + 2});
      break;
    case FramePart::kMenuBox: {
      for (int32_t line = 0; line < 3; ++line) c.fill_rect({x0, y0 + 1 + 3 * line, x1 + 1, y0 + 2 + 3 * line});
      // A small downward arrow in the rest of the box.
      int32_t ax = (x1 + 1 + r.right) / 2, ay = y0 + 3;
      for (int32_t row = 0; row < 4; ++row) c.fill_rect({ax - 3 + row, ay + row, ax + 4 - row, ay + row + 1});
      break;
    }
    default:
      break;
  }
}

}  // namespace

void Window::draw_frame(DrawContext& c) {
  using namespace theme;
  FrameLayout layout = frame_layout();
  int32_t W = layout.width, H = layout.height;
  const Insets& in = native.insets;
  bool active = native.state == kNativeActive;
  Rect whole{0, 0, W, H};
  c.set_origin({0, 0});
  // Paint only the frame, never the content.
  auto band = [&](const Rect& r) {
    DrawStateGuard guard(c);
    c.set_clip(r);
    if (!draw_control_slot(frame_slot(layout.thin, active), c, whole)) {
      c.set_theme_colour(active ? kTitleBarActive : kTitleBarInactive);
      c.fill_rect(whole);
      c.set_theme_colour(kWindowBorder);
      c.frame_rect(whole, 1);
    }
  };
  band({0, 0, W, in.top});
  band({0, in.top, in.left, H});
  band({W - in.right, in.top, W, H});
  band({in.left, H - in.bottom, W - in.right, H});
  // The thin frame has nothing drawn over it.
  if (layout.thin) return;
  if (!draw_themed_boxes(c, active)) draw_plain_frame(c, layout, active);
}

void Window::draw_plain_frame(DrawContext& c, const FrameLayout& layout, bool active) {
  using namespace theme;
  Colour ink = theme_colour(active ? kTitleTextActive : kTitleTextInactive);
  Colour face = theme_colour(active ? kTitleBarActive : kTitleBarInactive);
  for (int i = 0; i < layout.box_count; ++i) {
    const FrameLayout::Box& b = layout.boxes[static_cast<size_t>(i)];
    draw_plain_box(c, b.rect, b.part, pressed_box == b.part && pressed_inside, ink, face);
  }
  draw_title(c, ink, layout.title_left, layout.title_right, frame_metric::kTitleHeight);
}

void Window::draw_title(DrawContext& c, Colour ink, int32_t left_limit, int32_t right_limit, int32_t height) {
  // Centred between the limits (each 2 pixels in), pushed back inside them
  // when too long, centred in the title height.
  Font f = font_for_number(2);
  int32_t width = measure_name(f, native.title, native.title_encoding);
  int32_t x = (left_limit + right_limit - width) / 2;
  x = std::max(x, left_limit + 2);
  Rect clip{left_limit + 2, 0, right_limit - 2, height};
  draw_name(c, f, x, (height - line_height(f)) / 2, &clip, native.title, native.title_encoding, ink);
}

bool Window::draw_themed_boxes(DrawContext& c, bool active) {
  unsigned slot_of_frame = frame_slot(false, active);
  size_t available = 0;
  const uint8_t* frame = control_slot_picture(slot_of_frame, &available);
  if (!frame || available < 20) return false;
  Colour ink = 0;
  control_slot_text_colour(slot_of_frame, &ink);
  FrameLayout layout = frame_layout();
  int32_t W = layout.width;
  int32_t left_limit = 0, right_limit = W;
  for (const ThemedBox& b : kThemedBoxes) {
    bool present = layout.box(b.part) != nullptr;
    unsigned slot = b.base + (!present ? 3u : (pressed_box == b.part && pressed_inside) ? 2u : active ? 1u : 0u);
    size_t room = 0;
    const uint8_t* p = control_slot_picture(slot, &room);
    if (!p || room < 20) continue;
    int32_t w = read_be16(p), h = read_be16(p + 2);
    int32_t x = p[18] == 0 ? p[16] : W - p[18] - w;
    int32_t y = p[17];
    draw_control_picture(c, p, room, {x, y, x + w, y + h});
    if (p[18] == 0) left_limit = std::max(left_limit, x + w);
    else right_limit = std::min(right_limit, x);
  }
  draw_title(c, ink, left_limit, right_limit, frame[17] ? frame[17] : frame_metric::kTitleHeight);
  return true;
}

void Window::draw_grip(DrawContext& c, const FrameLayout& layout) {
  // Three diagonal ridges in the grip's square, over the content's corner.
  DrawStateGuard guard(c);
  c.set_origin({0, 0});
  c.set_clip(layout.grip);
  int32_t right = layout.width - 3, bottom = layout.height - 3;
  for (int ridge = 0; ridge < 3; ++ridge) {
    int32_t reach = 4 + ridge * 4;
    for (int32_t i = 0; i < reach; ++i) {
      c.set_theme_colour(theme::kWindowBorder);
      c.fill_rect({right - reach + i, bottom - i, right - reach + i + 1, bottom - i + 1});
      c.set_theme_colour(theme::kTitleBarActive);
      c.fill_rect({right - reach + i + 1, bottom - i, right - reach + i + 2, bottom - i + 1});
    }
  }
}

void Window::update() {
  DrawContext& c = *native.picture;
  draw_frame(c);
  if (native.has_pending && root_) {
    const Insets& in = native.insets;
    DrawStateGuard guard(c);
    c.set_origin({in.left, in.top});
    c.set_clip(native.pending);
    if (native.background_colour) c.set_colour(*native.background_colour);
    else c.set_theme_colour(native.background == 2 ? theme::kWindowBackground : static_cast<unsigned>(native.background));
    c.fill_rect(native.pending);
    root_->draw(c, native.pending, 0);
  }
  // The frame was painted again, so the grip is too.
  FrameLayout layout = frame_layout();
  if (layout.has_grip) draw_grip(c, layout);
  native.has_pending = false;
  layer_.platform().present(native.handle, c);
}

}  // namespace vh
