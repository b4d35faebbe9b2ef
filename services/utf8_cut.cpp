// Cuts between UTF-8 characters.
#include "services/utf8_cut.h"

#include "services/encoding.h"

namespace vh {

// The text is walked character by character, stopping before the first one that would end past
// `bytes`; an undecodable byte advances by one, so the walk always ends.
size_t utf8_cut(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text.size();
  size_t i = 0;
  while (i < text.size()) {
    size_t next = i;
    if (!decode_utf8_char(text, next)) next = i + 1;
    if (next > bytes) break;
    i = next;
  }
  return i;
}

// An undecodable byte counts as one character and advances one byte.
size_t utf8_prefix_bytes(std::string_view text, size_t characters) {
  size_t i = 0;
  for (size_t n = 0; n < characters && i < text.size(); ++n)
    if (!decode_utf8_char(text, i)) ++i;
  return i;
}

}  // namespace vh
