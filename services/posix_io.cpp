// write_fully and its fault hook.
#include "services/posix_io.h"

#include <cerrno>
#include <unistd.h>

#include "services/error.h"

namespace vh {
namespace {

int g_fault_error = 0;
size_t g_fault_budget = 0;

}  // namespace

void set_write_fault(int error, size_t bytes_before_failure) {
  g_fault_error = error;
  g_fault_budget = bytes_before_failure;
}

void write_fully(int fd, uint64_t offset, const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < count) {
    size_t chunk = count - done;
    if (g_fault_error) {
      if (g_fault_budget == 0) ThrowOsError(g_fault_error);
      if (chunk > g_fault_budget) chunk = g_fault_budget;
    }
    ssize_t n = ::pwrite(fd, p + done, chunk, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastOsError();
    }
    if (n == 0) ThrowError(err::kFsUnknown);
    if (g_fault_error) g_fault_budget -= static_cast<size_t>(n);
    done += static_cast<size_t>(n);
  }
}

}  // namespace vh
