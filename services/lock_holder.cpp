// Finding a lock's holder in /proc.
#include "services/lock_holder.h"

#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace vh {
namespace {

// The whole of a small /proc file, or nothing when it cannot be read.
std::optional<std::string> read_proc_file(const std::string& path) {
  // Reads until end of file. A read error discards whatever was read so far rather than returning
  // part of the file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  if (n < 0) return std::nullopt;
  return text;
}

// Splits on spaces and tabs; runs of them are collapsed, so no word is empty.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// A number of the given base filling the whole word.
template <typename T>
bool parse_number(std::string_view word, int base, T& out) {
  const char* end = word.data() + word.size();
  // The whole word must be a number: "12x" and "" are both refused. Signed types accept a leading
  // '-', so a pid of "-1" parses.
  auto [stop, error] = std::from_chars(word.data(), end, out, base);
  return !word.empty() && error == std::errc() && stop == end;
}

std::optional<std::string> command_of(long pid) {
  std::optional<std::string> comm = read_proc_file("/proc/" + std::to_string(pid) + "/comm");
  if (!comm || comm->empty()) return std::nullopt;
  // comm ends in a newline, which is removed.
  if (comm->back() == '\n') comm->pop_back();
  return comm;
}

struct Target {
  unsigned major, minor;
  uint64_t inode;
  LockSpan span;
  // A match needs the same device and inode and the same kind of lock. A flock covers the whole
  // file; byte ranges match when each starts no later than the other ends. Example: span 10-20
  // matches 15-EOF but not 21-30.
  bool matches(const LockLine& l) const {
    if (l.major != major || l.minor != minor || l.inode != inode || l.flock != span.whole_file) return false;
    return span.whole_file || (l.first <= span.last && span.first <= l.last);
  }
};

// The first holder named by the lock lines of a process's open files.
bool fdinfo_holds(long pid, const Target& target) {
  std::string folder = "/proc/" + std::to_string(pid) + "/fdinfo";
  // Another user's process usually cannot be opened here, and then counts as not holding the lock.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    // Entries not starting with a digit, such as "." and "..", are not descriptors.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::optional<std::string> info = read_proc_file(folder + "/" + entry->d_name);
    if (!info) continue;
    // Each "lock:" line is parsed from just past the tag to its newline, which leaves the "N:"
    // word that parse_lock_line expects.
    for (size_t at = info->find("lock:"); at != std::string::npos; at = info->find("lock:", at + 5)) {
      size_t end = info->find('\n', at);
      std::string_view line = std::string_view(*info).substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
      if (std::optional<LockLine> l = parse_lock_line(line); l && target.matches(*l)) {
        found = true;
        break;
      }
    }
    if (found) break;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::optional<LockLine> parse_lock_line(std::string_view line) {
  std::vector<std::string_view> w = words(line);
  // "N:", type, kind, access, pid, device:inode, first, last.
  if (w.size() < 8 || w[0].empty() || w[0].back() != ':' || w[1] == "->") return std::nullopt;
  LockLine l;
  // FLOCK is a whole-file lock, POSIX and OFDLCK are byte locks, and any other type is refused.
  if (w[1] == "FLOCK") l.flock = true;
  else if (w[1] != "POSIX" && w[1] != "OFDLCK") return std::nullopt;
  if (!parse_number(w[4], 10, l.pid)) return std::nullopt;
  std::string_view place = w[5];
  // The place is major:minor:inode, with the first two in hex. Example: "fe:00:5678" gives major
  // 254, minor 0, inode 5678.
  size_t first_colon = place.find(':'), second_colon = place.find(':', first_colon + 1);
  if (first_colon == std::string_view::npos || second_colon == std::string_view::npos) return std::nullopt;
  if (!parse_number(place.substr(0, first_colon), 16, l.major) ||
      !parse_number(place.substr(first_colon + 1, second_colon - first_colon - 1), 16, l.minor) ||
      !parse_number(place.substr(second_colon + 1), 10, l.inode))
    return std::nullopt;
  if (!parse_number(w[6], 10, l.first)) return std::nullopt;
  // "EOF" becomes UINT64_MAX, so the range reaches any end.
  if (w[7] == "EOF") l.last = UINT64_MAX;
  else if (!parse_number(w[7], 10, l.last)) return std::nullopt;
  return l;
}

std::optional<LockHolder> find_lock_holder(int fd, const LockSpan& span) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  const Target target{major(st.st_dev), minor(st.st_dev), static_cast<uint64_t>(st.st_ino), span};
  // The process that took the lock, when /proc/locks shows it and it still
  // runs (open-file byte locks show -1).
  if (std::optional<std::string> locks = read_proc_file("/proc/locks")) {
    for (size_t at = 0; at < locks->size();) {
      size_t end = locks->find('\n', at);
      if (end == std::string::npos) end = locks->size();
      std::optional<LockLine> l = parse_lock_line(std::string_view(*locks).substr(at, end - at));
      at = end + 1;
      // Open-file byte locks show -1 and are skipped here; so is a process whose name cannot be
      // read, and the scan goes on to the next line.
      if (!l || l->pid <= 0 || !target.matches(*l)) continue;
      if (std::optional<std::string> command = command_of(l->pid)) return LockHolder{l->pid, *command};
    }
  }
  // Else the process whose open file holds it, among those this process
  // may look into.
  DIR* proc = ::opendir("/proc");
  // When /proc cannot be listed, no holder is named.
  if (!proc) return std::nullopt;
  std::optional<LockHolder> holder;
  while (dirent* entry = ::readdir(proc)) {
    long pid = 0;
    // Only numeric entries of /proc are processes.
    if (!parse_number(entry->d_name, 10, pid) || pid <= 0) continue;
    if (!fdinfo_holds(pid, target)) continue;
    if (std::optional<std::string> command = command_of(pid)) {
      holder = LockHolder{pid, *command};
      break;
    }
  }
  ::closedir(proc);
  return holder;
}

std::string describe_lock_holder(const std::optional<LockHolder>& holder) {
  // Bytes below 0x20 and 0x7F become '?' so the name cannot carry control sequences.
  if (!holder) return "another program";
  // A process names itself: nothing of it reaches a terminal raw.
  std::string command = holder->command;
  for (char& c : command)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "process " + std::to_string(holder->pid) + " (" + command + ")";
}

}  // namespace vh
