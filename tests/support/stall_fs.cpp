// stall_fs: a small FUSE file system for tests that stops answering on
// demand, as a network share or a FUSE mount that hangs does.
//
//   stall_fs MOUNT_POINT HOLD_FILE
//
// Mounts a fixed read-only tree at MOUNT_POINT (in the foreground, until
// SIGTERM or SIGINT):
//
//   /open/a.txt  /open/b.txt      always answered
//   /slow/c.txt  /slow/inner/     held
//
// "/slow" itself is described at once (so that listing the root answers),
// but opening or listing it, and every look at anything inside it, waits
// while HOLD_FILE exists, then answers. Requests are served by several
// threads, so a held one does not stop the others.
#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* g_hold_file = nullptr;

struct Entry {
  const char* path;
  bool folder;
};
constexpr Entry kEntries[] = {{"/", true},           {"/open", true},       {"/open/a.txt", false},
                              {"/open/b.txt", false}, {"/slow", true},       {"/slow/c.txt", false},
                              {"/slow/inner", true}};

const Entry* find(const char* path) {
  for (const Entry& e : kEntries)
    if (std::strcmp(e.path, path) == 0) return &e;
  return nullptr;
}

bool inside_slow(const char* path) { return std::strncmp(path, "/slow/", 6) == 0; }

// Waits while the hold file exists (the test removes it to let go).
void hold() {
  while (access(g_hold_file, F_OK) == 0) usleep(10'000);
}

int do_getattr(const char* path, struct stat* st, fuse_file_info*) {
  if (inside_slow(path)) hold();
  const Entry* e = find(path);
  if (!e) return -ENOENT;
  std::memset(st, 0, sizeof *st);
  st->st_mode = e->folder ? S_IFDIR | 0555 : S_IFREG | 0444;
  st->st_nlink = e->folder ? 2 : 1;
  st->st_size = e->folder ? 0 : 5;
  st->st_mtime = 1'700'000'000;
  return 0;
}

int do_opendir(const char* path, fuse_file_info*) {
  if (std::strcmp(path, "/slow") == 0 || inside_slow(path)) hold();
  const Entry* e = find(path);
  if (!e) return -ENOENT;
  return e->folder ? 0 : -ENOTDIR;
}

int do_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  if (std::strcmp(path, "/slow") == 0 || inside_slow(path)) hold();
  const Entry* folder = find(path);
  if (!folder || !folder->folder) return -ENOENT;
  fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  std::string prefix = std::strcmp(path, "/") == 0 ? "/" : std::string(path) + "/";
  for (const Entry& e : kEntries) {
    std::string p = e.path;
    if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0) continue;
    std::string name = p.substr(prefix.size());
    if (name.find('/') != std::string::npos) continue;
    fill(buffer, name.c_str(), nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  }
  return 0;
}

int do_open(const char* path, fuse_file_info*) {
  if (inside_slow(path)) hold();
  const Entry* e = find(path);
  if (!e) return -ENOENT;
  return e->folder ? -EISDIR : 0;
}

int do_read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
  if (inside_slow(path)) hold();
  static const char kText[] = "text\n";
  if (offset >= 5) return 0;
  size_t n = std::min<size_t>(size, 5 - static_cast<size_t>(offset));
  std::memcpy(buffer, kText + offset, n);
  return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stall_fs MOUNT_POINT HOLD_FILE\n");
    return 2;
  }
  g_hold_file = argv[2];
  fuse_operations ops{};
  ops.getattr = do_getattr;
  ops.opendir = do_opendir;
  ops.readdir = do_readdir;
  ops.open = do_open;
  ops.read = do_read;
  // Foreground, several threads, the mount point last.
  char program[] = "stall_fs";
  char foreground[] = "-f";
  char* args[] = {program, foreground, argv[1], nullptr};
  return fuse_main(3, args, &ops, nullptr);
}
