// An owned block from malloc, so that it can grow in place with realloc and
// be handed from the file layer to a catalog without copying.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vh {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using ImageBytes = std::unique_ptr<uint8_t[], FreeDeleter>;

}  // namespace vh
