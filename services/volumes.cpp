// The volume list, volume references and ejecting.
#include "services/volumes.h"


#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/cdrom.h>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system_hook.h"
#include "services/names.h"
#include "services/process.h"

namespace vh {
namespace {

// Never destroyed: a volume read abandoned in a background thread may still
// be using it while the process ends.
LinuxVolumeSource& g_linux_source = *new LinuxVolumeSource;
// Read by the threads that list volumes in the background.
std::atomic<VolumeSource*> g_source{nullptr};

// Mount points get a slot the first time they are listed in this run. The
// volume list is read on other threads too (a disk that does not answer
// must not hold up the windows): the slots are taken under a lock.
std::mutex& slots_mutex() {
  // The lock and the map are allocated and never freed, so threads still listing volumes during
  // exit never meet destroyed objects.
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::string, uint32_t>& slots() {
  static auto* s = new std::map<std::string, uint32_t>;
  return *s;
}

// Slots are numbered in first-listing order, from kVolumeReferenceBase + 1 upward, e.g. "/" gets
// base + 1 and the next new mount point base + 2; a mount point keeps its number for the whole
// run, even after it is unmounted.
uint32_t reference_for(const std::string& mount_point) {
  std::lock_guard<std::mutex> lock(slots_mutex());
  auto& s = slots();
  auto it = s.find(mount_point);
  if (it != s.end()) return it->second;
  // Once 255 mount points hold slots, new ones get 0 and nothing is recorded.
  if (s.size() >= 255) return 0;
  uint32_t reference = kVolumeReferenceBase + static_cast<uint32_t>(s.size()) + 1;
  s[mount_point] = reference;
  return reference;
}

// Undoes the octal escapes of mountinfo (\040 for a space, ...).
std::string unescape_octal(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a first digit of 0–3 is taken, so the value fits a byte; "\040" gives 0*64 + 4*8 + 0 =
    // 32.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Undoes udev's \xHH escapes in /dev/disk/by-label names.
std::string unescape_hex(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      // Two hex digits follow "\x", and i += 3 plus the loop step skips all four characters;
      // "My\x20Disk" becomes "My Disk".
      out += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// File systems of these types are never listed, except when mounted at "/".
const std::set<std::string> kPseudo = {
    "proc",   "sysfs",    "tmpfs",    "devtmpfs",   "devpts",    "cgroup",   "cgroup2",
    "overlay", "squashfs", "autofs",   "mqueue",     "debugfs",   "tracefs",  "securityfs",
    "pstore", "bpf",      "fusectl",  "configfs",   "hugetlbfs", "binfmt_misc", "efivarfs",
    "ramfs",  "nsfs",     "rpc_pipefs"};
// Network types are kept even though their device is not under /dev/.
const std::set<std::string> kNetwork = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// When the path cannot be resolved, it comes back unchanged.
std::string real_path(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// Only the first line is read, which is all a sysfs attribute such as "removable" holds.
std::string read_small_file(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// Whether the block device (or the disk it is a partition of) is removable.
bool sysfs_removable(const std::string& device) {
  // The device link is resolved to its node name (e.g. "sdb1"); a partition's sysfs folder sits
  // inside its disk's folder, so "/../removable" reads the whole disk's flag.
  std::string name = real_path(device);
  name = name.substr(name.rfind('/') + 1);
  std::string node = real_path("/sys/class/block/" + name);
  if (read_small_file(node + "/removable") == "1") return true;
  return read_small_file(node + "/../removable") == "1";
}

// Keys are resolved device paths, matching the real_path(v.device) lookup in mounted().
std::map<std::string, std::string> labels_by_device() {
  std::map<std::string, std::string> labels;
  DIR* dir = opendir("/dev/disk/by-label");
  if (!dir) return labels;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    labels[real_path(std::string("/dev/disk/by-label/") + e->d_name)] = unescape_hex(e->d_name);
  }
  closedir(dir);
  return labels;
}

std::string host_name() {
  char buffer[256] = {};
  // The zeroed buffer and the size - 1 limit leave a terminator even when the name is cut.
  if (gethostname(buffer, sizeof buffer - 1) != 0 || !buffer[0]) return "Computer";
  return buffer;
}

// With no source set, or after set_volume_source(nullptr), the Linux source is used.
VolumeSource& source() {
  VolumeSource* s = g_source;
  return s ? *s : g_linux_source;
}

}  // namespace

void set_volume_source(VolumeSource* s) { g_source = s; }

std::vector<MountedVolume> parse_mountinfo(const std::string& text) {
  std::vector<MountedVolume> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string field;
    while (fields >> field) f.push_back(field);
    // The "-" separator is searched from field 6 on, because the optional fields before it vary in
    // number; the type and device are the two fields after it.
    size_t dash = 0;
    for (size_t i = 6; i < f.size(); ++i)
      if (f[i] == "-") {
        dash = i;
        break;
      }
    // A line that is too short, has no separator or lacks the fields after it is skipped.
    if (f.size() < 7 || dash == 0 || dash + 2 >= f.size()) continue;
    std::string root = unescape_octal(f[3]);
    MountedVolume v;
    v.mount_point = unescape_octal(f[4]);
    v.fs_type = f[dash + 1];
    v.device = unescape_octal(f[dash + 2]);
    // "/" is always kept, whatever its type or device.
    bool is_root = v.mount_point == "/";
    bool network = kNetwork.count(v.fs_type) > 0;
    if (!is_root) {
      if (kPseudo.count(v.fs_type)) continue;
      if (!starts_with(v.device, "/dev/") && !network) continue;
      if (root != "/") continue;  // a bind mount of a folder
    }
    // Kinds are chosen in order: an optical device or type first, then network, then a mount under
    // /media or /run/media, else fixed.
    if (starts_with(v.device, "/dev/sr") || v.fs_type == "iso9660" || v.fs_type == "udf")
      v.drive_kind = drive_kind::kCdRom;
    else if (network)
      v.drive_kind = drive_kind::kNetwork;
    else if (starts_with(v.mount_point, "/media/") || starts_with(v.mount_point, "/run/media/"))
      v.drive_kind = drive_kind::kRemovable;
    else
      v.drive_kind = drive_kind::kFixed;
    // A later mount on the same point hides the earlier one.
    bool replaced = false;
    // A replacement keeps the earlier entry's place in the list.
    for (MountedVolume& earlier : out)
      if (earlier.mount_point == v.mount_point) earlier = v, replaced = true;
    if (!replaced) out.push_back(v);
  }
  return out;
}

std::vector<MountedVolume> LinuxVolumeSource::mounted(bool capacities) {
  std::ifstream in(kMountTable);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<MountedVolume> volumes = parse_mountinfo(text.str());
  std::map<std::string, std::string> labels = labels_by_device();
  for (MountedVolume& v : volumes) {
    if (starts_with(v.device, "/dev/")) {
      auto it = labels.find(real_path(v.device));
      if (it != labels.end()) v.label = it->second;
      // sysfs can only turn a fixed volume into a removable one, never the reverse.
      if (v.drive_kind == drive_kind::kFixed && sysfs_removable(v.device)) v.drive_kind = drive_kind::kRemovable;
    }
    if (capacities) fill_capacity(v);
  }
  return volumes;
}

// When statvfs fails, capacity and used are left as they were; used counts all non-free blocks,
// e.g. 1000 blocks, 400 free and 4096-byte fragments give a capacity of 4096000 and 2457600 used.
void LinuxVolumeSource::fill_capacity(MountedVolume& v) {
  struct statvfs s {};
  if (statvfs(v.mount_point.c_str(), &s) != 0) return;
  v.capacity = static_cast<uint64_t>(s.f_blocks) * s.f_frsize;
  v.used = static_cast<uint64_t>(s.f_blocks - s.f_bfree) * s.f_frsize;
}

// Fixed and network volumes are ignored; udisksctl is taken only from its fixed path, otherwise
// the mount point is unmounted directly, and only then is a CD's tray opened or, with udisks, a
// removable drive powered off.
void LinuxVolumeSource::eject(const MountedVolume& v) {
  if (v.drive_kind != drive_kind::kCdRom && v.drive_kind != drive_kind::kRemovable) return;
  bool udisks = access("/usr/bin/udisksctl", X_OK) == 0;
  if (udisks) {
    if (run_and_wait({"/usr/bin/udisksctl", "unmount", "--no-user-interaction", "-b", v.device}) != 0)
      ThrowError(err::kFileBusy);
  } else if (umount2(v.mount_point.c_str(), 0) != 0) {
    ThrowLastOsError();
  }
  if (v.drive_kind == drive_kind::kCdRom) {
    int fd = ::open(v.device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowLastOsError();
    int r = ioctl(fd, CDROMEJECT, 0);
    // errno is saved before close(), which may change it.
    int e = errno;
    ::close(fd);
    if (r != 0) ThrowOsError(e);
  } else if (udisks) {
    if (run_and_wait({"/usr/bin/udisksctl", "power-off", "--no-user-interaction", "-b", v.device}) != 0)
      ThrowError(err::kHardware);
  }
}

// The test source records the ejection and drops the first volume with that mount point.
void FakeVolumeSource::eject(const MountedVolume& volume) {
  if (volume.drive_kind != drive_kind::kCdRom && volume.drive_kind != drive_kind::kRemovable) return;
  ejected.push_back(volume.mount_point);
  for (size_t i = 0; i < volumes.size(); ++i)
    if (volumes[i].mount_point == volume.mount_point) {
      volumes.erase(volumes.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

namespace {

enum class Sizes { kNone, kAll, kRemovable };

// Names and references of the mounted volumes; capacities only when asked.
std::vector<VolumeInfo> volumes(Sizes sizes) {
  std::vector<VolumeInfo> out;
  VolumeSource& from = source();
  // The test hook sees the mount table read, and each size asked.
  file_system_hook(kMountTable);
  // Capacities are filled here, per volume, so only the volumes asked for wait on their file
  // system.
  for (MountedVolume& m : from.mounted(false)) {
    bool removable = m.drive_kind == drive_kind::kCdRom || m.drive_kind == drive_kind::kRemovable;
    if (sizes == Sizes::kAll || (sizes == Sizes::kRemovable && removable)) {
      // Asking a file system for its size waits for it.
      file_system_hook(m.mount_point);
      from.fill_capacity(m);
    }
    VolumeInfo v;
    v.capacity = m.capacity;
    v.used = m.used;
    v.drive_kind = m.drive_kind;
    v.mount_point = m.mount_point;
    v.device = m.device;
    std::string raw = m.label;
    // A volume without a label is named by the host for "/", else by the last part of its mount
    // point, e.g. "/media/u/USB" gives "USB".
    if (raw.empty()) raw = m.mount_point == "/" ? host_name() : m.mount_point.substr(m.mount_point.rfind('/') + 1);
    StoredName name = name_from_file_system(raw);
    // The name is cut to 255 bytes, the most a one-byte length prefix can count.
    if (name.text.size() > 255) name.text.resize(255);
    v.name = name.text;
    v.name_encoding = name.encoding;
    // Listing is what hands out references, so every listed mount point gets a slot here.
    v.reference = reference_for(m.mount_point);
    out.push_back(v);
  }
  return out;
}

}  // namespace

std::vector<VolumeInfo> list_volumes() { return volumes(Sizes::kAll); }

std::vector<VolumeInfo> list_volumes_removable_sized() { return volumes(Sizes::kRemovable); }

std::vector<VolumeInfo> list_volumes_unsized() { return volumes(Sizes::kNone); }

// Only references already handed out by a listing are found, and the mount point comes back even
// if it is no longer mounted.
std::optional<std::string> volume_mount_point(uint32_t reference) {
  std::lock_guard<std::mutex> lock(slots_mutex());
  for (const auto& [mount_point, slot] : slots())
    if (slot == reference) return mount_point;
  return std::nullopt;
}

std::optional<VolumeInfo> volume_at(const std::string& path) {
  // Naming or placing an item needs no capacities: statvfs is not asked.
  for (VolumeInfo& v : volumes(Sizes::kNone))
    if (v.mount_point == path) return v;
  return std::nullopt;
}

// The longest mount point that equals the path, is "/", or is followed in the path by '/' wins;
// for "/media/u/USB/a" the volume at "/media/u/USB" beats "/", while "/media/u/USBX" matches only
// "/".
std::optional<VolumeInfo> volume_holding(const std::string& path) {
  std::optional<VolumeInfo> best;
  for (VolumeInfo& v : volumes(Sizes::kNone)) {
    const std::string& m = v.mount_point;
    bool under = path == m || m == "/" || (starts_with(path, m.c_str()) && path.size() > m.size() && path[m.size()] == '/');
    if (under && (!best || m.size() > best->mount_point.size())) best = v;
  }
  return best;
}

// An unknown reference, or a mount point no longer in the table, ejects nothing.
void eject_volume(uint32_t reference) {
  std::optional<std::string> mount_point = volume_mount_point(reference);
  if (!mount_point) return;
  for (const MountedVolume& m : source().mounted(false))
    if (m.mount_point == *mount_point) source().eject(m);
}

void eject_volume_of_path(const std::string& path) {
  std::optional<VolumeInfo> v = volume_holding(path);
  if (v) eject_volume(v->reference);
}

namespace {
std::vector<std::thread> g_ejects;
}  // namespace

// A source that does not eject in the background ejects now; otherwise a thread ejects a copy of
// the volume, and its errors are dropped in both cases.
void eject_volume_of_path_later(const std::string& path) {
  std::optional<VolumeInfo> v = volume_holding(path);
  if (!v) return;
  for (const MountedVolume& m : source().mounted(false)) {
    if (m.mount_point != v->mount_point) continue;
    if (!source().ejects_in_background()) {
      try {
        source().eject(m);
      } catch (const SError&) {
      }
      return;
    }
    VolumeSource* from = &source();
    g_ejects.emplace_back([from, m] {
      try {
        from->eject(m);
      } catch (const SError&) {
      }
    });
    return;
  }
}

// Threads are joined in start order and the list is emptied; a still-joinable std::thread
// destroyed along with g_ejects would call std::terminate, so this has to run before exit.
void wait_for_background_ejects() {
  for (std::thread& t : g_ejects)
    if (t.joinable()) t.join();
  g_ejects.clear();
}

}  // namespace vh
