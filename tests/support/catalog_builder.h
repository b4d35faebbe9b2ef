// Test fixture: builds finished catalogs from a small tree description, the
// same way the scanner does (append in pre-order, finish each folder, then
// build the index).
//
// One item per line, two spaces of indent per level; the first line is the
// root. A name ending in "/" is a folder. Attributes follow " | ":
//   size=N  mod=T  created=T (time values)  type=TEXT  comment=TEXT
//   kind=alias | alias-folder | alias-missing   enc=N
// Example:
//   Disk/
//     Photos/
//       beach.jpg | size=2000
//     notes.txt | size=100 mod=3155673600000
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"

namespace vh::test {

struct BuildOptions {
  uint8_t kind = 1;
  uint32_t catalog_options = 3;
  TimeValue catalogued = 3'155'673'600'000;  // 1 January 2000
  uint64_t image_limit = 0xFFFFFFFFu;
};

// A finished catalog built from the description.
CatalogPtr build_catalog(std::string_view tree, const BuildOptions& options = {});

// A copy of a catalog's image as a malloc block, ready for adopt.
ImageBytes copy_image(const Catalog* catalog, size_t* length);
ImageBytes bytes_from(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> image_vector(const Catalog* catalog);

// Adopts a copy of `bytes`.
CatalogPtr adopt_copy(const std::vector<uint8_t>& bytes);

// The names of the items, by item number, for compact assertions.
std::vector<std::string> item_names(const Catalog* catalog);

}  // namespace vh::test
