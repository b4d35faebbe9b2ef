// The name signature: a 32-bit mask of which letters, digits and a few
// punctuation groups occur in a name. The item index keeps one per item so
// the search can reject most names without reading them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vh {

// Bit mask for each Windows-1252 byte; 0 for bytes with no bit.
extern const std::array<uint32_t, 256> kSignatureBits;

inline uint32_t name_signature(std::string_view name) {
  uint32_t signature = 0;
  for (char c : name) signature |= kSignatureBits[static_cast<uint8_t>(c)];
  return signature;
}

inline constexpr uint32_t kSignatureSpaceBit = 1u << 27;

}  // namespace vh
