// The catalog search narrowed by the catalog's name index: only the items
// that hold every trigram of the query's words are read, each tested as
// catalog_search tests it, so the answer is always catalog_search's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/catalog_search.h"
#include "engine/name_index.h"

namespace vh {

// How a search went: through the index, or by reading every item.
enum class SearchPath { kIndex, kScan };

// catalog_search through `index` when it can help: every word (or the
// phrase) has three units at least, and the index fits the catalog.
// Otherwise (no index, one of another item count or image length, a short
// word, no name condition, or a posting list found damaged) every item is
// read. The index must have been paired with this catalog by
// name_index_fits (read_name_index_file does it): the search repeats only
// the cheap part of that check.
std::vector<uint32_t> indexed_catalog_search(const Catalog* catalog, const NameIndexView* index, uint32_t start,
                                             const SearchCriteria* criteria, SearchPath* path = nullptr);

}  // namespace vh
