// The printf-style formatter with the "%#s" length-prefixed text conversion.
#include "services/format.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace vh {
namespace {

// Appends bytes to the output while room is left.
struct Sink {
  // Holds the output buffer and how much of it is filled; `out` may be null only when `capacity`
  // is 0, which format_text_v arranges.
  char* out;
  size_t capacity;
  size_t used = 0;
  void put(const char* text, size_t length) {
    // Copies only what still fits, so `used` never passes `capacity` and counts the bytes actually
    // written. Example: capacity 5, used 3, a 4-byte put copies 2 and leaves used at 5.
    size_t room = capacity - used;
    size_t n = length < room ? length : room;
    if (n) std::memcpy(out + used, text, n);
    used += n;
  }
};

// Formats one conversion through the C library into `piece`.
template <typename T>
void format_one(std::string& piece, const std::string& spec, T value) {
  // A 128-byte stack buffer serves most conversions. snprintf returns the full length it wanted,
  // so a longer result, such as a 300-character %s giving n = 300, is formatted again into a
  // 301-byte heap buffer. A negative return leaves `piece` empty.
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    piece.assign(small, static_cast<size_t>(n));
    return;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  piece.assign(big.data(), static_cast<size_t>(n));
}

}  // namespace

size_t format_text_v(char* buffer, size_t capacity, const char* format, va_list args) {
  // With a null buffer nothing is written and 0 is returned.
  Sink sink{buffer, buffer ? capacity : 0};
  std::string piece;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* start = p;
      while (*p && *p != '%') ++p;
      sink.put(start, static_cast<size_t>(p - start));
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      sink.put("%", 1);
      ++p;
      continue;
    }
    // The spec is scanned only far enough to find the conversion and pick the va_arg type; the
    // flags, width and precision stay in `spec` for snprintf to apply. The '#' flag is remembered
    // because with 's' it selects the length-prefixed text.
    bool alternate = false;
    while (*p && std::strchr("-+ #0", *p)) {
      if (*p == '#') alternate = true;
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // One 'l' reads a long and two or more read a long long, so "%lld" gives longs = 2.
    int longs = 0;
    while (*p == 'l') {
      ++longs;
      ++p;
    }
    char conversion = *p;
    // A format ending inside a spec, such as a lone trailing '%', stops here, and that partial
    // spec is not output.
    if (!conversion) break;
    ++p;
    // Everything from '%' through the conversion, e.g. "%-08.3lx".
    std::string spec(start, static_cast<size_t>(p - start));
    piece.clear();
    switch (conversion) {
      case 's':
        if (alternate) {
          const unsigned char* text = va_arg(args, const unsigned char*);
          // The first byte is the length and that many bytes follow, so {3,'a','b','c'} prints
          // "abc". Width and precision are not applied here, and a null pointer prints nothing.
          if (text) piece.assign(reinterpret_cast<const char*>(text) + 1, text[0]);
        } else {
          const char* text = va_arg(args, const char*);
          // A null text is passed on as "" so snprintf is never handed null.
          format_one(piece, spec, text ? text : "");
        }
        break;
      case 'c':
        format_one(piece, spec, va_arg(args, int));
        break;
      case 'i':
      case 'd':
        if (longs >= 2) format_one(piece, spec, va_arg(args, long long));
        else if (longs == 1) format_one(piece, spec, va_arg(args, long));
        else format_one(piece, spec, va_arg(args, int));
        break;
      case 'u':
      case 'x':
      case 'X':
        if (longs >= 2) format_one(piece, spec, va_arg(args, unsigned long long));
        else if (longs == 1) format_one(piece, spec, va_arg(args, unsigned long));
        else format_one(piece, spec, va_arg(args, unsigned));
        break;
      default:
        // An unknown conversion is copied as it stands.
        piece = spec;
        break;
    }
    sink.put(piece.data(), piece.size());
  }
  return sink.used;
}

size_t format_text(char* buffer, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t n = format_text_v(buffer, capacity, format, args);
  va_end(args);
  return n;
}

std::string format_string(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first pass consumes `args`, so a copy is kept for a second pass.
  va_copy(again, args);
  char probe[512];
  size_t n = format_text_v(probe, sizeof probe, format, args);
  std::string out;
  // Output is cut at the capacity, so n < 512 proves the whole text fit. When n reaches 512 the
  // text may have been cut, and it is formatted again into 1 MiB. For example, a 600-character
  // result returns 512 here and 600 on the second pass.
  if (n < sizeof probe) {
    out.assign(probe, n);
  } else {
    std::vector<char> big(1 << 20);
    n = format_text_v(big.data(), big.size(), format, again);
    out.assign(big.data(), n);
  }
  va_end(again);
  va_end(args);
  return out;
}

}  // namespace vh
