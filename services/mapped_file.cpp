// Read-only whole-file mappings and the SIGBUS guard that keeps a shortened
// file from crashing the program.
#include "services/mapped_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"

namespace vh {
namespace {

// The mappings the guard knows. Slots are claimed and released with atomics
// so the signal handler can read them at any moment without locks.
struct Slot {
  // Zero marks a free slot: remember claims a slot by swapping 0 for the mapping's address, forget
  // frees it by storing 0, and every lookup skips zero starts.
  std::atomic<uintptr_t> start{0};
  std::atomic<size_t> length{0};
  std::atomic<bool> damaged{false};
};
// A fixed array, so the signal handler never allocates; once 4096 mappings are live, later ones go
// unguarded.
constexpr size_t kSlots = 4096;
std::array<Slot, kSlots> g_slots;
std::atomic<bool> g_guard_installed{false};
// The SIGBUS handler in place before install_guard ran; on_bus_error hands it every fault that
// falls outside a known mapping.
struct sigaction g_previous {};

Slot* slot_of(uintptr_t address) {
  for (Slot& s : g_slots) {
    uintptr_t start = s.start.load(std::memory_order_acquire);
    // The address is checked against start first, so the unsigned subtraction cannot wrap: with
    // start 0x10000 and length 0x3000, 0x12FFF matches and 0x13000 does not.
    if (start && address >= start && address - start < s.length.load(std::memory_order_acquire)) return &s;
  }
  return nullptr;
}

void on_bus_error(int signal, siginfo_t* info, void* context) {
  uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (Slot* s = slot_of(address)) {
    // Replace the missing page with zeros; the faulting read then goes on.
    uintptr_t page_size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The address is rounded down to its page start: with 4096-byte pages, 0x12345 becomes
    // 0x12000.
    void* page = reinterpret_cast<void*>(address & ~(page_size - 1));
    // MAP_FIXED puts an anonymous page of zeros over that page of the file mapping, so the read
    // that faulted is retried on return and now succeeds.
    if (mmap(page, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      s->damaged.store(true, std::memory_order_release);
      return;
    }
  }
  // Not ours: behave as if the guard were not there.
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) {
      g_previous.sa_sigaction(signal, info, context);
      return;
    }
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
    return;
  }
  // There is no earlier handler to call, so the default action is restored and the signal raised
  // again, ending the process as an unguarded SIGBUS would.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
  raise(SIGBUS);
}

void install_guard() {
  bool expected = false;
  // Only the first caller installs the guard, so g_previous always holds the handler from before
  // it and never on_bus_error itself.
  if (!g_guard_installed.compare_exchange_strong(expected, true)) return;
  struct sigaction action {};
  action.sa_sigaction = on_bus_error;
  // SA_NODEFER leaves SIGBUS unblocked inside the handler, so the raise in the fallback path is
  // delivered at once instead of waiting until the handler returns.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &g_previous);
}

void remember(uint8_t* start, size_t length) {
  for (Slot& s : g_slots) {
    uintptr_t empty = 0;
    if (s.start.load(std::memory_order_relaxed) != 0) continue;
    // Length and damaged are stored before the compare-exchange publishes start, so a reader that
    // acquires a nonzero start also sees them.
    s.length.store(length, std::memory_order_relaxed);
    s.damaged.store(false, std::memory_order_relaxed);
    if (s.start.compare_exchange_strong(empty, reinterpret_cast<uintptr_t>(start), std::memory_order_acq_rel))
      return;
  }
  // More mappings than slots: this one is simply not guarded.
}

void forget(uint8_t* start) {
  for (Slot& s : g_slots)
    if (s.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(start)) {
      s.start.store(0, std::memory_order_release);
      return;
    }
}

}  // namespace

void unmap_image(uint8_t* p, size_t length) {
  if (!p) return;
  // The slot is freed before munmap, so the handler stops treating the range as a guarded mapping
  // before the address range is released.
  forget(p);
  munmap(p, length);
}

MappedFile map_whole_file(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) ThrowLastOsError();
  if (!S_ISREG(st.st_mode)) ThrowError(err::kNoSuchFile);
  // Empty files are rejected, as is any file longer than kMaxWholeFileBytes, so length always fits
  // the 32-bit offsets of an image.
  if (st.st_size <= 0 || static_cast<uint64_t>(st.st_size) > kMaxWholeFileBytes) ThrowError(err::kCorrupt);
  size_t length = static_cast<size_t>(st.st_size);
  // The guard is in place before the first mapping exists, so no guarded mapping can fault without
  // it.
  install_guard();
  void* p = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) ThrowLastOsError();
  auto* bytes = static_cast<uint8_t*>(p);
  remember(bytes, length);
  MappedFile out;
  // The deleter carries the length: unmap_image needs it, and a nonzero length is what makes
  // is_mapped answer true.
  out.data = ImageBytes(bytes, ImageRelease{length});
  out.length = length;
  return out;
}

void prepare_to_read(const ImageBytes& bytes, size_t offset, size_t length) {
  if (!is_mapped(bytes) || length == 0) return;
  size_t mapped = bytes.get_deleter().mapped_length;
  if (offset >= mapped) return;
  // The range is clamped to the mapping: with 10000 bytes mapped, offset 9000 and length 5000,
  // only 1000 bytes are prepared.
  length = std::min(length, mapped - offset);
#ifdef MADV_POPULATE_READ
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // madvise takes a page-aligned address, so the start is rounded down to its page.
  uintptr_t start = reinterpret_cast<uintptr_t>(bytes.get() + offset) & ~(page - 1);
  uintptr_t end = reinterpret_cast<uintptr_t>(bytes.get() + offset + length);
  (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ);
#endif
}

// The match is on the exact start address, so a pointer into the middle of a mapping answers
// false.
bool mapping_damaged(const uint8_t* start) {
  for (Slot& s : g_slots)
    if (s.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(start))
      return s.damaged.load(std::memory_order_acquire);
  return false;
}

}  // namespace vh
