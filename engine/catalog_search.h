// Finding the items of one catalog by name words or phrase, type text, and
// ranges of size, modification and creation dates.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "services/date_time.h"
#include "services/ptext.h"

namespace vh {

inline constexpr uint32_t kSearchExactPhrase = 256;
// The size range applies even when both its bounds are 0 (the empty items).
inline constexpr uint32_t kSearchSizeBounded = 512;
inline constexpr uint32_t kDefaultMaximumResults = 1000;

struct SearchCriteria {
  uint64_t size_from = 0;  // each range is off when both bounds are 0 (the
  uint64_t size_to = 0;    // size range: unless kSearchSizeBounded); bounds
                           // given the wrong way round are exchanged
  TimeValue modified_from = 0;
  TimeValue modified_to = 0;
  TimeValue created_from = 0;
  TimeValue created_to = 0;
  uint32_t options = 0;          // kSearchExactPhrase, kSearchSizeBounded
  uint32_t maximum_results = 0;  // 0 means 1000
  Str255 name_text;              // empty: no name condition
  uint16_t name_encoding = 0;    // of name_text: 0 Windows-1252, 1 UTF-8
  Str63 type_text;               // empty: no type condition
};

// The words of a text split at spaces; runs of spaces give no empty words.
std::vector<std::string_view> word_list(std::string_view text);

// Case-insensitive containment (accents count): an empty `part` is never
// contained.
bool contains_ignoring_case(std::string_view whole, std::string_view part);

// The item numbers below `start` that match, in increasing order. Names of
// encoding 0 match the words as Windows-1252 text, letter case ignored;
// names of encoding 1 match them as UTF-8 text, letter case ignored in
// every script (simple case folding), accents kept.
std::vector<uint32_t> catalog_search(const Catalog* catalog, uint32_t start,
                                     const SearchCriteria* criteria);

// The same search over the given items alone (in increasing order), each
// tested exactly as catalog_search tests it: when every item that matches
// is among them, the answer is catalog_search's.
std::vector<uint32_t> catalog_search_among(const Catalog* catalog, uint32_t start, const SearchCriteria* criteria,
                                           const std::vector<uint32_t>& candidates);

}  // namespace vh
