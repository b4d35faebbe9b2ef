// The scanner: walks a volume or folder into an empty catalog, one step per
// completion of a deferred folder operation, so it never blocks the loop.
#pragma once

#include <cstdint>

#include "engine/catalog.h"

namespace vh {

inline constexpr uint8_t kScanOpening = 1;
inline constexpr uint8_t kScanListing = 2;
inline constexpr uint8_t kScanWalking = 3;
inline constexpr uint8_t kScanPausing = 4;  // a slice of a large folder is done
inline constexpr uint8_t kScanFinished = 255;
inline constexpr int kMaxScanDepth = 31;  // folders are entered down to this level

// Starts cataloguing the referenced volume or folder into an empty catalog.
// `callback` runs (from the event loop) whenever a folder operation of the
// scan completes; it should call scan_step.
void scan_start(Catalog* catalog, const ItemRef* root, ScanProgressCallback callback, void* data);
// One step: true while the scan goes on, false when it has finished. A root
// that cannot be listed raises its error (with the root's path); folders
// below it that cannot be read are recorded empty and counted.
bool scan_step(Catalog* catalog);

// Entries recorded in one slice before the scan lets the loop turn, so a
// folder of a million entries neither freezes the windows nor the progress.
inline constexpr uint32_t kScanSlice = 4096;

struct ScanProgress {
  Str63 folder_name;
  uint16_t folder_encoding = 0;
  uint32_t items_found = 0;
  ScanSkips skips;
};
// True when the scan entered a new folder since the last query (the mark is
// cleared); `out` may be null.
bool scan_progress(Catalog* catalog, ScanProgress* out);

}  // namespace vh
