// Reading a name index (engine/name_index_layout.h) from memory or a mapped
// file. Opening checks the header, the checksum and the key table; the
// postings are checked again as they are read, so damaged bytes give
// err::kCorrupt and never a read outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/catalog.h"

namespace vh {

struct NameIndexView {
  const uint8_t* keys = nullptr;
  const uint8_t* postings = nullptr;
  uint32_t key_count = 0;
  uint32_t postings_length = 0;
  uint32_t item_count = 0;     // of the catalog it was made from
  uint32_t catalog_size = 0;   // that catalog image's length
  uint64_t catalog_check = 0;  // catalog_fingerprint of that catalog
};

// The view of an index held in `length` bytes (which must stay in place).
// Raises err::kBadFormat when they are no name index (too short, another
// magic), err::kBadVersion for a version this reader does not know, and
// err::kCorrupt when the checksum or the key table is wrong.
NameIndexView open_name_index(const uint8_t* bytes, size_t length);

// The checksum of a whole catalog image (header, records and item index):
// what an index records of the catalog it was made from, so a renamed item
// makes the index stale even when the image keeps its length.
uint64_t catalog_fingerprint(const Catalog& catalog);

// Whether the index was made from this catalog as it is now (same item
// count, image length and fingerprint). An index that does not fit must not
// be used: it may miss items. This reads the whole image once: it is done
// when an index is paired with its catalog (read_name_index_file does it).
bool name_index_fits(const NameIndexView& index, const Catalog* catalog);

// The part of that check a search repeats each time: the same item count
// and image length.
bool name_index_matches_shape(const NameIndexView& index, const Catalog* catalog);

// How many items hold `trigram` (0 when it is not in the index), from the
// key table alone.
uint32_t name_index_count(const NameIndexView& index, uint64_t trigram);

// The items whose names hold `trigram`, in increasing order (none when it
// is not in the index). Raises err::kCorrupt for a damaged posting list.
std::vector<uint32_t> name_index_items(const NameIndexView& index, uint64_t trigram);

}  // namespace vh
