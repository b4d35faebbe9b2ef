// Who holds a lock on a file, as far as Linux tells: /proc/locks lists
// every flock and byte lock with the file's device and inode and, for
// flock and process-owned byte locks, the process that took it; the lock
// lines of /proc/PID/fdinfo name the processes whose open files hold a
// lock, open-file byte locks included (they show no process in
// /proc/locks). Processes of other users are not readable there, so their
// byte locks cannot be told apart from one another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

// What a lock covers: the whole file (flock) or a byte range (both ends
// included).
struct LockSpan {
  bool whole_file = true;
  uint64_t first = 0, last = 0;
};

struct LockHolder {
  long pid = 0;
  std::string command;  // the process's name (/proc/PID/comm)
};

// The process holding a lock on the file open as `fd` that covers `span`,
// or nothing when no readable process can be named.
std::optional<LockHolder> find_lock_holder(int fd, const LockSpan& span);

// "process 1234 (vellumhoard-cli)", or "another program" when no holder
// could be named.
std::string describe_lock_holder(const std::optional<LockHolder>& holder);

// One line of /proc/locks or of an fdinfo "lock:" line, past its "N: ":
// "FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF". Nothing for a line of
// another form or a lock that waits ("->").
struct LockLine {
  bool flock = false;
  long pid = 0;  // -1 for open-file byte locks
  unsigned major = 0, minor = 0;
  uint64_t inode = 0;
  uint64_t first = 0, last = 0;  // last: UINT64_MAX for "EOF"
};
std::optional<LockLine> parse_lock_line(std::string_view line);

}  // namespace vh
