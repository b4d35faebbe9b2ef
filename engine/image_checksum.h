// A 64-bit checksum of a run of bytes, fast enough to take over a whole item
// index when a derived file is opened: it tells a damaged or foreign file
// from the one written, not a deliberate forgery.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vh {

// The checksum of `length` bytes; `seed` chains it over several runs (pass
// the checksum of the previous run).
uint64_t image_checksum(const uint8_t* bytes, size_t length, uint64_t seed = 0);

}  // namespace vh
