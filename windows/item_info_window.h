// The Get Info window: everything a catalog records about one item (icon,
// name, type, size, contained items, dates, the folders holding it and its
// comments), from the catalog alone. Each "Get Info" opens a new window;
// it holds copies of the texts and nothing ties it to its catalog, so it
// stays after the catalog's browser closes or the catalog goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalog.h"
#include "framework/windows/window.h"

namespace vh {

namespace item_info_window {
inline constexpr int32_t kWidth = 340, kHeight = 290;
}  // namespace item_info_window

struct StoredText {
  std::string text;
  uint16_t encoding = 0;
};

// The window's texts.
struct ItemInfo {
  std::string title;  // "Folder Info", "Alias Info" or "File Info"
  uint16_t icon = 0;
  StoredText name;
  StoredText type;
  std::string size;      // 1.1M (1,234,567)
  std::string items;     // the descendant count, or "n/a" for what is not a folder
  std::string created;   // long date and time, "-" for none
  std::string modified;
  // The containing folders: the parent first, the root last; empty for
  // the root itself.
  std::vector<StoredText> location;
  std::string comment;
};

// Reads the item; nothing when the catalog has no such item.
std::optional<ItemInfo> describe_item(const Catalog* catalog, uint32_t item);

// Opens a new window showing the texts, in front. Its close box, Return
// and Escape send `close_command`.
Window* open_item_info_window(WindowLayer& layer, const ItemInfo& info, uint32_t close_command);

}  // namespace vh
