// The 8-bit character tables and the comparisons built on them.
#include "services/text_tables.h"

#include <array>
#include <cstring>

namespace vh {
namespace {

constexpr bool in(int c, int low, int high) { return c >= low && c <= high; }

// Each byte gets exactly one class bit, and the tests run in order: letters, digits, spaces, line
// breaks, controls, then punctuation, with everything left over taking kCharOther.
constexpr std::array<uint8_t, 256> make_classes() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 0;
    // 0xF7 is left out of the lower range and 0xD7 out of the upper one, so both fall through to
    // the later tests.
    if (in(c, 'a', 'z') || c == 0x83 || c == 0xDF || (in(c, 0xE0, 0xFF) && c != 0xF7)) k = kCharLower;
    else if (in(c, 'A', 'Z') || c == 0x9F || (in(c, 0xC0, 0xDE) && c != 0xD7)) k = kCharUpper;
    else if (in(c, '0', '9')) k = kCharDigit;
    else if (c == 9 || c == ' ' || c == 0xA0) k = kCharSpace;
    else if (c == 11 || c == 13) k = kCharLineBreak;
    else if (in(c, 0, 8) || c == 10 || c == 12 || c == 14 || c == 15 || in(c, 20, 24) || c == 127 ||
             in(c, 0x80, 0x82) || c == 0x84 || c == 0x88 || in(c, 0x8A, 0x90) || c == 0x96 ||
             c == 0x98 || in(c, 0x9A, 0x9E))
      k = kCharControl;
    else {
      // Bytes of this string, plus the high bytes added below, are punctuation; any other leftover
      // byte is kCharOther.
      constexpr const char punct[] = "!\"'(),-./:;?[]\\{}|";
      bool p = false;
      for (const char* q = punct; *q; ++q)
        if (c == static_cast<unsigned char>(*q)) p = true;
      if (in(c, 0x91, 0x94) || c == 0x97 || c == 0xA1 || c == 0xAD || c == 0xBF) p = true;
      k = p ? kCharPunct : kCharOther;
    }
    t[static_cast<size_t>(c)] = k;
  }
  return t;
}

// A–Z and 0xC0–0xDE (except 0xD7) move up by 0x20, e.g. 'A' (0x41) → 'a' (0x61) and 0xC9 → 0xE9;
// 0x9F pairs with 0xFF; every other byte maps to itself.
constexpr std::array<uint8_t, 256> make_lower() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int m = c;
    if (in(c, 'A', 'Z') || (in(c, 0xC0, 0xDE) && c != 0xD7)) m = c + 0x20;
    else if (c == 0x9F) m = 0xFF;
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(m);
  }
  return t;
}

// This is the mirror of make_lower: 0xFF maps to 0x9F, and 0xDF, having no partner in the range,
// stays as it is.
constexpr std::array<uint8_t, 256> make_upper() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int m = c;
    if (in(c, 'a', 'z') || (in(c, 0xE0, 0xFE) && c != 0xF7)) m = c - 0x20;
    else if (c == 0xFF) m = 0x9F;
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(m);
  }
  return t;
}

// Folding starts from the lower-case table, so an upper accented byte folds in two steps, e.g.
// 0xC9 → 0xE9 → 'e'; 0xF0, 0xF7 and 0xFE are not mapped and keep their lower-case value.
constexpr std::array<uint8_t, 256> make_fold() {
  std::array<uint8_t, 256> t = make_lower();
  for (int c = 0; c < 256; ++c) {
    int m = t[static_cast<size_t>(c)];
    if (in(m, 0xE0, 0xE6)) m = 'a';
    else if (m == 0xE7) m = 'c';
    else if (in(m, 0xE8, 0xEB)) m = 'e';
    else if (in(m, 0xEC, 0xEF)) m = 'i';
    else if (m == 0xF1) m = 'n';
    else if (in(m, 0xF2, 0xF6) || m == 0xF8) m = 'o';
    else if (in(m, 0xF9, 0xFC)) m = 'u';
    else if (m == 0xFD || m == 0xFF) m = 'y';
    t[static_cast<size_t>(c)] = static_cast<uint8_t>(m);
  }
  return t;
}

}  // namespace

const std::array<uint8_t, 256> kCharClass = make_classes();
const std::array<uint8_t, 256> kLowerCase = make_lower();
const std::array<uint8_t, 256> kUpperCase = make_upper();
const std::array<uint8_t, 256> kFoldCase = make_fold();

bool text_equal(std::string_view a, uint16_t encoding_a, std::string_view b, uint16_t encoding_b,
                bool fold) {
  // Texts in different encodings never compare equal, even when their bytes match.
  if (a.size() != b.size() || encoding_a != encoding_b) return false;
  // With fold, only case is ignored through kLowerCase; accents still count.
  if (!fold) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_byte(a[i]) != lower_byte(b[i])) return false;
  return true;
}

size_t find_text(std::string_view pattern, std::string_view text, bool fold) {
  if (pattern.empty()) return 0;
  if (pattern.size() > text.size()) return std::string_view::npos;
  if (!fold) return text.find(pattern);
  uint8_t first = lower_byte(pattern[0]);
  // The size check above keeps this subtraction from wrapping; for a pattern of 3 and a text of 5,
  // the starts tried are 0, 1 and 2.
  size_t last_start = text.size() - pattern.size();
  for (size_t i = 0; i <= last_start; ++i) {
    if (lower_byte(text[i]) != first) continue;
    size_t k = 1;
    while (k < pattern.size() && lower_byte(text[i + k]) == lower_byte(pattern[k])) ++k;
    if (k == pattern.size()) return i;
  }
  return std::string_view::npos;
}

// The character is searched as a one-byte pattern, which keeps the same fold rule.
size_t find_char(char c, std::string_view text, bool fold) {
  return find_text(std::string_view(&c, 1), text, fold);
}

// Texts are ordered first by folded bytes, then shorter first, then by raw bytes, so only
// identical texts give 0; e.g. "Abc" against "abc" folds equal with equal lengths, and memcmp puts
// 'A' (0x41) before 'a' (0x61), giving -1.
int folded_compare(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  // Equal raw bytes fold equally: skip the common prefix without folding.
  size_t start = 0;
  while (start < common && a[start] == b[start]) ++start;
  for (size_t i = start; i < common; ++i) {
    uint8_t x = fold_byte(a[i]), y = fold_byte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When the folded common part ties, length decides before raw bytes; "a" against "Ab" gives -1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int raw = common ? std::memcmp(a.data(), b.data(), common) : 0;
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

// A line feed (10) is in the control class, so it is not trimmed.
size_t trim_trailing_white(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && is_white(text[n - 1])) --n;
  return n;
}

// A position past the end is moved back to the last byte, and the run grows both ways while bytes
// share its whiteness; e.g. "ab  cd" at position 3 gives {2, 2}.
TextRun word_around(std::string_view text, size_t position) {
  if (text.empty()) return {0, 0};
  if (position >= text.size()) position = text.size() - 1;
  bool white = is_white(text[position]);
  size_t start = position, end = position + 1;
  while (start > 0 && is_white(text[start - 1]) == white) --start;
  while (end < text.size() && is_white(text[end]) == white) ++end;
  return {start, end - start};
}

}  // namespace vh
