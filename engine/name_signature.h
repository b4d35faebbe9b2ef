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

// The signature of a name of raw bytes (encoding 1, UTF-8) in catalogs that
// mark it so in their header: the signature of its folded text with every
// character that has a Windows-1252 form taken as that form and every other
// one as "?". A text that holds another (both folded) then has all its bits.
uint32_t folded_text_signature(std::string_view utf8);

// What a UTF-8 text's signature bits tell about raw names in catalogs
// written before folded signatures: only the bits of its ASCII characters,
// except "s" and "k", which can also come from "ſ" and the Kelvin sign.
uint32_t raw_bytes_query_signature(std::string_view folded_utf8);

}  // namespace vh
