// Text shortened in its middle.
#include "framework/views/short_text.h"

#include <algorithm>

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

}  // namespace vh
