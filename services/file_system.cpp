// Item references on Linux: resolution, opening and creating, describing,
// reading, writing, renaming and deleting.
//
// [SECTION] Paths
// [SECTION] Opening and creating
// [SECTION] Links and full paths
// [SECTION] Closing and duplicating
// [SECTION] Describing
// [SECTION] Reading and writing
// [SECTION] Renaming and deleting
#include "services/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/big_endian.h"
#include "services/deferred_ops.h"
#include "services/error.h"
#include "services/file_system_hook.h"
#include "services/file_types.h"
#include "services/folder_listing.h"
#include "services/link_rule.h"
#include "services/posix_io.h"
#include "services/volumes.h"

namespace vh {
namespace {

// Computed once, on the first call, from the link /proc/self/exe, and kept as the folder part of
// that path: "/opt/app/bin/run" gives "/opt/app/bin", and "/run" gives "/". readlink adds no
// terminating null, so the string is built from the returned length. When readlink fails, the
// fallback "./x" gives ".". The reference is returned so that set_program_folder can overwrite the
// cached value.
std::string& program_folder_storage() {
  static std::string folder = [] {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("./x");
    size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
  }();
  return folder;
}

// Adds a slash only when the folder lacks one, so "/" and "a" give "/a", not "//a". An empty
// folder gives "/a".
std::string join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.empty() || out.back() != '/') out += '/';
  out.append(name);
  return out;
}

// Keeps at least one character, so the root "/" survives and "/a//" becomes "/a".
std::string strip_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A folder reference takes precedence over the value. Values 1–255 mean the program folder, and
// values above kVolumeReferenceBase mean that volume's mount point. Any other value gives nothing,
// which resolve_path reports as failure.
std::optional<std::string> base_path(Base base) {
  if (base.folder) {
    const ItemRef& f = checked_ref(base.folder);
    return f.path;
  }
  if (base.value >= 1 && base.value <= 255) return program_folder();
  if (base.value > kVolumeReferenceBase) return volume_mount_point(base.value);
  return std::nullopt;
}

// Every reference is built here, so every stored path has its trailing slashes removed. An fd of
// -1 means no descriptor is held, as for links and for folders opened without a handle.
RefPtr new_ref(std::string path, uint32_t kind, uint32_t flags, int fd = -1) {
  RefPtr r(new ItemRef);
  r->path = strip_trailing_slash(std::move(path));
  r->kind = kind;
  r->flags = flags;
  r->fd = fd;
  return r;
}

// Opens a file with the access of the flags; with kRetryReadOnly a refusal
// for access or business is retried read-only.
// Opening never blocks: a pipe or a device with nothing behind it would
// otherwise hang the program in open(). Plain files ignore the flag, and it
// is cleared once the file is open.
int open_with_flags(const std::string& path, uint32_t flags, int creation) {
  // 0666 matters only when the creation flags include O_CREAT, and the umask reduces it.
  int access = (flags & open_flags::kWrite) ? O_RDWR : O_RDONLY;
  int fd = ::open(path.c_str(), access | creation | O_CLOEXEC | O_NONBLOCK, 0666);
  // The retry happens only when writing was asked for and kRetryReadOnly is set. It passes no
  // creation flags, so it never creates or truncates.
  if (fd < 0 && (flags & open_flags::kRetryReadOnly) && access == O_RDWR &&
      (errno == EACCES || errno == EPERM || errno == EBUSY || errno == ETXTBSY || errno == EROFS))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    int status = fcntl(fd, F_GETFL);
    if (status >= 0) (void)fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

// With `follow` the call uses stat, which describes the link's target; without it, lstat, which
// describes the link itself. On failure errno is left as set, and open_folder reads it afterwards.
bool stat_path(const std::string& path, bool follow, struct stat& st) {
  return (follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0;
}

// The full path of an item about to be looked up (the test hook sees it).
std::string resolve_or_throw(Base base, ItemPath path, std::string_view name, uint16_t encoding,
                             uint32_t missing_code) {
  // A rejected name becomes kInvalidName. Any other failure (bad base, malformed item path, path
  // too long) becomes the caller's missing_code. The hook sees the full path before anything
  // touches the file system.
  bool invalid = false;
  std::optional<std::string> full = resolve_path(base, path, name, encoding, &invalid);
  if (!full) ThrowError(invalid ? err::kInvalidName : missing_code);
  file_system_hook(*full);
  return *full;
}

// "/a/b" gives "/a" and "b"; a bare "b" gives "." and "b".
std::string parent_path(const std::string& path) { return split_path(path).folder; }
std::string last_component(const std::string& path) { return split_path(path).name; }

}  // namespace

// [SECTION] Paths

PathParts split_path(const std::string& path) {
  // Examples: "/x" gives {"/", "x", true}, "a/b" gives {"a", "b", true}, "name" gives {".",
  // "name", false}, and "/" gives {"/", "", true}.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path, false};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1), true};
}

const std::string& program_folder() { return program_folder_storage(); }
// The first call still computes the default through the static initialiser, and then this value
// replaces it with its trailing slashes removed.
void set_program_folder(std::string folder) { program_folder_storage() = strip_trailing_slash(std::move(folder)); }

// The minimum of 6 bytes is the 2-byte count plus one component: a 3-byte header (2-byte encoding,
// 1-byte length) and at least one name byte. Each component must fit inside the span. Bytes after
// the last component are not checked. Example: count 1 and name "abc" take 2 + 3 + 3 = 8 bytes.
bool item_path_well_formed(ItemPath path) {
  if (path.size() <= 5) return false;
  uint16_t count = read_be16(path.data());
  if (count < 1 || count > 1024) return false;
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + 3 > path.size()) return false;
    uint8_t length = path[at + 2];
    if (length == 0 || at + 3 + length > path.size()) return false;
    at += 3 + length;
  }
  return true;
}

