// Temporary folders for tests.
#include "support/temp_tree.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vh::test {
namespace {

// Called by nftw with FTW_DEPTH, so a folder's entries go before the folder itself; the chmod lets
// a test's read-only folder be emptied, and a nonzero return stops the walk.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  ::chmod(path, 0700);
  return ::remove(path);
}

}  // namespace

TempDir::TempDir() {
  char pattern[] = "/tmp/vh-test-XXXXXX";
  // mkdtemp replaces the X's in `pattern` itself, so path_ takes the real name.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  ::chmod(path_.c_str(), 0777);
}

// FTW_PHYS removes symlinks themselves instead of following them out of the tree.
TempDir::~TempDir() { nftw(path_.c_str(), remove_entry, 64, FTW_DEPTH | FTW_PHYS); }

std::string TempDir::operator/(std::string_view relative) const { return path_ + "/" + std::string(relative); }

void TempDir::mkdir(std::string_view relative) const {
  std::string full = path_;
  size_t start = 0;
  // For "a/b" this makes path_/a, then path_/a/b; failures of ::mkdir are ignored, so folders that
  // already exist are fine.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    full += "/" + std::string(relative.substr(start, end - start));
    ::mkdir(full.c_str(), 0777);
    start = end + 1;
  }
}

void TempDir::write(std::string_view relative, std::string_view contents) const {
  size_t slash = relative.rfind('/');
  // "x/y/z.txt" first makes "x/y"; a name with no slash goes straight in the root.
  if (slash != std::string_view::npos) mkdir(relative.substr(0, slash));
  std::ofstream out(*this / relative, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Throws when either the open or the write failed, since the stream keeps its failed state.
  if (!out) throw std::runtime_error("cannot write " + std::string(relative));
}

void TempDir::symlink(std::string_view target, std::string_view relative) const {
  if (::symlink(std::string(target).c_str(), (*this / relative).c_str()) != 0)
    throw std::runtime_error("cannot link " + std::string(relative));
}

size_t entries_in(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened counts as empty.
  if (!dir) return 0;
  size_t n = 0;
  while (dirent* e = readdir(dir))
    if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != ".." &&
        std::string_view(e->d_name) != ".vellumhoard.lock")
      ++n;
  closedir(dir);
  return n;
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened gives an empty string rather than an error.
  s << in.rdbuf();
  return s.str();
}

}  // namespace vh::test
