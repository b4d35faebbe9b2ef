// Writing whole buffers to file descriptors, with a fault hook so tests can
// simulate a full disk or a failing device part-way through a write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vh {

// Writes every byte or raises: platform errors through the errno mapping, a
// write that makes no progress as err::kFsUnknown.
void write_fully(int fd, uint64_t offset, const void* data, size_t count);
// The same at the descriptor's position (pipes, terminals, devices).
void write_stream(int fd, const void* data, size_t count);

// Tests: after `bytes_before_failure` more bytes, writes fail with `error`
// (an errno value). 0 turns the fault off.
void set_write_fault(int error, size_t bytes_before_failure);

}  // namespace vh
