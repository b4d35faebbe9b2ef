// A thorough check of a loaded catalog, for the companion's `check`
// command: adopting a catalog checks only its header, and lookups simply
// miss what is damaged. This walks every item and says what is wrong.
#pragma once

#include <optional>
#include <string>

#include "engine/catalog.h"

namespace vh {

// Nothing when every item is sound; otherwise the first problem found, as
// a sentence naming the item number ("item 7: its parent 9 comes after it").
std::optional<std::string> check_catalog(const Catalog* catalog);

}  // namespace vh
