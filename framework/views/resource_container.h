// The resource container ("%REZ"): typed resources linked into the program,
// found by (type, id) with a binary search over its sorted index.
//
//   0   magic "%REZ"        4   version 0x00010000
//   8   total size          12  reserved (8)
//   20  entry count N       24  N index entries of 20 bytes:
//                               type, id, reserved, data size, data offset
#pragma once

#include <cstddef>
#include <cstdint>

namespace vh {

constexpr uint32_t four_cc(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint8_t(s[3]);
}

// Finds a resource of the program's container; raises err::kMissingResource when absent.
const uint8_t* find_resource(uint32_t type, uint32_t id, uint32_t* size = nullptr);
// The same over any container (tests).
const uint8_t* find_resource_in(const uint8_t* container, uint32_t type, uint32_t id, uint32_t* size = nullptr);

}  // namespace vh
