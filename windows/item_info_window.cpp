// The Get Info window: its texts read from the catalog, and its views.
#include "windows/item_info_window.h"

#include <algorithm>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "services/file_types.h"
#include "services/number_text.h"

namespace vh {

namespace {

using namespace item_info_window;

// "05 Mar 2003, 02:07:09 PM" in local time, as the lists show dates.
constexpr uint32_t kDateFlags = date_flags::kShortDate | date_flags::kTime | date_flags::kSeconds | date_flags::kToLocal;

// The texts stop short of the window's right edge.
constexpr int32_t kRightEdge = kWidth - 10;

std::string size_text(uint64_t size) {
  return compact_size_text(size) + " (" + number_text(size, number_flags::kGroup) + ")";
}

}  // namespace

std::optional<ItemInfo> describe_item(const Catalog* catalog, uint32_t item) {
  Str255 name, comment;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  d.comment = &comment;
  uint32_t descendants = 0;
  if (!catalog_item(catalog, item, &d, &descendants)) return std::nullopt;
  ItemInfo info;
  info.title = (d.kind & item_kind::kFolder)  ? "Folder Info"
               : (d.kind & item_kind::kAlias) ? "Alias Info"
                                               : "File Info";
  info.name = {name.str(), d.name_encoding};
  info.type = {type.str(), d.second_encoding};
  info.icon = icon_for_type(info.type.text);
  info.size = size_text(d.size);
  info.items = opens_like_folder(d.kind)
                   ? number_text(descendants, number_flags::kGroup)
                   : "n/a";
  info.created = date_text(d.created, kDateFlags);
  info.modified = date_text(d.modified, kDateFlags);
  info.comment = comment.str();
  // Up to the root; a damaged chain stops after the deepest path there can be.
  ItemDescription up;
  Str255 up_name;
  up.name = &up_name;
  uint32_t at = item;
  for (size_t level = 0; level < kMaxItemDepth; ++level) {
    uint32_t parent = 0;
    if (!catalog_parent(catalog, at, parent, &up)) break;
    info.location.push_back({up_name.str(), up.name_encoding});
    at = parent;
  }
  return info;
}

Window* open_item_info_window(WindowLayer& layer, const ItemInfo& info, uint32_t close_command) {
  const Rect content{0, 0, kWidth, kHeight};
  // Centred a third of the way down, cascaded when several are open.
  const uint32_t style = (5u << 27) | window_style::kCloseBox | window_style::kCascade;
  Window* w = layer.create_window(content, style, info.title);
  w->close_command = close_command;
  auto root = make_container(content, creation::kVisible);
  root->default_command = close_command;
  root->cancel_command = close_command;
  root->key_options = kReturnTriggersDefault;

  auto icon = make_small_icon({10, 10, 42, 42}, creation::kVisible, info.icon);
  root->adopt(std::move(icon));
  auto name = make_label({50, 20, kRightEdge, 36}, creation::kVisible, "");
  name->set_name(info.name.text, info.name.encoding);
  root->adopt(std::move(name));

  struct Row {
    const char* label;
    int32_t top;
    const std::string& value;
  };
  const Row rows[] = {
      {"Size:", 70, info.size}, {"Items:", 90, info.items},
      {"Created:", 110, info.created}, {"Modified:", 130, info.modified},
  };
  // The type as itself: one made from an extension in another script is
  // UTF-8 with encoding 1.
  root->adopt(make_label({10, 50, 80, 66}, creation::kVisible, "Type:", true));
  auto type = make_label({90, 50, kRightEdge, 66}, creation::kVisible, "");
  type->set_name(info.type.text, info.type.encoding);
  root->adopt(std::move(type));
  for (const Row& r : rows) {
    root->adopt(make_label({10, r.top, 80, r.top + 16}, creation::kVisible, r.label, true));
    root->adopt(make_label({90, r.top, kRightEdge, r.top + 16}, creation::kVisible, r.value));
  }

  root->adopt(make_label({10, 152, 80, 168}, creation::kVisible, "Location:", true));
  // The popup only shows the folders; choosing one does nothing.
  auto location = make_popup_button({90, 150, 330, 170}, creation::kVisible, 0);
  for (const StoredText& folder : info.location) location->add_item(folder.text, 0, 0, 0, folder.encoding);
  if (!info.location.empty()) location->check_item(0);
  else location->flags &= static_cast<uint16_t>(~view_flag::kEnabled);
  root->adopt(std::move(location));

  root->adopt(make_label({10, 180, 100, 196}, creation::kVisible, "Comments:", true));
  auto comments = make_text_box({10, 200, 330, 280}, creation::kVisible, 0, text_option::kReadOnly,
                                0);
  comments->set_text(info.comment);
  comments->select(0, 0);
  root->adopt(std::move(comments));

  w->set_root(std::move(root));
  w->show(true);
  layer.activate(w);
  return w;
}

}  // namespace vh
