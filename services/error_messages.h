// The message table behind error_message(): 69 entries sorted by code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/error.h"

namespace vh {

struct ErrorMessageEntry {
  uint32_t code;
  const char* message;
};

inline constexpr size_t kErrorMessageCount = 69;
extern const ErrorMessageEntry kErrorMessages[kErrorMessageCount];

}  // namespace vh
