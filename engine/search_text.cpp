// Search units of names and queries.
#include "engine/search_text.h"

#include "services/case_fold.h"
#include "services/encoding.h"

namespace vh {
namespace {

// A byte that Windows-1252 leaves without a character comes back from the table as code point 0,
// so it becomes kByteUnit plus the byte, which no folded character can equal; byte 0 itself stays
// the character U+0000.
char32_t byte_unit(unsigned char byte) {
  uint32_t cp = cp1252_to_unicode(byte);
  if (cp == 0 && byte != 0) return kByteUnit + byte;
  return fold_code_point(cp);
}

// For each byte, the smallest byte with the same unit, found by scanning every lower byte: 'a'
// (0x61) folds like 'A' (0x41), so its entry is 0x41, while a byte with no equal below keeps
// itself.
std::array<uint8_t, 256> make_fold_bytes() {
  std::array<uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned smallest = b;
    for (unsigned other = 0; other < b; ++other)
      if (byte_unit(static_cast<unsigned char>(other)) == byte_unit(static_cast<unsigned char>(b))) {
        smallest = other;
        break;
      }
    t[b] = static_cast<uint8_t>(smallest);
  }
  return t;
}

}  // namespace

const std::array<uint8_t, 256> kSearchFoldBytes = make_fold_bytes();

SearchUnits search_units(std::string_view text, uint16_t encoding) {
  SearchUnits units;
  search_units_into(text, encoding, units);
  return units;
}

void search_units_into(std::string_view text, uint16_t encoding, SearchUnits& units) {
  units.clear();
  units.reserve(text.size());
  // Every encoding but 1 is read as Windows-1252, one unit per byte.
  if (encoding != 1) {
    for (char c : text) units += byte_unit(static_cast<unsigned char>(c));
    return;
  }
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      units += static_cast<char32_t>(fold_code_point(b));
      ++i;
    } else if (std::optional<uint32_t> cp = decode_utf8_char(text, i)) {
      // This branch does not advance i, so decode_utf8_char must move it past the character; a
      // byte it cannot decode becomes a byte unit and the loop steps one byte.
      units += static_cast<char32_t>(fold_code_point(*cp));
    } else {
      units += kByteUnit + b;
      ++i;
    }
  }
}

std::optional<std::string> search_units_cp1252(const SearchUnits& units) {
  // Each unit's byte, found once: the units a Windows-1252 byte can have.
  static const std::u32string byte_units = [] {
    std::u32string u;
    for (unsigned b = 0; b < 256; ++b) u += byte_unit(static_cast<unsigned char>(b));
    return u;
  }();
  std::string out;
  out.reserve(units.size());
  for (char32_t unit : units) {
    // find gives the first, hence smallest, byte with this unit; a unit no byte has, such as a
    // character outside Windows-1252, means no encoding-0 name can match.
    size_t b = byte_units.find(unit);
    if (b == std::u32string::npos) return std::nullopt;
    out += static_cast<char>(kSearchFoldBytes[b]);
  }
  return out;
}

}  // namespace vh
