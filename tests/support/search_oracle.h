// The brute-force search oracle: every item decoded and the criteria applied
// literally, names matched by their folded text unit by unit. The search
// tests compare every faster path with it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/catalog_search.h"

namespace vh::test {

std::vector<uint32_t> brute_force(const Catalog* c, const SearchCriteria& k);

}  // namespace vh::test
