// Length-prefixed texts: one length byte and up to N bytes (N <= 255), in
// Windows-1252. They are the fixed-size name, type and comment buffers that
// lookups fill without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vh {

template <size_t N>
struct PText {
  static_assert(N <= 255, "a length-prefixed text holds at most 255 bytes");
  static constexpr size_t kCapacity = N;

  uint8_t length = 0;
  char bytes[N] = {};

  PText() = default;
  explicit PText(std::string_view text) { assign(text); }

  // Copies the text, cut to the capacity.
  void assign(std::string_view text) {
    size_t n = text.size() < N ? text.size() : N;
    if (n) std::memcpy(bytes, text.data(), n);
    length = static_cast<uint8_t>(n);
  }
  void clear() { length = 0; }
  std::string_view view() const { return std::string_view(bytes, length); }
  std::string str() const { return std::string(bytes, length); }
  bool empty() const { return length == 0; }
};

// Copies a text into a buffer, cut to its capacity; returns the count.
inline size_t copy_cut(std::string_view text, char* buffer, size_t capacity) {
  size_t n = text.size() < capacity ? text.size() : capacity;
  if (n) std::memcpy(buffer, text.data(), n);
  return n;
}

using Str255 = PText<255>;
using Str63 = PText<63>;
using Str31 = PText<31>;

}  // namespace vh
