// The layout rules shared by everything that reads pictures: row lengths
// and the depths a picture may have.
#pragma once

#include <cstdint>

namespace vh {

// Bytes of one row of `width` pixels at `depth` bits, padded to 4 bytes;
// 0 for a depth other than 1, 2, 4 or 8.
constexpr uint32_t picture_row_bytes(uint32_t width, uint32_t depth) {
  switch (depth) {
    case 1: return (width + 31) / 32 * 4;
    case 2: return (width + 15) / 16 * 4;
    case 4: return (width + 7) / 8 * 4;
    case 8: return (width + 3) / 4 * 4;
    default: return 0;
  }
}

constexpr bool known_picture_depth(uint32_t depth) { return depth == 1 || depth == 2 || depth == 4 || depth == 8; }

// A picture's mask byte (low 4 bits) may be 0 (none), 1 (transparent index)
// or a stored mask depth.
constexpr bool known_mask_depth(uint32_t mask) { return mask <= 1 || known_picture_depth(mask); }

}  // namespace vh
