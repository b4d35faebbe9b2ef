// The real item behind a catalogued one: its path (the catalogued root's
// name, then the names down to the item) resolved against the mounted
// volumes by volume name, and handed to the desktop: the file manager shows
// the folder holding it ("Show Real File"), or the item opens with its
// application ("Open Real File").
//
// The volume is the first in mount-table order whose name equals the path's
// first name byte for byte (letter case included) in the same name
// encoding; there is no other way to know the disk again. Whether the item
// still exists there is not asked: the desktop says so itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/message_text.h"
#include "services/volumes.h"

namespace vh {

// The names of an item path block: the 16-bit count, then per name a 16-bit
// encoding and a length-prefixed name, root first.
struct ItemPathName {
  std::string text;
  uint16_t encoding = 0;
};
// Empty when the block is short, damaged or holds no name.
std::vector<ItemPathName> item_path_names(const std::vector<uint8_t>& block);

struct RealItem {
  enum class Status {
    kFound,
    kNoPath,         // no item path (an empty or damaged block)
    kNoVolume,       // no mounted volume has the root's name
    kUnsafeName,     // a name that cannot stand in a path ("..", a "/"): never followed
  };
  Status status = Status::kNoPath;
  std::string path;         // the item's path on the mounted volume
  std::string folder;       // the folder holding it (the mount point for the volume itself)
  ItemPathName volume;      // the root's name, as the catalog has it
};

// Resolves an item path against a volume list (as list_volumes gives it).
RealItem resolve_real_item(const std::vector<uint8_t>& item_path, const std::vector<VolumeInfo>& volumes);

// "Cannot find a volume/disk named “NAME”." with at most the first 64
// characters of the name, quoted as itself (message_text.h).
MessageText missing_volume_text(const ItemPathName& volume);

// A file: address for a path (bytes outside the unreserved set escaped).
std::string file_uri(const std::string& path);

enum class RealItemAction { kReveal, kOpen };

// Hands a resolved item to the desktop through the launcher: reveal shows
// the item in its folder, open opens it.
// False when the desktop has nothing to take it (no xdg-open on PATH).
bool hand_to_desktop(const RealItem& item, RealItemAction action);

}  // namespace vh
