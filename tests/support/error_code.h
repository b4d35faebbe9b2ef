// The code of the SError a call raises, or 0 when it raises none.
#pragma once

#include <cstdint>

#include "services/error.h"

namespace vh::test {

template <typename F>
uint32_t error_code_of(F&& call) {
  try {
    call();
  } catch (const SError& e) {
    return e.code;
  }
  return 0;
}

}  // namespace vh::test
