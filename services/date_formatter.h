// Date texts for long lists (search results printed, exports): the same
// text date_text gives, made without the general formatter and with the
// zone offset read once, so a million lines cost little. Dates outside
// 1900-2999 and flag sets other than a plain short or numeric date, with or
// without time and seconds, go through date_text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/date_time.h"

namespace vh {

class DateFormatter {
 public:
  explicit DateFormatter(uint32_t flags);
  // Writes the text (at most 40 bytes) and returns its length.
  size_t format(TimeValue value, char* out) const;

 private:
  uint32_t flags_;
  int64_t offset_ms_ = 0;
  bool fast_ = false;
};

}  // namespace vh
