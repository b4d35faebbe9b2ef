// Text shortened in its middle.
#include "framework/views/short_text.h"

#include <algorithm>
#include <vector>

#include "framework/views/text_layout.h"

namespace vh {

std::string shorten_middle(const Font& font, std::string_view drawn, int32_t width, size_t kept_end) {
  if (measure_text(font, drawn) <= width) return std::string(drawn);
  const std::string_view ellipsis(&kEllipsis, 1);
  const int32_t room = width - measure_text(font, ellipsis);
  if (room < 0) return {};
  kept_end = std::min(kept_end, drawn.size());
  std::string_view end = drawn.substr(drawn.size() - kept_end);
  const int32_t end_width = measure_text(font, end);
  // A kept end too wide for the room is all there is to show.
  if (end_width > room) return shorten_middle(font, end, width, 0);
  // The end: the kept end, and more of what goes before it up to half the
  // room.
  const int32_t end_room = std::max(end_width, room / 2);
  size_t tail = 0;
  int32_t used = 0;
  while (tail < drawn.size()) {
    int32_t w = measure_text(font, drawn.substr(drawn.size() - tail - 1, 1));
    if (tail >= kept_end && used + w > end_room) break;
    used += w;
    ++tail;
  }
  // The start: what fits in the room left.
  size_t head = 0;
  int32_t left = room - used;
  while (head + tail < drawn.size()) {
    int32_t w = measure_text(font, drawn.substr(head, 1));
    if (w > left) break;
    left -= w;
    ++head;
  }
  std::string out;
  out.reserve(head + 1 + tail);
  out.append(drawn.substr(0, head));
  out += kEllipsis;
  out.append(drawn.substr(drawn.size() - tail));
  return out;
}

ShownName shorten_name_middle(const Font& font, std::string_view bytes, uint16_t encoding, int32_t width,
                              size_t kept_end) {
  if (measure_name(font, bytes, encoding) <= width) return name_for_showing(bytes, encoding);
  const std::string_view ellipsis = encoding == kNameRawBytes ? "\xE2\x80\xA6" : std::string_view(&kEllipsis, 1);
  const int32_t room = width - measure_name(font, ellipsis, encoding);
  if (room < 0) return {std::string(), encoding};
  const std::vector<size_t> starts = character_starts(bytes, encoding);
  const size_t n = starts.size() - 1;
  // Each character's width as drawn in the whole text.
  std::vector<int32_t> widths;
  widths.reserve(n);
  for (const LaidCharacter& c : layout_text(font, bytes, encoding).characters) widths.push_back(c.right - c.left);
  // The kept end, in characters.
  size_t kept = 0;
  while (kept < n && starts[n - kept - 1] >= bytes.size() - std::min(kept_end, bytes.size())) ++kept;
  int32_t end_width = 0;
  for (size_t k = n - kept; k < n; ++k) end_width += widths[k];
  if (end_width > room) return shorten_name_middle(font, bytes.substr(starts[n - kept]), encoding, width, 0);
  const int32_t end_room = std::max(end_width, room / 2);
  size_t tail = 0;
  int32_t used = 0;
  while (tail < n) {
    int32_t w = widths[n - tail - 1];
    if (tail >= kept && used + w > end_room) break;
    used += w;
    ++tail;
  }
  size_t head = 0;
  int32_t left = room - used;
  while (head + tail < n && widths[head] <= left) left -= widths[head++];
  // Joined glyphs may take other widths once their neighbours are gone:
  // the start, then the end beyond the kept end, give way until it fits.
  for (;;) {
    std::string out(bytes.substr(0, starts[head]));
    out.append(ellipsis);
    out.append(bytes.substr(starts[n - tail]));
    if (measure_name(font, out, encoding) <= width || (head == 0 && tail == 0)) return name_for_showing(out, encoding);
    if (head > 0) --head;
    else --tail;
  }
}

}  // namespace vh
