// Group boxes, progress bars and placeholders.
#include "framework/controls/static_controls.h"

#include <algorithm>

#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/theme_colours.h"

namespace vh {

// [SECTION] Group box

void GroupBox::read_record(const uint8_t* data, uint32_t length) {
  // A record shorter than 12 bytes changes nothing. Otherwise the value is the big-endian 16-bit
  // number at offset 8, the style is the byte at 10, and the byte at 11 gives the title's length;
  // the title's bytes start at 12.
  if (length < 12) return;
  value = read_be16(data + 8);
  style = data[10];
  uint32_t n = data[11];
  // The title is taken only when all n bytes lie inside the record; a length running past the end
  // leaves the old title. `length - 12` cannot wrap, because length is at least 12 here.
  if (n <= length - 12) title.assign(reinterpret_cast<const char*>(data) + 12, n);
}

void GroupBox::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  Font f = font_for_number(2);
  int32_t lh = line_height(f);
  // The line runs through the middle of the title's height; the title
  // interrupts it 8 pixels from the left.
  int32_t line_top = title.empty() ? bounds.top : bounds.top + lh / 2;
  c.set_theme_colour(kGroupBoxLine);
  c.fill_rect({bounds.left, line_top, bounds.left + 1, bounds.bottom});
  c.fill_rect({bounds.right - 1, line_top, bounds.right, bounds.bottom});
  c.fill_rect({bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom});
  // The title's width is capped at the box width less 20, so the gap and the line pieces either
  // side still fit. An empty title, or a box 20 pixels wide or narrower, gives 0 and an unbroken
  // top line.
  int32_t w = title.empty() ? 0 : std::min(measure_text(f, title), bounds.width() - 20);
  if (w <= 0) {
    c.fill_rect({bounds.left, line_top, bounds.right, line_top + 1});
    return;
  }
  // The top line leaves a gap for the title, whatever the background.
  c.fill_rect({bounds.left, line_top, bounds.left + 6, line_top + 1});
  // The left piece ends at left+6 and the right piece starts at left+12+w. For a title 40 pixels
  // wide, the line is open from left+6 to left+52, and the text drawn from left+9 is clipped to
  // left+8..left+50.
  c.fill_rect({bounds.left + 12 + w, line_top, bounds.right, line_top + 1});
  Rect clip{bounds.left + 8, bounds.top, bounds.left + 10 + w, bounds.top + lh};
  draw_text_run(c, f, bounds.left + 9, bounds.top, &clip, title, theme_colour(enabled() ? kLabelText : kDimmedText));
}

// [SECTION] Progress bar

Rect ProgressBar::inside() const { return {bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1}; }

int32_t ProgressBar::filled_width(uint64_t value, uint64_t maximum) const {
  // A bar narrower than 2 pixels has a negative inside width, which counts as 0.
  int32_t width = std::max(0, inside().width());
  if (maximum == 0) return 0;
  if (value >= maximum) return width;
  // 128-bit product: values up to 2^64 times widths up to 2^31.
  unsigned __int128 filled = static_cast<unsigned __int128>(value) * static_cast<uint32_t>(width) / maximum;
  return static_cast<int32_t>(filled);
}

void ProgressBar::set_values(uint64_t value, uint64_t maximum) {
  if (value == value_ && maximum == maximum_) return;
  // Both widths are taken before the new values are stored. Only the strip between them is
  // invalidated: going from 30 to 45 pixels redraws inside columns 30 to 45.
  int32_t before = filled_width(value_, maximum_), after = filled_width(value, maximum);
  value_ = value;
  maximum_ = maximum;
  // The values are kept even when the filled width stays the same pixel count; there is just
  // nothing to redraw.
  if (before == after) return;
  Rect in = inside();
  invalidate_rect({in.left + std::min(before, after), in.top, in.left + std::max(before, after), in.bottom});
}

void ProgressBar::read_record(const uint8_t* data, uint32_t length) {
  if (length < 20) return;
  // Each 64-bit number is read as two big-endian 32-bit halves, high half first: the value at 0
  // and the maximum at 8. Storing the fields directly skips set_values, so nothing is invalidated.
  value_ = (static_cast<uint64_t>(read_be32(data)) << 32) | read_be32(data + 4);
  maximum_ = (static_cast<uint64_t>(read_be32(data + 8)) << 32) | read_be32(data + 12);
}

void ProgressBar::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  c.set_theme_colour(enabled() ? kButtonBorder : kDimmedText);
  c.frame_rect(bounds, 1);
  Rect in = inside();
  int32_t filled = filled_width(value_, maximum_);
  c.set_theme_colour(kProgressFill);
  c.fill_rect({in.left, in.top, in.left + filled, in.bottom});
  c.set_theme_colour(kProgressTrack);
  c.fill_rect({in.left + filled, in.top, in.right, in.bottom});
}

// [SECTION] Placeholder

void Placeholder::read_record(const uint8_t* data, uint32_t length) {
  // The flag is cleared before the length check, so even a short record leaves the placeholder
  // hidden.
  flags &= static_cast<uint16_t>(~view_flag::kVisible);  // whatever the record says
  if (length < 8) return;
  first = read_be32(data);
  second = read_be32(data + 4);
}

void Placeholder::state_changed(uint16_t, uint16_t new_flags) {
  // A placeholder is never shown, whatever asks.
  if (new_flags & view_flag::kVisible) flags &= static_cast<uint16_t>(~view_flag::kVisible);
}

// [SECTION] Creation

std::unique_ptr<GroupBox> make_group_box(const Rect& bounds, uint32_t creation_flags, std::string_view title,
                                         uint16_t value, uint8_t style) {
  auto g = std::make_unique<GroupBox>();
  g->view_class = &group_box_class();
  apply_creation(*g, bounds, creation_flags, 0);
  g->look_bits = 0;
  // The title is cut to 255 bytes, the most a record's one-byte title length can give.
  g->title = std::string(title.substr(0, std::min<size_t>(title.size(), 255)));
  g->value = value;
  g->style = style;
  return g;
}

std::unique_ptr<ProgressBar> make_progress_bar(const Rect& bounds, uint32_t creation_flags, uint64_t value,
                                               uint64_t maximum) {
  auto p = std::make_unique<ProgressBar>();
  p->view_class = &progress_bar_class();
  apply_creation(*p, bounds, creation_flags, 0);
  p->look_bits = 0;
  p->set_values(value, maximum);
  return p;
}


const ViewClass& group_box_class() {
  // Each class object is built once, on the first call, and the same object is returned after
  // that. Its factory makes a bare view for a record to fill.
  static const ViewClass c{four_cc("BOX!"), 52, [] { return std::unique_ptr<View>(new GroupBox); }};
  return c;
}
const ViewClass& progress_bar_class() {
  static const ViewClass c{four_cc("PRGS"), 56, [] { return std::unique_ptr<View>(new ProgressBar); }};
  return c;
}
const ViewClass& placeholder_class() {
  static const ViewClass c{four_cc("HOLD"), 44, [] { return std::unique_ptr<View>(new Placeholder); }};
  return c;
}

}  // namespace vh
