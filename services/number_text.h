// Number texts, the compact size text and reading numbers typed as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

namespace number_flags {
inline constexpr uint32_t kWidthMask = 0x7F;  // minimum width
inline constexpr uint32_t kPadSpaces = 0x100; // pad on the left with spaces, else leading zeros
inline constexpr uint32_t kGroup = 0x200;     // "," between groups of three decimal digits
inline constexpr uint32_t kBinary = 0x400;
inline constexpr uint32_t kNoPrefix = 0x800;  // read number: "0x"/"0b" are not prefixes
inline constexpr uint32_t kHex = 0x1000;
inline constexpr uint32_t kPrefix = 0x2000;   // "0x" or "0b"
inline constexpr uint32_t kPlus = 0x4000;
inline constexpr uint32_t kMinus = 0x10000;   // read number: signed reading
}  // namespace number_flags

size_t number_text(uint64_t value, char* buffer, size_t capacity, uint32_t flags);
std::string number_text(uint64_t value, uint32_t flags = 0);

// At most 7 characters: "0", "1023", "1.5K", "4.6G".
size_t compact_size_text(uint64_t count, char* buffer, size_t capacity);
std::string compact_size_text(uint64_t count);

// Reads a number; signed readings come back as the two's complement.
uint32_t read_number(std::string_view text, uint32_t flags);

}  // namespace vh
