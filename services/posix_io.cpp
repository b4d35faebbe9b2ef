// write_fully and its fault hook.
#include "services/posix_io.h"

#include <cerrno>
#include <unistd.h>

#include "services/error.h"

namespace vh {
namespace {

// A fault is on while g_fault_error is nonzero; g_fault_budget then counts the bytes still allowed
// before every write raises that error.
int g_fault_error = 0;
size_t g_fault_budget = 0;

}  // namespace

void set_write_fault(int error, size_t bytes_before_failure) {
  g_fault_error = error;
  g_fault_budget = bytes_before_failure;
}

namespace {

// Writes every byte, at `offset` or (when negative) at the descriptor's
// position, as pipes and terminals need.
void write_all(int fd, int64_t offset, const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < count) {
    size_t chunk = count - done;
    // With a fault on, each chunk is clipped to the budget, so a write stops exactly at the budget
    // and the next pass raises; for example, with budget 10 and count 25 the first write gets 10
    // bytes and the second raises.
    if (g_fault_error) {
      if (g_fault_budget == 0) ThrowOsError(g_fault_error);
      if (chunk > g_fault_budget) chunk = g_fault_budget;
    }
    // The offset advances by `done`, so a short pwrite resumes right after the bytes already
    // written.
    ssize_t n = offset < 0 ? ::write(fd, p + done, chunk)
                           : ::pwrite(fd, p + done, chunk, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastOsError();
    }
    if (n == 0) ThrowError(err::kFsUnknown);
    // The budget shrinks by what the call actually wrote, not by the size requested.
    if (g_fault_error) g_fault_budget -= static_cast<size_t>(n);
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void write_fully(int fd, uint64_t offset, const void* data, size_t count) {
  write_all(fd, static_cast<int64_t>(offset), data, count);
}

void write_stream(int fd, const void* data, size_t count) { write_all(fd, -1, data, count); }

}  // namespace vh
