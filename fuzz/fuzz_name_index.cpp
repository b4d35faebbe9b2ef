// Fuzz target: takes arbitrary bytes as a name index (its checksum written
// afresh, so the reader's own checks are what stand), opens it, reads every
// posting list and searches a small catalog through it. Nothing may read
// outside the bytes, hang or crash; refusals must be SError codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/catalog.h"
#include "engine/image_checksum.h"
#include "engine/indexed_search.h"
#include "engine/name_index.h"
#include "engine/name_index_layout.h"
#include "services/big_endian.h"
#include "services/error.h"

using namespace vh;
using namespace vh::name_index_layout;

namespace {

void expect_refusal(const SError& e) {
  if (e.code != err::kBadFormat && e.code != err::kBadVersion && e.code != err::kCorrupt) std::abort();
}

// A few items with names in both encodings.
Catalog* small_catalog() {
  Catalog* c = create_catalog(3);
  catalog_begin_image(c, 1, 3'155'673'600'000);
  const char* names[] = {"Disk", "Readme copy.txt", "README.TXT", "caf\xE9.png", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"};
  uint32_t root_offset = 0;
  for (int i = 0; i < 5; ++i) {
    ItemDescription d;
    d.kind = i ? item_kind::kFile : item_kind::kFolder;
    d.name_encoding = i == 4 ? 1 : 0;
    uint32_t offset = catalog_append_texts(c, d, names[i], "", "", 0);
    if (i == 0) root_offset = offset;
  }
  catalog_finish_folder(c, 0, root_offset, 0);
  catalog_build_index(c);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CatalogPtr catalog(small_catalog());
  std::vector<uint8_t> bytes(data, data + size);
  if (bytes.size() >= kHeaderSize) {
    // Half the inputs take the catalog's shape, so searches go through them.
    if (bytes.back() & 1) {
      uint32_t used = 0;
      catalog_image(catalog.get(), &used);
      write_be32(bytes.data() + kItemCountOffset, catalog_header_count(catalog.get()));
      write_be32(bytes.data() + kCatalogSizeOffset, used);
    }
    uint64_t check = image_checksum(bytes.data(), kCheckOffset);
    check = image_checksum(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize, check);
    write_be64(bytes.data() + kCheckOffset, check);
  }
  NameIndexView index;
  try {
    index = open_name_index(bytes.data(), bytes.size());
  } catch (const SError& e) {
    expect_refusal(e);
    return 0;
  }
  for (uint32_t k = 0; k < index.key_count && k < 4096; ++k) {
    try {
      for (uint32_t item : name_index_items(index, read_be64(index.keys + uint64_t{k} * kKeySize)))
        if (item >= index.item_count) std::abort();
    } catch (const SError& e) {
      expect_refusal(e);
    }
  }
  for (const char* query : {"readme", "caf\xE9", "txt copy", "zzz"}) {
    SearchCriteria criteria;
    criteria.name_text.assign(query);
    try {
      indexed_catalog_search(catalog.get(), &index, 0, &criteria);
    } catch (const SError& e) {
      expect_refusal(e);
    }
  }
  return 0;
}
