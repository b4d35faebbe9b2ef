// Windows-1252 <-> UTF-8.
#include "services/encoding.h"

namespace vh {
namespace {

// Code points of 0x80-0x9F; 0 marks the undefined codes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 character at `i`, advancing it; nothing when malformed
// (overlong forms, surrogates and values above U+10FFFF are malformed).
std::optional<uint32_t> decode_utf8(std::string_view s, size_t& i) {
  // Reads s[i] without a bounds check, so callers must pass i below s.size(); decode_utf8_char
  // does that check.
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra;
  uint32_t cp, minimum;
  // Lead bytes 110xxxxx, 1110xxxx and 11110xxx announce one, two or three continuation bytes. A
  // stray continuation byte (10xxxxxx) or a byte from 0xF8 up falls to the else and is malformed.
  if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; minimum = 0x80; }
  else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; minimum = 0x800; }
  else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; minimum = 0x10000; }
  else return std::nullopt;
  // The last continuation byte sits at i + extra, which must still be inside the text.
  if (i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    // Six payload bits are added per continuation byte. For C3 A9: cp starts as 0x03, then (0x03
    // << 6) | 0x29 = 0xE9, "é".
    cp = (cp << 6) | (c & 0x3F);
  }
  // An overlong form such as C0 80 decodes to 0, below its minimum of 0x80, and is rejected.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // `i` moves only on success, so on failure the caller still sees the offending byte at `i`.
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

// Example: 0x20AC becomes E2 82 AC. The value is not range-checked, so callers pass code points no
// higher than 0x10FFFF.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

uint32_t cp1252_to_unicode(unsigned char byte) {
  // Only 0x80-0x9F differ from Latin-1; every other byte is its own code point. For instance 0x80
  // maps to 0x20AC.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  // A first guess at the size: bytes from 0xA0 take two UTF-8 bytes and the 0x80-0x9F characters
  // take three, and the string grows past the guess when needed.
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) {
    uint32_t cp = cp1252_to_unicode(static_cast<unsigned char>(c));
    // A zero byte also yields 0 from cp1252_to_unicode and so comes out as U+FFFD as well.
    append_utf8(out, cp ? cp : 0xFFFD);
  }
  return out;
}

std::optional<std::string> utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    std::optional<uint32_t> cp = decode_utf8(text, i);
    // The first malformed sequence or unmappable character fails the whole conversion, and no
    // partial text is returned.
    if (!cp) return std::nullopt;
    int byte = unicode_to_cp1252(*cp);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

std::string utf8_to_cp1252_lossy(std::string_view text) { return utf8_to_cp1252_replacing(text, '?'); }

std::optional<uint32_t> decode_utf8_char(std::string_view text, size_t& i) {
  if (i >= text.size()) return std::nullopt;
  return decode_utf8(text, i);
}

int unicode_to_cp1252(uint32_t cp) {
  // Example: U+0085 is in neither range and matches no table entry, so it gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The zero slots mark undefined bytes and are skipped. Example: U+2122 matches slot 25, giving
  // 0x99.
  for (int k = 0; k < 32; ++k)
    if (kHighControls[k] && kHighControls[k] == cp) return 0x80 + k;
  return -1;
}

std::string utf8_to_cp1252_replacing(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    std::optional<uint32_t> cp = decode_utf8(text, i);
    if (!cp) {
      out += replacement;
      ++i;
      continue;
    }
    int byte = unicode_to_cp1252(*cp);
    out += byte < 0 ? replacement : static_cast<char>(byte);
  }
  return out;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    // Well-formed sequences are copied byte for byte, not re-encoded.
    if (decode_utf8(text, i)) {
      out.append(text.substr(start, i - start));
    } else {
      append_utf8(out, 0xFFFD);
      ++i;
    }
  }
  return out;
}

bool is_direction_control(uint32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
         cp == 0x061C;
}

}  // namespace vh