std::optional<std::string> resolve_path(Base base, ItemPath path, std::string_view final_name,
                                        uint16_t final_encoding, bool* invalid_name) {
  // Cleared first, so it is true only when a name conversion fails. A malformed item path or an
  // unresolvable base leaves it false.
  if (invalid_name) *invalid_name = false;
  std::optional<std::string> start = base_path(base);
  if (!start) return std::nullopt;
  std::string full = strip_trailing_slash(*start);
  // The final name is cut to 255 bytes before conversion, not after.
  if (final_name.size() > 255) final_name = final_name.substr(0, 255);

  auto append = [&](std::string_view stored, uint16_t encoding) {
    std::string component = name_to_file_system(stored, encoding);
    if (!is_path_component(component)) {
      if (invalid_name) *invalid_name = true;
      return false;
    }
    full = join(full, component);
    return true;
  };
  if (!path.empty()) {
    // The path is checked fully before the loop, so the reads below stay inside the span.
    if (!item_path_well_formed(path)) return std::nullopt;
    uint16_t count = read_be16(path.data());
    size_t at = 2;
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t encoding = read_be16(path.data() + at);
      uint8_t length = path[at + 2];
      std::string_view name(reinterpret_cast<const char*>(path.data()) + at + 3, length);
      at += 3 + length;
      if (!append(name, encoding)) return std::nullopt;
    }
  }
  if (!final_name.empty() && !append(final_name, final_encoding)) return std::nullopt;
  // The limit matches Linux's PATH_MAX of 4096 bytes, which includes the terminating null.
  if (full.size() >= 4096) return std::nullopt;
  return full;
}

// [SECTION] Opening and creating

ItemRef& checked_ref(ItemRef* ref) {
  // The mark comes from ItemRef's member initialiser, and close_ref zeroes it just before the
  // reference is freed.
  if (!ref) ThrowError(err::kInvalidValue);
  if (ref->mark != ItemRef::kValidMark) ThrowError(err::kInvalidObject);
  return *ref;
}

// Casting away const is harmless here, because checked_ref only reads the reference.
const ItemRef& checked_ref(const ItemRef* ref) { return checked_ref(const_cast<ItemRef*>(ref)); }

// lstat is used, so a link becomes an alias reference rather than its target. Folders and links
// get no descriptor. Any other kind, including devices and pipes, is opened, and a missing item
// always raises kNoSuchItemFs.
RefPtr open_item(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags) {
  std::string full = resolve_or_throw(base, path, name, encoding, err::kNoSuchItemFs);
  struct stat st {};
  if (!stat_path(full, false, st)) ThrowError(err::kNoSuchItemFs);
  if (S_ISDIR(st.st_mode)) return new_ref(full, kRefFolder, flags);
  if (S_ISLNK(st.st_mode)) return new_ref(full, kRefAlias, flags);
  int fd = open_with_flags(full, flags, 0);
  if (fd < 0) ThrowLastOsErrorAbout(full);
  return new_ref(full, kRefFile, flags, fd);
}

