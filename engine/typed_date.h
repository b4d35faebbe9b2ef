// A date typed by the user, read strictly: the companion's date options and
// the Find window's date boxes. Only texts that are a whole date are read;
// anything else is refused, never read as some day:
//   2003-03-05, 2003-03-05T14:30, "2003-03-05 14:30:15"
//   "5 Mar 2003", "5 March 2003", "Mar 5, 2003", "Wed, 5 Mar 2003"
//   2003/3/5 (and 03/3/5, a year of two digits being 1970-2069)
// each optionally followed by a time, "14:30", "14:30:15" or "2:30 PM".
// Month and weekday names are English, full or of three letters, in any
// letter case; a weekday must be the date's.
#pragma once

#include <optional>
#include <string_view>

#include "services/date_time.h"

namespace vh {

struct TypedDate {
  TimeValue value = 0;    // the local time given, as a time value
  bool has_time = false;  // a time of day was given (else: the day's start)
};

std::optional<TypedDate> read_typed_date(std::string_view text);

}  // namespace vh
