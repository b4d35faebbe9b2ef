// Whole files mapped read-only. Catalog files are never rewritten in place
// (a new catalog file replaces an old one by renaming), so a mapping stays
// valid for as long as it is held, costs no private memory, and lets a
// search touch only the pages it reads.
//
// A mapped file can still be shortened by another program while it is
// mapped. Reading past its new end would raise SIGBUS; a guard catches that
// for every mapping made here, puts a page of zeros in place of the missing
// one and marks the mapping damaged, so the reader sees bytes that fail the
// image's own checks instead of crashing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/malloc_block.h"

namespace vh {

// The largest file mapped or read whole: offsets inside a catalog image are
// 32-bit, so an image is at most 4 GiB - 1 bytes.
inline constexpr uint64_t kMaxWholeFileBytes = 0xFFFFFFFFu;

struct MappedFile {
  ImageBytes data;
  size_t length = 0;
};

// Maps the regular file open on `fd` read-only, whole. Raises err::kNoSuchFile when the
// file is not a regular file, err::kCorrupt when it is empty or longer than
// kMaxWholeFileBytes, and the platform error when the mapping fails.
MappedFile map_whole_file(int fd);

// Before reading a range of a mapped block from end to end (a catalog's
// name signatures during a search): asks the system to map its pages in one
// go rather than fault by fault. Does nothing for blocks that are not
// mappings, or where the system does not offer it.
void prepare_to_read(const ImageBytes& bytes, size_t offset, size_t length);

// True when a page of this mapping went missing while it was mapped (the
// file was shortened). Unknown addresses answer false.
bool mapping_damaged(const uint8_t* start);

}  // namespace vh