// Looks at what a path names before opening it: a path-only descriptor
// opens nothing (a device, a pipe), and the file is then opened through it,
// so what was looked at is what gets opened.
int open_plain_file(const std::string& full, uint32_t flags) {
  int path_fd = ::open(full.c_str(), O_PATH | O_CLOEXEC);
  if (path_fd < 0) return -1;
  struct stat st {};
  // A folder, device or pipe is refused here while only the path descriptor exists. O_PATH without
  // O_NOFOLLOW has already followed any link.
  if (fstat(path_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(path_fd);
    ThrowErrorAbout(err::kExpectedFile, full);
  }
  char proc[64];
  // Opening /proc/self/fd/N reaches the very file the path descriptor refers to, even if the name
  // now points elsewhere. 64 bytes easily hold the decimal descriptor number.
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", path_fd);
  int fd = open_with_flags(proc, flags, 0);
  // errno is saved across close() because open_file inspects it after a failure.
  int error = errno;
  ::close(path_fd);
  errno = error;
  return fd;
}

// Links are followed. Failures are mapped as follows: ENOENT gives kNoSuchFile, a folder gives
// kExpectedFile, and anything else raises the OS error about the path.
RefPtr open_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags) {
  std::string full = resolve_or_throw(base, path, name, encoding, err::kNoSuchFile);
  int fd = (flags & open_flags::kPlainFileOnly) ? open_plain_file(full, flags) : open_with_flags(full, flags, 0);
  if (fd < 0) {
    int e = errno;
    struct stat st {};
    if (e == ENOENT) ThrowErrorAbout(err::kNoSuchFile, full);
    if (stat_path(full, true, st) && S_ISDIR(st.st_mode)) ThrowErrorAbout(err::kExpectedFile, full);
    ThrowOsErrorAbout(e, full);
  }
  struct stat st {};
  // Linux lets a folder be opened read-only, so the descriptor itself is checked and closed when
  // it is a folder.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    ThrowError(err::kExpectedFile);
  }
  return new_ref(full, kRefFile, flags, fd);
}

