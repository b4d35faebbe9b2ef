// A synthetic catalog for the benchmarks: a deterministic tree of realistic
// file and folder names, built through the same append calls as the scanner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalog.h"

namespace vh::bench {

struct SyntheticCatalog {
  CatalogPtr catalog;
  uint32_t big_folder = 0;  // item number of the folder with 10,000 entries
  std::vector<std::string> sample_names;
};

// About `items` items; one folder holds exactly `big_folder_entries` files.
SyntheticCatalog make_synthetic_catalog(uint32_t items, uint32_t big_folder_entries, uint32_t seed);

// Realistic names without a tree, for sorting.
std::vector<std::string> make_names(size_t count, uint32_t seed);

}  // namespace vh::bench
