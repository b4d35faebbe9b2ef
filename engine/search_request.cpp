// Turning a search request into the criteria the catalog search takes.
#include "engine/search_request.h"

#include <algorithm>
#include <utility>

#include "services/encoding.h"
#include "services/characters.h"

namespace vh {
namespace {

constexpr TimeValue kDay = 86'400'000;

// The first moment a lower end takes in, and the last one an upper end
// does.
TimeValue first_moment(const TypedDate& d) { return d.value; }
TimeValue last_moment(const TypedDate& d) {
  if (d.has_time || d.value > INT64_MAX - kDay) return d.value;
  return d.value + kDay - 1;
}

void date_range(std::optional<TypedDate> from, std::optional<TypedDate> to, TimeValue& low, TimeValue& high) {
  if (!from && !to) return;
  if (from && to && first_moment(*from) > last_moment(*to)) std::swap(from, to);
  // Undated items hold 0: every range starts after it.
  low = std::max<TimeValue>(from ? first_moment(*from) : 1, 1);
  high = std::max<TimeValue>(to ? last_moment(*to) : INT64_MAX, low);
}

uint64_t bytes(uint64_t kb) { return kb > UINT64_MAX / 1024 ? UINT64_MAX : kb * 1024; }

}  // namespace

SearchCriteria search_criteria(const SearchRequest& request) {
  SearchCriteria c;
  // A UTF-8 text that Windows-1252 can hold travels as Windows-1252, so that
  // both forms of a query are cut alike; any other is cut between
  // characters.
  std::optional<std::string> narrow;
  if (request.name_encoding == 1) narrow = utf8_to_cp1252(request.name_text);
  if (request.name_encoding != 1 || narrow) {
    c.name_text.assign(narrow ? *narrow : request.name_text);
  } else {
    c.name_text.assign(std::string_view(request.name_text).substr(0, prefix_within(request.name_text, 1, Str255::kCapacity)));
    c.name_encoding = 1;
  }
  if (request.phrase) c.options |= kSearchExactPhrase;
  c.type_text.assign(request.type_text);
  if (request.size_min_kb || request.size_max_kb) {
    uint64_t low = request.size_min_kb ? bytes(*request.size_min_kb) : 0;
    uint64_t high = request.size_max_kb ? bytes(*request.size_max_kb) : UINT64_MAX;
    if (request.size_min_kb && request.size_max_kb && *request.size_min_kb > *request.size_max_kb)
      std::swap(low, high);
    c.size_from = low;
    c.size_to = high;
    // 0 to 0 is a range too: the empty items.
    c.options |= kSearchSizeBounded;
  }
  date_range(request.modified_from, request.modified_to, c.modified_from, c.modified_to);
  date_range(request.created_from, request.created_to, c.created_from, c.created_to);
  return c;
}

}  // namespace vh
