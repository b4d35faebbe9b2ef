// An owned image block: either from malloc, so that it can grow in place
// with realloc and be handed from the file layer to a catalog without
// copying, or a read-only mapping of a whole file (services/mapped_file.h),
// which costs no private memory however large the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vh {

// Unmaps a block made by map_whole_file (services/mapped_file.cpp).
void unmap_image(uint8_t* p, size_t length);

struct ImageRelease {
  size_t mapped_length = 0;  // 0: a malloc block
  void operator()(uint8_t* p) const {
    if (mapped_length) unmap_image(p, mapped_length);
    else std::free(p);
  }
};
using ImageBytes = std::unique_ptr<uint8_t[], ImageRelease>;

// Whether a block is a read-only mapping (it must never be written or grown).
inline bool is_mapped(const ImageBytes& bytes) { return bytes && bytes.get_deleter().mapped_length != 0; }

}  // namespace vh
