// What the user asked a search for, as the Find window and the companion's
// find both take it, and the one function turning it into search criteria.
// Both front ends build their criteria here, so the same request finds the
// same items in either:
//   - Names and types: the words (or the phrase) and the type text, cut to
//     the 255 and 63 bytes the criteria hold.
//   - Sizes are in KB of 1024 bytes, both ends included. Only a lower end:
//     at least that; only an upper end: at most that (an upper end of 0
//     finds the empty items alone). Ends given the wrong way round are
//     exchanged.
//   - Dates are local dates, or local dates and times. A lower end given as
//     a day starts at that day's first moment; an upper end given as a day
//     includes that whole day and nothing of the next. A date and time is
//     that very moment, included.
//   - A date range the wrong way round (its lower end after its upper end,
//     as each is taken above) is exchanged, so that the later day is still
//     taken whole.
//   - Only a lower or only an upper date: the range is open on the other
//     side.
//   - Items with no date (time 0) are never found by a date range, whichever
//     ends it has; without a range they are found like any other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/catalog_search.h"
#include "engine/typed_date.h"

namespace vh {

struct SearchRequest {
  std::string name_text;       // words; empty: no name condition
  uint16_t name_encoding = 0;  // of name_text: 0 Windows-1252, 1 UTF-8
  bool phrase = false;         // the name text as one exact phrase
  std::string type_text;       // Windows-1252; empty: no type condition
  std::optional<uint64_t> size_min_kb;
  std::optional<uint64_t> size_max_kb;
  std::optional<TypedDate> modified_from;
  std::optional<TypedDate> modified_to;
  std::optional<TypedDate> created_from;
  std::optional<TypedDate> created_to;
};

// The criteria of a request (maximum_results left at 0, the default).
SearchCriteria search_criteria(const SearchRequest& request);

}  // namespace vh
