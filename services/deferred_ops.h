// Deferred file-system operations: the item is opened at once, and the
// completion callback runs on a later turn of the event loop. The scanner
// and the catalog loading pass are driven by these completions, so long work
// proceeds one folder or one file per turn and the user interface stays
// responsive.
//
// Each operation itself runs on the loop's thread (the open at the start
// call, the read or listing when its completion is taken): a file system
// that stops answering holds the loop up there. Looks at the file system
// that a window waits for run as background tasks instead
// (framework/loop/background_task.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "services/file_system.h"
#include "services/folder_listing.h"

namespace vh {

// The loop installs the function that posts its wake-up message.
void set_deferred_wakeup(void (*wakeup)());
// Runs on that message: every reference pending now is marked done and its
// callback called; requests made meanwhile wait for the next message.
void dispatch_deferred_operations();
// Takes a closed reference off the pending lists (close_ref calls it).
void forget_deferred(ItemRef* ref);
size_t pending_deferred_count();

RefPtr start_open_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags,
                         DeferredCallback callback, void* data);
RefPtr start_open_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags,
                           DeferredCallback callback, void* data);
RefPtr start_open_or_create_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding,
                                     uint32_t flags, DeferredCallback callback, void* data);
// Makes an open folder reference deferred (the scan's root, for example).
void make_deferred(ItemRef* ref, DeferredCallback callback, void* data, uint8_t pending);

bool open_done(ItemRef* ref);
bool create_done(ItemRef* ref);
void start_listing(ItemRef* ref);
// When done, lists the folder now (unsorted); `out` may be null.
bool listing_done(ItemRef* ref, FolderListing* out);
// Nothing to do but come back on a later turn of the loop: long work done
// in slices lets the loop handle input between them.
void start_pause(ItemRef* ref);
bool pause_done(ItemRef* ref);

}  // namespace vh
