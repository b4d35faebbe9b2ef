// Listing folders with getdents and one statx per entry.
#include "services/folder_listing.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system.h"
#include "services/file_system_hook.h"
#include "services/file_types.h"
#include "services/names.h"
#include "services/text_tables.h"

namespace vh {
namespace {

// Each entry asks statx for these fields, but a file system may fill fewer, so set_dates checks
// stx_mask before reading a time.
constexpr unsigned kStatxWanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;

TimeValue time_of(const statx_timestamp& t) { return from_unix_time(t.tv_sec, t.tv_nsec); }

void set_dates(ItemDescription& d, const struct statx& sx) {
  // A time the file system cannot give leaves its bit clear in stx_mask, and the date is then 0;
  // birth time is the likeliest to be missing.
  d.modified = (sx.stx_mask & STATX_MTIME) ? time_of(sx.stx_mtime) : 0;
  d.created = (sx.stx_mask & STATX_BTIME) ? time_of(sx.stx_btime) : 0;
}

// The type of a link's target by the target's own name.
TypeText target_type(int dir_fd, const char* link_name) {
  char target[4096];
  ssize_t n = readlinkat(dir_fd, link_name, target, sizeof target);
  // A failed or empty read gives "data" with encoding 0 and code 1 (TypeText's field order is
  // text, encoding, code).
  if (n <= 0) return {"data", 0, 1};
  std::string_view t(target, static_cast<size_t>(n));
  while (t.size() > 1 && t.back() == '/') t.remove_suffix(1);
  size_t slash = t.rfind('/');
  // For example "../lib/x.tar/" becomes "../lib/x.tar", then "x.tar", whose extension gives
  // "archive/tar".
  if (slash != std::string_view::npos) t = t.substr(slash + 1);
  StoredName name = name_from_file_system(t);
  return type_for_name(name.text, name.encoding);
}

void add_entry(FolderListing& out, const ItemDescription& d, std::string_view name, std::string_view type) {
  ListingEntry e;
  e.description = d;
  // The type is cut to 48 bytes so that it fits type_length's 8 bits.
  if (name.size() > 255) name = name.substr(0, 255);
  if (type.size() > kListingTypeCapacity) type = type.substr(0, kListingTypeCapacity);
  // Offsets are taken before each append, so the name and type lie back to back in the string
  // area, and entries stay valid as it grows.
  e.name_offset = static_cast<uint32_t>(out.strings.size());
  e.name_length = static_cast<uint16_t>(name.size());
  out.strings.append(name);
  e.type_offset = static_cast<uint32_t>(out.strings.size());
  e.type_length = static_cast<uint8_t>(type.size());
  out.strings.append(type);
  out.entries.push_back(e);
}

// One entry of a folder read through `dir_fd`, added to the listing unless
// it is hidden or a system entry (or vanished meanwhile).
void add_read_entry(FolderListing& out, int dir_fd, const dirent* entry) {
  const char* raw = entry->d_name;
  if (raw[0] == '.') return;  // hidden, and "." and ".."
  unsigned char dt = entry->d_type;
  // d_type may be DT_UNKNOWN on some file systems; such entries go on to statx, whose mode
  // decides.
  if (dt == DT_CHR || dt == DT_BLK || dt == DT_FIFO || dt == DT_SOCK) return;  // system

  struct statx sx {};
  // NOFOLLOW describes a link itself rather than its target; an entry that statx cannot describe,
  // say one removed since readdir, is left out.
  if (statx(dir_fd, raw, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxWanted, &sx) != 0) return;
  ItemDescription d;
  std::string type;
  if (S_ISREG(sx.stx_mode)) {
    d.kind = item_kind::kFile;
    d.size = sx.stx_size;
    set_dates(d, sx);
  } else if (S_ISDIR(sx.stx_mode)) {
    d.kind = item_kind::kFolder;
    d.item_count = 0xFFFF;
    set_dates(d, sx);
    type = "folder";
  } else if (S_ISLNK(sx.stx_mode)) {
    struct statx target {};
    // This second statx follows the link; any failure counts as dangling.
    if (statx(dir_fd, raw, AT_NO_AUTOMOUNT, kStatxWanted, &target) != 0) {
      d.kind = item_kind::kAlias | item_kind::kAliasMissing;
      set_dates(d, sx);
      type = "alias/unattached";
    } else if (S_ISDIR(target.stx_mode)) {
      d.kind = item_kind::kAlias | item_kind::kAliasFolder;
      d.item_count = 0xFFFF;
      set_dates(d, sx);
      type = "alias/folder";
    } else {
      d.kind = item_kind::kAlias;
      d.size = target.stx_size;
      // A link to a file takes the target's dates; the other link kinds keep the link's own.
      set_dates(d, target);
      TypeText target_kind = target_type(dir_fd, raw);
      type = target_kind.text;
      d.second_encoding = target_kind.encoding;
    }
  } else {
    return;  // devices, pipes, sockets
  }
  std::string_view raw_name(raw);
  // A name of ASCII bytes only is used unconverted and marked Windows-1252; any other name goes
  // through name_from_file_system.
  bool ascii = true;
  for (char c : raw_name)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  StoredName converted;
  if (!ascii) converted = name_from_file_system(raw_name);
  std::string_view name = ascii ? raw_name : std::string_view(converted.text);
  d.name_encoding = ascii ? kEncodingCp1252 : converted.encoding;
  if (d.kind == item_kind::kFile) {
    // The type text's encoding travels as the description's second one.
    TypeText file_type = type_for_name(name, d.name_encoding);
    d.second_encoding = file_type.encoding;
    add_entry(out, d, name, file_type.text);
    // Only plain files get a type code here; links and folders keep -1, so it is looked up from
    // their text later.
    out.entries.back().type_code = file_type.code;
  } else {
    add_entry(out, d, name, type);
  }
  // Taken from the entry's own statx (for a link, the link's), major in the high 32 bits: device
  // 8:1 packs to 0x0000000800000001.
  out.entries.back().device = (uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
}

}  // namespace

FolderReader::FolderReader(const ItemRef* folder) {
  const ItemRef& f = checked_ref(folder);
  if (f.path.empty()) ThrowError(err::kUnknown);
  path_ = f.path;
  // The hook runs before open, so a test's blocking hook stalls this constructor as a hung mount
  // would stall open.
  file_system_hook(path_);
  // A folder reference with a descriptor is listed through it (its full
  // path may be longer than the system's limit).
  dir_fd_ = f.fd >= 0 ? ::openat(f.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                      : ::open(f.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd_ < 0) ThrowLastOsErrorAbout(f.path);
  // On success the DIR owns dir_fd_ and closedir closes it; on failure it is closed here, after
  // errno is saved, since close may change it.
  dir_ = fdopendir(dir_fd_);
  if (!dir_) {
    int e = errno;
    ::close(dir_fd_);
    ThrowOsErrorAbout(e, f.path);
  }
}

FolderReader::~FolderReader() { close(); }

void FolderReader::close() {
  if (dir_) closedir(dir_);
  dir_ = nullptr;
}

bool FolderReader::read(FolderListing& out, size_t count) {
  if (!dir_) return false;
  for (size_t read = 0; read < count; ++read) {
    // readdir returns null both at the end and on error; only errno, cleared here, tells them
    // apart.
    errno = 0;
    dirent* entry = readdir(dir_);
    if (!entry) {
      // A folder that fails part-way through is not a shorter folder.
      if (errno != 0) {
        int e = errno;
        // The folder is let go before raising, so a later read returns false at once.
        close();
        ThrowOsErrorAbout(e, path_);
      }
      close();
      return false;
    }
    // dir_fd_ still names the open folder, so statx and readlinkat resolve each entry relative to
    // it, whatever the path's length.
    add_read_entry(out, dir_fd_, entry);
  }
  return true;
}

void sort_listing(FolderListing& listing) {
  // Indices are sorted and the entries copied once in their order; the string area is untouched,
  // since each entry keeps its offsets.
  std::vector<uint32_t> order(listing.entries.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return folded_less(listing.name(listing.entries[a]), listing.name(listing.entries[b]));
  });
  std::vector<ListingEntry> entries;
  entries.reserve(order.size());
  for (uint32_t i : order) entries.push_back(listing.entries[i]);
  listing.entries = std::move(entries);
}

FolderListing list_folder(const ItemRef* folder, bool sorted) {
  FolderListing out;
  out.entries.reserve(64);
  out.strings.reserve(2048);
  FolderReader reader(folder);
  // With no limit on the count, one call reads the whole folder and the next returns false.
  while (reader.read(out, SIZE_MAX)) {
  }
  if (sorted) sort_listing(out);
  return out;
}

uint32_t count_entries(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  // Unlike FolderReader, a folder that cannot be opened counts 0 rather than raising.
  if (!dir) return 0;
  uint32_t count = 0;
  while (dirent* entry = readdir(dir)) {
    const char* n = entry->d_name;
    // Only "." and ".." are skipped: ".hidden" and "..x" are counted.
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace vh
