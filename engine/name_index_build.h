// Making the name index of a catalog (engine/name_index_layout.h): the
// trigrams of every item's name text, each with the items that hold it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/catalog.h"

namespace vh {

// The index file's bytes for a finished catalog. Items whose records are
// damaged get no trigrams (the search never finds them either).
std::vector<uint8_t> build_name_index(const Catalog* catalog);

}  // namespace vh
