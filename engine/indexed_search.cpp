// Candidates by intersecting posting lists, rarest trigram first.
#include "engine/indexed_search.h"

#include <algorithm>
#include <optional>

#include "engine/name_index_layout.h"
#include "engine/search_text.h"
#include "services/error.h"

namespace vh {
namespace {

// The distinct trigrams of the query's words, or nothing when a word is too
// short to have one (or there is no name condition).
std::optional<std::vector<uint64_t>> query_trigrams(const SearchCriteria& criteria) {
  std::string_view text = criteria.name_text.view();
  uint16_t encoding = criteria.name_encoding == 1 ? 1 : 0;
  std::vector<std::string_view> words;
  if (criteria.options & kSearchExactPhrase) {
    if (!text.empty()) words.push_back(text);
  } else {
    words = word_list(text);
  }
  if (words.empty()) return std::nullopt;
  std::vector<uint64_t> trigrams;
  for (std::string_view word : words) {
    SearchUnits units = search_units(word, encoding);
    if (units.size() < 3) return std::nullopt;
    for (size_t k = 0; k + 3 <= units.size(); ++k)
      trigrams.push_back(name_index_layout::trigram(units[k], units[k + 1], units[k + 2]));
  }
  std::sort(trigrams.begin(), trigrams.end());
  trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());
  return trigrams;
}

// The items holding the query's rarest trigrams: the lists are read from
// the shortest, and a list far longer than the candidates left is not read
// at all (the candidates are tested one by one anyway; reading it would
// cost more than it could save). Raises err::kCorrupt for a damaged list.
std::vector<uint32_t> candidates_of(const NameIndexView& index, const std::vector<uint64_t>& trigrams) {
  std::vector<std::pair<uint32_t, uint64_t>> by_count;
  for (uint64_t t : trigrams) {
    uint32_t count = name_index_count(index, t);
    if (count == 0) return {};
    by_count.push_back({count, t});
  }
  std::sort(by_count.begin(), by_count.end());
  std::vector<uint32_t> common = name_index_items(index, by_count[0].second);
  std::vector<uint32_t> kept;
  for (size_t l = 1; l < by_count.size() && !common.empty(); ++l) {
    if (by_count[l].first / 64 > common.size()) break;
    std::vector<uint32_t> list = name_index_items(index, by_count[l].second);
    kept.clear();
    std::set_intersection(common.begin(), common.end(), list.begin(), list.end(), std::back_inserter(kept));
    common.swap(kept);
  }
  return common;
}

}  // namespace

std::vector<uint32_t> indexed_catalog_search(const Catalog* catalog, const NameIndexView* index, uint32_t start,
                                             const SearchCriteria* criteria, SearchPath* path) {
  if (path) *path = SearchPath::kScan;
  if (!criteria || !index || !name_index_matches_shape(*index, catalog)) return catalog_search(catalog, start, criteria);
  std::optional<std::vector<uint64_t>> trigrams = query_trigrams(*criteria);
  if (!trigrams) return catalog_search(catalog, start, criteria);
  std::vector<uint32_t> candidates;
  try {
    candidates = candidates_of(*index, *trigrams);
  } catch (const SError& e) {
    if (e.code != err::kCorrupt) throw;
    return catalog_search(catalog, start, criteria);
  }
  if (path) *path = SearchPath::kIndex;
  return catalog_search_among(catalog, start, criteria, candidates);
}

}  // namespace vh
