// Eight bytes at a time, each word mixed in by a multiply and a rotation.
#include "engine/image_checksum.h"

#include <cstring>

namespace vh {
namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMixer = 0xBF58476D1CE4E5B9ull;

uint64_t rotate(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

uint64_t mixed(uint64_t h, uint64_t word) { return rotate(h ^ (word * kMultiplier), 31) * kMixer; }

}  // namespace

uint64_t image_checksum(const uint8_t* bytes, size_t length, uint64_t seed) {
  uint64_t h = seed ^ (uint64_t{length} * kMixer) ^ kMultiplier;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = mixed(h, word);
  }
  if (i < length) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, length - i);
    h = mixed(h, word ^ (uint64_t{length - i} << 56));
  }
  h ^= h >> 33;
  h *= kMixer;
  h ^= h >> 29;
  return h;
}

}  // namespace vh
