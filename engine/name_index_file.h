// Name index files: an index written whole or not at all, and read back
// (mapped) for the catalog it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "engine/name_index.h"
#include "services/file_system.h"
#include "services/malloc_block.h"

namespace vh {

// An index read from a file; the view points into the bytes it holds.
struct LoadedNameIndex {
  ImageBytes bytes;
  size_t length = 0;
  NameIndexView view;
};

// Writes `index` as the file `file_name` (a file-system name) of `folder`:
// readers see the old file or the complete new one, never a part.
void write_name_index_file(const ItemRef* folder, std::string_view file_name, const std::vector<uint8_t>& index);

// Reads the index file `file_name` of `folder` for `catalog`. Raises what
// open_name_index raises for a damaged file, err::kCorrupt for an index of
// another catalog or of an older state of this one, and the file error as it
// comes; the error's subject names the file.
LoadedNameIndex read_name_index_file(const ItemRef* folder, std::string_view file_name, const Catalog* catalog);

}  // namespace vh
