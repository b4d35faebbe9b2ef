// Number texts, compact sizes and reading numbers.
#include "services/number_text.h"

#include <cstring>

#include "services/ptext.h"
#include "services/text_tables.h"

namespace vh {

size_t number_text(uint64_t value, char* buffer, size_t capacity, uint32_t flags) {
  using namespace number_flags;
  unsigned base = (flags & kHex) ? 16 : (flags & kBinary) ? 2 : 10;
  size_t width = flags & kWidthMask;

  // Digits are produced least significant first: 1234 in base 10 gives "4321", which the loop
  // below reverses.
  char digits[160];
  size_t n = 0;  // digits are produced backwards
  do {
    digits[n++] = "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value);
  if (!(flags & kPadSpaces))
    while (n < width && n < 127) digits[n++] = '0';

  char body[200];
  size_t b = 0;
  bool group = (flags & kGroup) && base == 10;
  for (size_t i = n; i-- > 0;) {
    body[b++] = digits[i];
    // A comma follows a digit whenever a multiple of three digits remains after it, so 1234567
    // becomes "1,234,567".
    if (group && i > 0 && i % 3 == 0) body[b++] = ',';
  }

  char head[4];
  size_t h = 0;
  // The value itself is unsigned, so the sign comes only from the flags, and kMinus wins over
  // kPlus.
  if (flags & kMinus) head[h++] = '-';
  else if (flags & kPlus) head[h++] = '+';
  if ((flags & kPrefix) && base != 10) {
    head[h++] = '0';
    head[h++] = base == 16 ? 'x' : 'b';
  }

  char out[240];
  size_t o = 0;
  if (flags & kPadSpaces)
    while (o + h + b < width) out[o++] = ' ';
  std::memcpy(out + o, head, h);
  o += h;
  std::memcpy(out + o, body, b);
  o += b;
  return copy_cut(std::string_view(out, o), buffer, capacity);
}

std::string number_text(uint64_t value, uint32_t flags) {
  char buffer[240];
  return std::string(buffer, number_text(value, buffer, sizeof buffer, flags));
}

size_t compact_size_text(uint64_t count, char* buffer, size_t capacity) {
  char out[16];
  size_t n;
  if (count < 1024) {
    n = number_text(count, out, sizeof out, 0);
  } else {
    static constexpr struct {
      unsigned shift;
      char unit;
    } kUnits[] = {{10, 'K'}, {20, 'M'}, {30, 'G'}, {40, 'T'}, {50, 'P'}, {60, 'E'}};
    size_t u = 0;
    while (u < 5 && count >= (uint64_t{1} << kUnits[u + 1].shift)) ++u;
    unsigned shift = kUnits[u].shift;
    uint64_t whole = count >> shift;
    // The 10 bits just below the unit become tenths, truncated: for 1536, (1536 & 1023) * 10 /
    // 1024 = 512 * 10 / 1024 = 5, giving "1.5K".
    uint64_t fraction = ((count >> (shift - 10)) & 1023) * 10 / 1024;
    n = number_text(whole, out, sizeof out, 0);
    out[n++] = '.';
    out[n++] = static_cast<char>('0' + fraction);
    out[n++] = kUnits[u].unit;
  }
  return copy_cut(std::string_view(out, n), buffer, capacity);
}

std::string compact_size_text(uint64_t count) {
  char buffer[16];
  return std::string(buffer, compact_size_text(count, buffer, sizeof buffer));
}

uint32_t read_number(std::string_view text, uint32_t flags) {
  using namespace number_flags;
  size_t i = 0;
  while (i < text.size() && is_white(text[i])) ++i;
  // Text that is empty or only white space reads as 0.
  if (i == text.size()) return 0;
  bool negative = false;
  if (text[i] == '-') {
    // A minus sign without kMinus makes the whole reading 0, not a positive number.
    if (!(flags & kMinus)) return 0;
    negative = true;
    ++i;
  } else if (text[i] == '+') {
    ++i;
  }
  auto starts_with_prefix = [&](char letter) {
    return i + 1 < text.size() && text[i] == '0' && lower_byte(text[i + 1]) == letter;
  };
  unsigned base = 10;
  // kHex and kBinary fix the base and only allow their prefix; without either, a "0x" or "0b"
  // prefix picks the base unless kNoPrefix is set.
  if (flags & kHex) {
    base = 16;
    if (starts_with_prefix('x')) i += 2;
  } else if (flags & kBinary) {
    base = 2;
    if (starts_with_prefix('b')) i += 2;
  } else if (!(flags & kNoPrefix)) {
    if (starts_with_prefix('x')) {
      base = 16;
      i += 2;
    } else if (starts_with_prefix('b')) {
      base = 2;
      i += 2;
    }
  }
  uint64_t value = 0;
  bool overflow = false, any_digit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && lower_byte(c) >= 'a' && lower_byte(c) <= 'f') digit = lower_byte(c) - 'a' + 10u;
    else if (base == 10 && c == ',' && any_digit) continue;
    else break;
    if (digit >= base) break;
    any_digit = true;
    value = value * base + digit;
    // The value is clamped to 0xFFFFFFFF after every digit, so value * base can never overflow 64
    // bits.
    if (value > 0xFFFFFFFFull) overflow = true, value = 0xFFFFFFFFull;
  }
  if (overflow) value = 0xFFFFFFFFull;
  if (flags & kMinus) {
    int64_t v = static_cast<int64_t>(value);
    // A negative result is clamped to INT32_MIN: "-5" returns 0xFFFFFFFB, and an overflowed
    // "-99999999999" returns INT32_MIN.
    if (negative) v = -v < INT32_MIN ? INT32_MIN : -v;
    else if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<uint32_t>(static_cast<int32_t>(v));
  }
  return static_cast<uint32_t>(value);
}

}  // namespace vh
