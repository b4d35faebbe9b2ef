// Looking resources up in the container.
#include "framework/views/resource_container.h"

#include "resources/embedded.h"
#include "services/alerts.h"
#include "services/big_endian.h"
#include "services/error.h"

namespace vh {
namespace {

// Types first, then ids; both compare as signed 32-bit values.
int compare(uint32_t type, uint32_t id, const uint8_t* entry) {
  // Both words are cast to signed before comparing, so a value with its top bit set sorts before
  // every small one; for example type 0x80000000 becomes negative and sorts ahead of type 1.
  int32_t t = static_cast<int32_t>(type), et = static_cast<int32_t>(read_be32(entry));
  if (t != et) return t < et ? -1 : 1;
  int32_t i = static_cast<int32_t>(id), ei = static_cast<int32_t>(read_be32(entry + 4));
  if (i != ei) return i < ei ? -1 : 1;
  return 0;
}

}  // namespace

const uint8_t* find_resource_in(const uint8_t* container, uint32_t type, uint32_t id, uint32_t* size) {
  // The unaligned container is only reported, and the lookup goes on regardless.
  if (reinterpret_cast<uintptr_t>(container) % 4 != 0) DebugMessage("UNALIGNED REZ!");
  uint32_t count = read_be32(container + 20);
  const uint8_t* entries = container + 24;
  const uint8_t* found = nullptr;
  // A zero type or id, or an empty index, leaves found null and ends in the missing-resource
  // error.
  if (id != 0 && type != 0 && count != 0) {
    // The first entry is checked by itself: a key below it cannot be anywhere in the index, so
    // only a key above it searches entries 1 to count - 1.
    int c = compare(type, id, entries);
    if (c == 0) {
      found = entries;
    } else if (c > 0) {
      // The bounds are 64-bit so that high = count - 1 = 0 when there is one entry, and middle - 1
      // can reach -1 without wrapping.
      int64_t low = 1, high = int64_t{count} - 1;
      while (low <= high) {
        int64_t middle = (low + high) / 2;
        const uint8_t* e = entries + 20 * middle;
        c = compare(type, id, e);
        if (c == 0) {
          found = e;
          break;
        }
        if (c < 0) high = middle - 1;
        else low = middle + 1;
      }
    }
  }
  if (!found) ThrowError(err::kMissingResource);
  // Each entry holds the data size at byte 12 and the data offset at byte 16, counted from the
  // container's start.
  if (size) *size = read_be32(found + 12);
  return container + read_be32(found + 16);
}

const uint8_t* find_resource(uint32_t type, uint32_t id, uint32_t* size) {
  return find_resource_in(vh_windows_rez, type, id, size);
}

}  // namespace vh