// Folder references hold a path-only descriptor of the folder, so folders
// inside it are opened relative to it: a walk is limited by its depth, not
// by the length of the full path, and a folder renamed meanwhile is still
// the same folder.
int open_folder_fd(int parent_fd, const char* name) {
  return ::openat(parent_fd, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

RefPtr open_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags) {
  // The relative path is taken only for a single name under a folder reference that holds a
  // descriptor. Everything else falls through to full resolution. The name is cut to 255 bytes as
  // in resolve_path, and the hook still sees the full path.
  if (base.folder && path.empty() && !name.empty()) {
    const ItemRef& parent = checked_ref(base.folder);
    if (parent.fd >= 0 && parent.kind == kRefFolder) {
      std::string component = name_to_file_system(name.substr(0, std::min<size_t>(name.size(), 255)), encoding);
      std::string full = join(parent.path, component);
      if (!is_path_component(component)) ThrowErrorAbout(err::kInvalidName, full);
      file_system_hook(full);
      int fd = open_folder_fd(parent.fd, component.c_str());
      if (fd < 0) {
        if (errno == ENOENT) ThrowErrorAbout(err::kNoSuchFolder, full);
        if (errno == ENOTDIR) ThrowErrorAbout(err::kExpectedFolder, full);
        ThrowLastOsErrorAbout(full);
      }
      return new_ref(full, kRefFolder, flags, fd);
    }
  }
  // Links are followed, so a link to a folder yields a folder reference. If the openat below
  // fails, the reference is still made, with fd -1.
  std::string full = resolve_or_throw(base, path, name, encoding, err::kNoSuchFolder);
  struct stat st {};
  if (!stat_path(full, true, st)) {
    if (errno == ENOENT) ThrowErrorAbout(err::kNoSuchFolder, full);
    ThrowLastOsErrorAbout(full);
  }
  if (!S_ISDIR(st.st_mode)) ThrowErrorAbout(err::kExpectedFolder, full);
  return new_ref(full, kRefFolder, flags, open_folder_fd(AT_FDCWD, full.c_str()));
}

// The name is checked before resolution. The parent (links followed) must be an existing folder.
// Creation modes: kReplace creates or truncates, kOpenExisting creates or opens as is, and neither
// creates exclusively, failing when the name exists. kWrite is always added, so the descriptor can
// be written.
RefPtr create_file(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags) {
  if (!is_valid_new_name(name)) ThrowError(err::kInvalidName);
  std::string full = resolve_or_throw(base, path, name, encoding, err::kNoSuchFolder);
  struct stat parent {};
  if (!stat_path(parent_path(full), true, parent) || !S_ISDIR(parent.st_mode))
    ThrowError(err::kNoSuchFolder);
  int creation = (flags & open_flags::kReplace) ? O_CREAT | O_TRUNC
                 : (flags & open_flags::kOpenExisting) ? O_CREAT
                                                       : O_CREAT | O_EXCL;
  // Opening an existing name follows a link there: only one that may be
  // followed, and the file is opened by its resolved path.
  if (!(creation & O_EXCL)) {
    full = resolve_links_safely(full);
    // O_NOFOLLOW makes the open fail if the last component of the resolved path is still a link.
    creation |= O_NOFOLLOW;
  }
  int fd = open_with_flags(full, flags | open_flags::kWrite, creation);
  if (fd < 0) ThrowLastOsError();
  return new_ref(full, kRefFile, flags, fd);
}

// With kOpenExisting, an existing folder (links followed) is returned without a handle, and an
// existing non-folder raises kAlreadyExists. With kReplace, rmdir removes only an empty folder.
// Trace: mkdir fails with EEXIST, then rmdir fails with ENOTEMPTY, so EEXIST is raised.
RefPtr create_folder(Base base, ItemPath path, std::string_view name, uint16_t encoding, uint32_t flags) {
  if (!is_valid_new_name(name)) ThrowError(err::kInvalidName);
  std::string full = resolve_or_throw(base, path, name, encoding, err::kNoSuchFolder);
  if (flags & open_flags::kOpenExisting) {
    struct stat st {};
    if (stat_path(full, true, st)) {
      if (!S_ISDIR(st.st_mode)) ThrowError(err::kAlreadyExists);
      return new_ref(full, kRefFolder, flags);
    }
  }
  if (::mkdir(full.c_str(), 0777) != 0) {
    int e = errno;
    if (e == ENOENT) ThrowError(err::kNoSuchFolder);
    if (!(flags & open_flags::kReplace) || ::rmdir(full.c_str()) != 0 || ::mkdir(full.c_str(), 0777) != 0)
      ThrowOsError(e == EEXIST ? EEXIST : errno);
  }
  return new_ref(full, kRefFolder, flags);
}

// [SECTION] Links and full paths

std::string resolved_path(const std::string& path) {
  // realpath with a null buffer allocates the result, which is freed here. On failure the input
  // comes back unchanged.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// realpath follows every link in the chain. The target is then opened with flags 0, so a file
// target is opened read-only.
RefPtr open_link_target(const ItemRef* link, StoredName* name_out, uint32_t* kind_out) {
  const std::string& path = checked_ref(link).path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) {
    if (errno == ENOENT) ThrowErrorAbout(err::kAliasTargetMissing, path);  // "Cannot find alias target."
    ThrowLastOsErrorAbout(path);  // a loop of links, say
  }
  std::string target(real);
  std::free(real);
  return open_by_full_path(target, 0, name_out, kind_out);
}

// Example: with working folder /home/u, "docs/link" resolves "docs" to "/home/u/docs" and returns
// "/home/u/docs/link". "a/.." resolves whole. If the folder cannot be resolved, the path comes
// back stripped but possibly still relative.
std::string absolute_path(std::string_view path) {
  std::string full = strip_trailing_slash(std::string(path));
  if (full.empty()) return full;
  PathParts parts = split_path(full);
  // "." and ".." name a folder by its place: resolve the whole path so the
  // item gets its real name. Otherwise only the folder part is resolved,
  // so a link keeps being the link.
  bool whole = parts.name == "." || parts.name == "..";
  std::string to_resolve = whole ? full : (parts.has_folder ? parts.folder : std::string("."));
  char* real = ::realpath(to_resolve.c_str(), nullptr);
  if (!real) return full;
  std::string resolved(real);
  std::free(real);
  return whole ? resolved : join(resolved, parts.name);
}

RefPtr open_by_full_path(std::string_view path, uint32_t flags, StoredName* name_out, uint32_t* kind_out) {
  // The hook sees the path as given, before it is made absolute.
  file_system_hook(std::string(path));
  std::string full = absolute_path(path);
  struct stat st {};
  if (full.empty()) ThrowError(err::kNoSuchItemFs);
  if (!stat_path(full, false, st)) {
    if (errno == ENOENT || errno == ENOTDIR) ThrowErrorAbout(err::kNoSuchItemFs, full);
    ThrowLastOsErrorAbout(full);
  }
  RefPtr ref;
  if (S_ISDIR(st.st_mode)) {
    ref = new_ref(full, kRefFolder, flags);
  } else if (S_ISLNK(st.st_mode)) {
    ref = new_ref(full, kRefAlias, flags);
  } else {
    // kRetryReadOnly is added, so asking for write access on a file that refuses it yields a
    // read-only descriptor instead of an error.
    int fd = open_with_flags(full, flags | open_flags::kRetryReadOnly, 0);
    if (fd < 0) ThrowLastOsErrorAbout(full);
    ref = new_ref(full, kRefFile, flags, fd);
  }
  if (name_out) *name_out = display_name(ref.get());
  if (kind_out) *kind_out = ref->kind;
  return ref;
}

// [SECTION] Closing and duplicating

void close_ref(ItemRef* ref) {
  // Deferred work is forgotten first. Then the descriptor is closed and the mark zeroed before the
  // memory is freed.
  if (!ref || ref->mark != ItemRef::kValidMark) return;
  if (ref->deferred) forget_deferred(ref);
  if (ref->fd >= 0) ::close(ref->fd);
  ref->mark = 0;
  delete ref;
}

RefPtr duplicate_ref(const ItemRef* ref) {
  const ItemRef& r = checked_ref(ref);
  // With no descriptor, read_file, write_at and replace_contents raise kExpectedFile on this copy.
  return new_ref(r.path, r.kind, r.flags);
}

RefPtr duplicate_folder_handle(const ItemRef* ref) {
  const ItemRef& r = checked_ref(ref);
  // F_DUPFD_CLOEXEC gives a separate descriptor that each reference closes on its own.
  // Non-folders, or folders without a handle, get -1.
  int fd = r.fd >= 0 && r.kind == kRefFolder ? fcntl(r.fd, F_DUPFD_CLOEXEC, 0) : -1;
  return new_ref(r.path, r.kind, r.flags, fd);
}

// Only the leading "/" is checked; new_ref strips trailing slashes.
RefPtr folder_ref(const std::string& path) {
  if (path.empty() || path[0] != '/') ThrowErrorAbout(err::kNoSuchItemFs, path);
  return new_ref(path, kRefFolder, 0);
}

bool is_folder_path(const std::string& path) {
  file_system_hook(path);
  struct stat st {};
  return stat_path(path, true, st) && S_ISDIR(st.st_mode);
}

// A path without "/" and the root itself have no parent. "/a" gives "/". The parent is made
// without a handle.
RefPtr parent_folder(const ItemRef* ref, uint32_t flags) {
  const ItemRef& r = checked_ref(ref);
  if (!split_path(r.path).has_folder || r.path == "/") {
    if (flags & open_flags::kNoParentIsFine) return nullptr;
    ThrowError(err::kNoSuchFolder);
  }
  return new_ref(parent_path(r.path), kRefFolder, 0);
}

// [SECTION] Describing

StoredName display_name(const ItemRef* ref) {
  // A folder that is a volume's mount point takes the volume's name. Otherwise the last component
  // is converted and cut to 255 bytes, so the root outside any volume gets an empty name.
  const ItemRef& r = checked_ref(ref);
  if (r.kind == kRefFolder) {
    if (std::optional<VolumeInfo> volume = volume_at(r.path)) return {volume->name, volume->name_encoding};
  }
  StoredName name = name_from_file_system(last_component(r.path));
  if (name.text.size() > 255) name.text.resize(255);
  return name;
}

// Folders are typed "folder". Files and aliases are typed from their display name.
std::string ref_type_text(const ItemRef* ref) {
  const ItemRef& r = checked_ref(ref);
  if (r.kind == kRefFolder) return "folder";
  return type_for_file_name(display_name(ref).text);
}

// Folders that are not a volume's mount point get 40, volume folders are chosen by drive kind, and
// everything else is chosen by its type text.
uint16_t ref_icon_id(const ItemRef* ref) {
  const ItemRef& r = checked_ref(ref);
  if (r.kind == kRefFolder) {
    std::optional<VolumeInfo> volume = volume_at(r.path);
    if (!volume) return 40;
    switch (volume->drive_kind) {
      case drive_kind::kRemovable: return 65;
      case drive_kind::kNetwork: return 62;
      case drive_kind::kCdRom: return 63;
      case drive_kind::kRamDisk: return 60;
      default: return 61;
    }
  }
  return icon_for_type(ref_type_text(ref));
}

// Fields are cleared first, so an item that cannot be found is described only by kind, name and
// type. A held descriptor is described through fstat, which reflects the open file whatever its
// path now names.
void describe(const ItemRef* ref, ItemDescription* d) {
  const ItemRef& r = checked_ref(ref);
  if (!d) ThrowError(err::kInvalidValue);
  file_system_hook(r.path);
  d->clear_fields();
  struct stat st {};
  bool found;
  if (r.fd >= 0) {
    if (fstat(r.fd, &st) != 0) ThrowLastOsError();
    found = true;
  } else {
    // A link to a file is described by its target's size and dates; a
    // dangling link by its own.
    found = stat_path(r.path, true, st) || (r.kind == kRefAlias && stat_path(r.path, false, st));
  }
  if (found) {
    d->size = static_cast<uint64_t>(st.st_size);
    d->modified = from_unix_time(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
    struct statx sx {};
    // `own` is true only for a dangling link, because a link with a target already holds the
    // target's stat. birth time is then read from the link itself rather than followed. With a
    // descriptor, AT_EMPTY_PATH describes the descriptor.
    bool own = r.kind == kRefAlias && S_ISLNK(st.st_mode);
    if (statx(r.fd >= 0 ? r.fd : AT_FDCWD, r.fd >= 0 ? "" : r.path.c_str(),
              (r.fd >= 0 ? AT_EMPTY_PATH : 0) | (own ? AT_SYMLINK_NOFOLLOW : 0), STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME))
      d->created = from_unix_time(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  }
  if (r.kind == kRefFolder) {
    d->size = 0;
    // The entry count is capped at 0xFFFF: 70000 entries report 65535.
    d->item_count = static_cast<uint16_t>(std::min<uint32_t>(count_entries(r.path), 0xFFFF));
  }
  d->kind = r.kind;
  StoredName name = display_name(ref);
  d->name_encoding = name.encoding;
  if (d->name) d->name->assign(name.text);
  if (d->type_text) d->type_text->assign(ref_type_text(ref));
}

// [SECTION] Reading and writing

ReadResult read_file(const ItemRef* ref, uint64_t offset, uint32_t count, uint32_t read_flags) {
  // An offset at or past the end, or a zero count, returns an empty result without error. The
  // count is clamped to what remains: with size 100, offset 90 and count 50, 10 bytes are read.
  // The loop retries EINTR and stops early at end of file if the file shrank.
  const ItemRef& r = checked_ref(ref);
  if (r.fd < 0 || r.kind != kRefFile) ThrowError(err::kExpectedFile);
  ReadResult result;
  if (read_flags & open_flags::kSecondStream) return result;
  struct stat st {};
  if (fstat(r.fd, &st) != 0) ThrowLastOsError();
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (offset >= size || count == 0) return result;
  if (count > size - offset) count = static_cast<uint32_t>(size - offset);
  ImageBytes buffer(static_cast<uint8_t*>(std::malloc(count)));
  if (!buffer) ThrowError(err::kOutOfMemory);
  uint32_t got = 0;
  while (got < count) {
    ssize_t n = ::pread(r.fd, buffer.get() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastOsError();
    }
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  if (got == 0) return result;
  result.data = std::move(buffer);
  result.count = got;
  return result;
}

// Checks run in this order: data and count first, then the stream, then the reference kind.
void write_at(ItemRef* ref, uint64_t offset, const void* data, size_t count, uint32_t flags) {
  ItemRef& r = checked_ref(ref);
  if (!data || count == 0) ThrowError(err::kInvalidValue);
  if (flags & open_flags::kSecondStream) ThrowError(err::kUnsupported);
  if (r.fd < 0 || r.kind != kRefFile) ThrowError(err::kExpectedFile);
  write_fully(r.fd, offset, data, count);
}

// Truncating first shortens a longer file and extends a shorter one to exactly `count`. fsync runs
// only after the write returns. A zero count is rejected, so this never empties a file.
void replace_contents(ItemRef* ref, const void* data, size_t count) {
  ItemRef& r = checked_ref(ref);
  if (!data || count == 0) ThrowError(err::kInvalidValue);
  if (r.fd < 0 || r.kind != kRefFile) ThrowError(err::kExpectedFile);
  if (ftruncate(r.fd, static_cast<off_t>(count)) != 0) ThrowLastOsError();
  write_fully(r.fd, 0, data, count);
  if (fsync(r.fd) != 0) ThrowLastOsError();
}

void replace_contents(ItemRef* ref, ImageBytes data, size_t count) {
  // `data` is owned by this call and goes out of scope once the copy below has been written.
  replace_contents(ref, data.get(), count);
}

// [SECTION] Renaming and deleting

void rename_item(ItemRef* ref, std::string_view new_name, uint16_t encoding) {
  // The new name stays in the same folder. A held descriptor is closed before the rename and
  // reopened afterwards with the saved access mode, at the new path on success and the old one
  // otherwise. Folders are reopened as path-only descriptors.
  ItemRef& r = checked_ref(ref);
  if (!is_valid_new_name(new_name)) ThrowError(err::kInvalidName);
  size_t slash = r.path.rfind('/');
  if (slash == std::string::npos) ThrowError(err::kNoSuchItemFs);
  std::string target = r.path.substr(0, slash + 1) + name_to_file_system(new_name, encoding);

  bool was_open = r.fd >= 0;
  int access = 0;
  if (was_open) {
    access = fcntl(r.fd, F_GETFL) & O_ACCMODE;
    ::close(r.fd);
    r.fd = -1;
  }
  // Holds the first error, from the rename or link, or else from reopening. The first error wins,
  // and it is raised only after the descriptor has been restored.
  int kept = 0;
  // Never replace an item that already has the new name.
  if (::renameat2(AT_FDCWD, r.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    r.path = target;
  } else if (errno == EINVAL || errno == ENOSYS) {
    // File systems without the no-replace rename: link, then unlink.
    if (::link(r.path.c_str(), target.c_str()) == 0) {
      ::unlink(r.path.c_str());
      r.path = target;
    } else {
      kept = errno;
    }
  } else {
    kept = errno;
  }
  // A folder whose reopen fails is left with fd -1 and no error. Files are reopened without
  // O_CREAT.
  if (was_open && r.kind == kRefFolder) {
    r.fd = open_folder_fd(AT_FDCWD, r.path.c_str());
  } else if (was_open) {
    r.fd = ::open(r.path.c_str(), access | O_CLOEXEC);
    if (r.fd < 0 && kept == 0) kept = errno;
  }
  if (kept) ThrowOsError(kept);
}

// The descriptor is closed and cleared even if unlink then fails. The reference stays valid and
// must still be closed. unlink removes only non-folders.
void delete_file(ItemRef* ref) {
  ItemRef& r = checked_ref(ref);
  if (r.fd >= 0) {
    ::close(r.fd);
    r.fd = -1;
  }
  if (::unlink(r.path.c_str()) != 0) ThrowLastOsError();
}

// Links are followed, the major number fills the high 32 bits and the minor the low 32: major 8,
// minor 1 gives 0x0000000800000001.
uint64_t device_of_path(const std::string& path) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE, &sx) != 0) return 0;
  return (uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
}

// Only the path strings are compared, so one file reached through two different paths or through a
// link counts as two items.
bool same_item(const ItemRef* a, const ItemRef* b) {
  return checked_ref(a).path == checked_ref(b).path;
}

}  // namespace vh
