// The characters of a stored text in either encoding.
#include "services/characters.h"

#include <algorithm>
#include <optional>

#include "services/encoding.h"

namespace vh {

// decode_utf8_char advances i past a valid sequence; an invalid byte counts as a one-byte
// character.
size_t next_character(std::string_view bytes, uint16_t encoding, size_t position) {
  if (position >= bytes.size()) return bytes.size();
  if (encoding == 0) return position + 1;
  size_t i = position;
  if (!decode_utf8_char(bytes, i)) return position + 1;
  return i;
}

size_t previous_character(std::string_view bytes, uint16_t encoding, size_t position) {
  if (position == 0) return 0;
  position = std::min(position, bytes.size());
  if (encoding == 0) return position - 1;
  // A sequence is at most four bytes: the start whose character ends just
  // here, else the byte before on its own.
  for (size_t back = 2; back <= 4 && back <= position; ++back) {
    size_t i = position - back;
    if ((static_cast<uint8_t>(bytes[i]) & 0xC0) == 0x80) continue;
    size_t end = i;
    if (decode_utf8_char(bytes, end) && end == position) return i;
    break;
  }
  return position - 1;
}

uint32_t character_at(std::string_view bytes, uint16_t encoding, size_t position) {
  if (position >= bytes.size()) return 0;
  if (encoding == 0) {
    uint32_t cp = cp1252_to_unicode(static_cast<unsigned char>(bytes[position]));
    // Bytes without a Windows-1252 mapping, where cp1252_to_unicode gives 0, become U+FFFD.
    return cp ? cp : 0xFFFD;
  }
  size_t i = position;
  std::optional<uint32_t> cp = decode_utf8_char(bytes, i);
  return cp ? *cp : 0xFFFD;
}

size_t character_count(std::string_view bytes, uint16_t encoding) {
  size_t n = 0;
  for (size_t i = 0; i < bytes.size(); i = next_character(bytes, encoding, i)) ++n;
  return n;
}

size_t characters_prefix(std::string_view bytes, uint16_t encoding, size_t count) {
  size_t i = 0;
  // Stops at the end of the text when it holds fewer than `count` characters.
  for (; i < bytes.size() && count > 0; --count) i = next_character(bytes, encoding, i);
  return i;
}

size_t prefix_within(std::string_view bytes, uint16_t encoding, size_t max_bytes) {
  size_t keep = 0;
  while (keep < bytes.size()) {
    size_t next = next_character(bytes, encoding, keep);
    // For "aé" in UTF-8 (3 bytes) with max 2, the boundary after "a" is 1 and the next is 3, so 1
    // is kept.
    if (next > max_bytes) break;
    keep = next;
  }
  return keep;
}

}  // namespace vh
