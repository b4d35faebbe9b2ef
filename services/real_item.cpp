// Resolving a catalogued item against the mounted volumes, and handing it
// to the desktop.
#include "services/real_item.h"

#include <thread>

#include "services/big_endian.h"
#include "services/encoding.h"
#include "services/launcher.h"
#include "services/names.h"
#include "services/process.h"

namespace vh {

namespace {

constexpr size_t kShownNameLength = 64;

// The desktop's file manager, where it offers the freedesktop interface.
constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr const char* kShowItems = "org.freedesktop.FileManager1.ShowItems";

}  // namespace

std::vector<ItemPathName> item_path_names(const std::vector<uint8_t>& block) {
  std::vector<ItemPathName> names;
  if (block.size() < 2) return {};
  uint16_t count = read_be16(block.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + 3 > block.size()) return {};
    uint16_t encoding = read_be16(block.data() + at);
    size_t length = block[at + 2];
    at += 3;
    if (at + length > block.size()) return {};
    names.push_back({std::string(reinterpret_cast<const char*>(block.data() + at), length), encoding});
    at += length;
  }
  return names;
}

RealItem resolve_real_item(const std::vector<uint8_t>& item_path, const std::vector<VolumeInfo>& volumes) {
  RealItem out;
  std::vector<ItemPathName> names = item_path_names(item_path);
  if (names.empty()) return out;
  out.volume = names.front();
  const VolumeInfo* volume = nullptr;
  for (const VolumeInfo& v : volumes)
    if (v.name == out.volume.text && v.name_encoding == out.volume.encoding) {
      volume = &v;
      break;
    }
  if (!volume) {
    out.status = RealItem::Status::kNoVolume;
    return out;
  }
  // A damaged catalog must never lead outside the volume: a name that is
  // not one path component ("..", "a/b") stops the walk.
  std::string path = volume->mount_point;
  std::string folder = path;
  for (size_t i = 1; i < names.size(); ++i) {
    std::string component = name_to_file_system(names[i].text, names[i].encoding);
    if (!is_path_component(component)) {
      out.status = RealItem::Status::kUnsafeName;
      return out;
    }
    folder = path;
    if (path.empty() || path.back() != '/') path += '/';
    path += component;
  }
  out.status = RealItem::Status::kFound;
  out.path = path;
  out.folder = folder;
  return out;
}

MessageText missing_volume_text(const ItemPathName& volume) {
  return MessageBuilder()
      .words("Cannot find a volume/disk named \x93")
      .name_characters(volume.text, volume.encoding, kShownNameLength)
      .words("\x94.")
      .done();
}

std::string file_uri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool hand_to_desktop(const RealItem& item, RealItemAction action) {
  if (item.status != RealItem::Status::kFound) return false;
  if (action == RealItemAction::kOpen) return launcher().open(item.path);
  // The volume itself: its own folder opens.
  if (item.path == item.folder || !dynamic_cast<XdgLauncher*>(&launcher())) return launcher().open(item.folder);
  // Without xdg-open there is nothing to fall back on below.
  if (!launcher().available()) return false;
  // The file manager shows the item selected in its folder when the desktop
  // offers the freedesktop interface; otherwise the folder opens. The bus
  // may take a while to answer: the windows never wait for it.
  std::string uri = file_uri(item.path), folder = item.folder;
  std::thread([uri, folder] {
    int status = run_and_wait({"gdbus", "call", "--session", "--timeout", "5", "--dest", kFileManagerName,
                               "--object-path", kFileManagerPath, "--method", kShowItems, "['" + uri + "']", ""});
    if (status != 0) spawn_detached({"xdg-open", folder});
  }).detach();
  return true;
}

}  // namespace vh
