// Fuzz target: adopts arbitrary bytes as a catalog image, then runs the
// summary, every lookup, item paths and searches over it. Nothing may read
// outside the image, hang or crash; refusals must be SError codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/catalog.h"
#include "engine/catalog_search.h"
#include "services/error.h"

using namespace vh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageBytes bytes(static_cast<uint8_t*>(std::malloc(size ? size : 1)));
  if (size) std::memcpy(bytes.get(), data, size);
  CatalogPtr catalog;
  try {
    catalog.reset(adopt_catalog(bytes, size, 0));
  } catch (const SError&) {
    return 0;
  }
  const Catalog* c = catalog.get();
  catalog_summary(c);

  Str255 name, comment;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  d.comment = &comment;
  uint32_t count = catalog_header_count(c);
  uint32_t limit = count < 2048 ? count + 2 : 2048;
  for (uint32_t i = 0; i < limit; ++i) {
    uint32_t descendants = 0, parent = 0;
    catalog_item(c, i, &d, &descendants);
    catalog_parent(c, i, parent, &d);
    catalog_item_path(c, i);
    uint32_t cursor = 0;
    for (int steps = 0; steps < 64 && catalog_next_child(c, i, cursor, &d); ++steps) {
    }
  }
  catalog_item(c, 0xFFFFFFFFu, &d);
  catalog_item_path(c, 0xFFFFFFFFu);

  // Searches whose words come from the input itself.
  SearchCriteria criteria;
  criteria.name_text.assign(std::string_view(reinterpret_cast<const char*>(data), size < 6 ? size : 6));
  criteria.type_text.assign(size > 8 ? std::string_view(reinterpret_cast<const char*>(data) + 6, 2) : "");
  criteria.size_from = 1;
  criteria.size_to = size;
  for (uint32_t options : {0u, kSearchExactPhrase}) {
    criteria.options = options;
    for (uint32_t start : {0u, 1u, count / 2}) {
      try {
        catalog_search(c, start, &criteria);
      } catch (const SError& e) {
        if (e.code != err::kNoSuchItem && e.code != err::kCorrupt) std::abort();
      }
    }
  }
  return 0;
}
