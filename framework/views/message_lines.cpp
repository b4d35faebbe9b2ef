// Texts of several lines in their encoding.
#include "framework/views/message_lines.h"

#include <vector>

#include "framework/views/name_text.h"
#include "services/encoding.h"

namespace vh {
namespace {

// The byte offsets where the characters after the first one start, and the
// end: the places a line may end.
std::vector<size_t> line_ends(std::string_view text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size();) {
    if (!decode_utf8_char(text, i)) ++i;
    ends.push_back(i);
  }
  return ends;
}

// A line without the carriage return that ends it (drawn, it would be a mark).
std::string_view drawn_part(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

size_t next_message_line(const Font& font, std::string_view text, uint16_t encoding, int32_t width) {
  if (encoding != kNameRawBytes) return next_line_length(font, text, width);
  if (text.empty()) return 0;
  std::vector<size_t> ends = line_ends(text);
  // The longest start that fits, at least one character: widths grow with
  // the text, so halving finds it.
  size_t low = 0, high = ends.size() - 1;
  while (low < high) {
    size_t middle = (low + high + 1) / 2;
    if (measure_name(font, drawn_part(text.substr(0, ends[middle])), encoding) <= width) low = middle;
    else high = middle - 1;
  }
  return line_length_within(text, ends[low]);
}

int32_t message_line_count(const Font& font, std::string_view text, uint16_t encoding, int32_t width) {
  int32_t lines = 0;
  for (std::string_view rest = text; !rest.empty(); ++lines) rest.remove_prefix(next_message_line(font, rest, encoding, width));
  return lines;
}

void draw_message_in_box(DrawContext& context, const Font& font, int alignment, const Rect& box,
                         std::string_view text, uint16_t encoding, Colour colour) {
  if (encoding != kNameRawBytes) {
    draw_text_in_box(context, font, alignment, box, text, colour);
    return;
  }
  int height = line_height(font);
  if (height <= 0) return;
  Rect clip = context.clip();
  for (int32_t top = box.top; !text.empty() && top < clip.bottom; top += height) {
    size_t n = next_message_line(font, text, encoding, box.width());
    std::string_view line = drawn_part(text.substr(0, n));
    text.remove_prefix(n);
    if (top + height <= clip.top) continue;
    int32_t w = measure_name(font, line, encoding);
    int32_t x = alignment == kAlignRight    ? box.right - w
                : alignment == kAlignCentre ? (box.left + box.right - w) / 2
                                            : box.left;
    draw_name(context, font, x, top, &box, line, encoding, colour);
  }
}

}  // namespace vh
