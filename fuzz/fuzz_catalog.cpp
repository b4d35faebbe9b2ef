// Fuzz target: adopts arbitrary bytes as a catalog image, then runs the
// summary, every lookup, item paths and searches over it, exports it as
// text, lists it as a catalog row, exports search results from it and
// checks it. Nothing may read outside the image, hang or crash; refusals
// must be SError codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalog.h"
#include "engine/catalog_check.h"
#include "engine/catalog_rows.h"
#include "engine/catalog_search.h"
#include "engine/export_text.h"
#include "services/error.h"

using namespace vh;

namespace {

// The refusals a damaged image may meet; anything else is a defect.
void expect_refusal(const SError& e) {
  if (e.code != err::kNoSuchItem && e.code != err::kCorrupt) std::abort();
}

uint32_t read_le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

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

  // Searches whose words come from the input itself (its start, and its
  // end, where the names of the last records lie), taken as Windows-1252
  // and as UTF-8.
  SearchCriteria criteria;
  criteria.type_text.assign(size > 8 ? std::string_view(reinterpret_cast<const char*>(data) + 6, 2) : "");
  criteria.size_from = 1;
  criteria.size_to = size;
  const char* input = reinterpret_cast<const char*>(data);
  for (std::string_view words : {std::string_view(input, size < 6 ? size : 6),
                                 std::string_view(input + (size < 24 ? 0 : size - 24), size < 24 ? size : 12)}) {
    criteria.name_text.assign(words);
    for (uint16_t encoding : {uint16_t{0}, uint16_t{1}}) {
      criteria.name_encoding = encoding;
      for (uint32_t options : {0u, kSearchExactPhrase}) {
        criteria.options = options;
        for (uint32_t start : {0u, 1u, count / 2}) {
          try {
            catalog_search(c, start, &criteria);
          } catch (const SError& e) {
            expect_refusal(e);
          }
        }
      }
    }
  }

  // Export of the whole catalog, with the catalog name in either encoding.
  for (uint16_t encoding : {uint16_t{0}, uint16_t{1}}) {
    try {
      export_catalog_text(c, "Name", encoding);
    } catch (const SError& e) {
      expect_refusal(e);
    }
  }

  // The thorough check. A catalog it finds sound must answer every lookup:
  // each item is found and has a path from the root of at most 33 names.
  std::optional<std::string> problem;
  try {
    problem = check_catalog(c);
  } catch (const SError& e) {
    expect_refusal(e);
    problem = "refused";
  }
  if (!problem && count > 0 && count <= 2048) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!catalog_item(c, i, &d)) std::abort();
      std::vector<uint8_t> path = catalog_item_path(c, i);
      if (path.size() < 2) std::abort();
      uint16_t names = static_cast<uint16_t>(path[0] << 8 | path[1]);
      if (names == 0 || names > kMaxItemDepth || (i == 0) != (names == 1)) std::abort();
    }
    std::string text = export_catalog_text(c, "Name", 0);
    if (text.compare(0, 6, "Name/\t") != 0) std::abort();
  }

  // The catalog as a row of the catalogs list (its texts are made here),
  // and search results pointing into it with item numbers from the input.
  CatalogRows rows;
  try {
    CatalogRow& row = rows.add_row("Name", 0, std::move(catalog));
    std::vector<ExportResult> results;
    results.push_back({row.number, 0, 40});
    size_t tail = size < 32 ? size / 4 : 8;
    for (size_t k = 0; k < tail; ++k) {
      uint32_t item = read_le32(data + size - 4 * (k + 1));
      if (k % 2 == 0 && count != 0xFFFFFFFFu) item %= count + 1;
      results.push_back({row.number, item, static_cast<uint16_t>(k % 2 ? 40 : 0)});
    }
    results.push_back({static_cast<uint16_t>(row.number + 1), 0, 0});  // a catalog that is gone
    export_results_text(results, rows);
  } catch (const SError& e) {
    expect_refusal(e);
  }
  return 0;
}
