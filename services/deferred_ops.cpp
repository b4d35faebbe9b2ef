// Deferred operations and their dispatch.
#include "services/deferred_ops.h"

#include <algorithm>
#include <vector>

#include "services/error.h"

namespace vh {
namespace {

// While no wake-up is installed, enqueued requests wait until something calls
// dispatch_deferred_operations.
void (*g_wakeup)() = nullptr;
std::vector<ItemRef*> g_pending;      // waiting for the next wake-up
std::vector<ItemRef*> g_dispatching;  // being dispatched now

// Clearing done keeps a completion left from an earlier operation from being taken as this one.
void enqueue(ItemRef* ref, uint8_t operation) {
  ref->pending = operation;
  ref->done = false;
  g_pending.push_back(ref);
  if (g_wakeup) g_wakeup();
}

ItemRef& deferred_ref(ItemRef* ref) {
  ItemRef& r = checked_ref(ref);
  // A reference that was never made deferred is refused with a protocol breach.
  if (!r.deferred) ThrowError(err::kProtocolBreach);
  return r;
}

// True once the operation has completed; clears it.
bool take_done(ItemRef* ref, uint8_t operation) {
  ItemRef& r = deferred_ref(ref);
  // Taking a different operation than the pending one throws. Each start must therefore be
  // answered by its own _done before the next start on that reference.
  if (r.pending != operation) ThrowError(err::kProtocolBreach);
  if (!r.done) return false;
  r.pending = 0;
  r.done = false;
  return true;
}

}  // namespace

void set_deferred_wakeup(void (*wakeup)()) { g_wakeup = wakeup; }

void dispatch_deferred_operations() {
  // After the swap g_pending holds the old, already cleared dispatch list. Requests made by
  // callbacks land there and run on the next wake-up.
  g_dispatching.swap(g_pending);
  g_pending.clear();
  for (size_t i = 0; i < g_dispatching.size(); ++i) {
    ItemRef* ref = g_dispatching[i];
    if (!ref) continue;  // closed by an earlier callback
    // The slot is emptied and done set before the callback, so the callback can take the
    // completion. A close inside any callback can also blank later slots.
    g_dispatching[i] = nullptr;
    ref->done = true;
    try {
      if (ref->callback) ref->callback(ref->callback_data, ref, kDeferredMessage);
    } catch (...) {
      // One failing callback is reported, and the remaining references are still dispatched.
      ReportError(current_exception_as_error());
    }
  }
  g_dispatching.clear();
}

void forget_deferred(ItemRef* ref) {
  // Blanking rather than erasing keeps the indexes of a dispatch loop that is running still valid;
  // g_pending is not being walked, so it is erased.
  std::replace(g_dispatching.begin(), g_dispatching.end(), ref, static_cast<ItemRef*>(nullptr));
  g_pending.erase(std::remove(g_pending.begin(), g_pending.end(), ref), g_pending.end());
}

size_t pending_deferred_count() { return g_pending.size(); }

void make_deferred(ItemRef* ref, DeferredCallback callback, void* data, uint8_t pending) {
  ItemRef& r = checked_ref(ref);
  r.deferred = true;
  r.callback = callback;
  r.callback_data = data;
  enqueue(ref, pending);
}

RefPtr start_open_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags,
                         DeferredCallback callback, void* data) {
  RefPtr ref = open_file(base, path, name, encoding, flags);
  // Code 1 is what open_done takes; the create variant below pends code 2 for create_done.
  make_deferred(ref.get(), callback, data, 1);
  return ref;
}

RefPtr start_open_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags,
                           DeferredCallback callback, void* data) {
  RefPtr ref = open_folder(base, path, name, encoding, flags);
  make_deferred(ref.get(), callback, data, 1);
  return ref;
}

RefPtr start_open_or_create_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding,
                                     uint32_t flags, DeferredCallback callback, void* data) {
  RefPtr ref = create_folder(base, path, name, encoding, flags | open_flags::kOpenExisting);
  make_deferred(ref.get(), callback, data, 2);
  return ref;
}

bool open_done(ItemRef* ref) { return take_done(ref, 1); }
bool create_done(ItemRef* ref) { return take_done(ref, 2); }

void start_listing(ItemRef* ref) {
  ItemRef& r = deferred_ref(ref);
  if (r.pending != 0) ThrowError(err::kProtocolBreach);
  enqueue(ref, 5);
}

bool listing_done(ItemRef* ref, FolderListing* out) {
  ItemRef& r = deferred_ref(ref);
  if (!take_done(ref, 5)) return false;
  // The folder is listed only now, when the completion is taken, not when it was dispatched; the
  // listing is made even when `out` is null.
  FolderListing listing = list_folder(&r, false);
  if (out) *out = std::move(listing);
  return true;
}

void start_pause(ItemRef* ref) {
  ItemRef& r = deferred_ref(ref);
  if (r.pending != 0) ThrowError(err::kProtocolBreach);
  enqueue(ref, 6);
}

bool pause_done(ItemRef* ref) { return take_done(ref, 6); }

}  // namespace vh
