// The Rename Item dialog, built in code.
#include "windows/rename_dialog.h"

#include "windows/command_numbers.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/text_box.h"
#include "services/encoding.h"

namespace vh {

using namespace rename_dialog;

RenameDialog open_rename_dialog(WindowLayer& layer, const CatalogRow& row) {
  const Rect content{0, 0, kWidth, kHeight};
  // Centred (placement 2), resizable in width only.
  const uint32_t style = (2u << 27) | window_style::kCloseBox | window_style::kResizeGrip |
                         window_style::kNoMinimiseBox;
  RenameDialog d;
  d.catalog = row.number;
  d.encoding = row.name_encoding;
  d.window = layer.create_window(content, style, "Rename Item");
  d.window->close_command = command::kRenameCancel;
  d.window->set_size_limits(kMinWidth, kHeight, kMaxWidth, kHeight);
  auto root = make_container(content, creation::kVisible);
  root->default_command = command::kRenameConfirm;
  root->cancel_command = command::kRenameCancel;
  root->key_options = kReturnTriggersDefault | kTabMovesFocus;
  root->adopt(make_label({10, 10, 130, 26}, creation::kVisible, "Rename Item:", true));
  root->adopt(make_small_icon({20, 30, 52, 62}, creation::kVisible, row.icon));
  auto name = make_label({60, 30, 510, 46}, creation::kVisible, "");
  name->set_name(row.name, row.name_encoding);
  root->adopt(std::move(name));
  // A raw-bytes name is edited as the Windows-1252 text nearest to it.
  d.shown = row.name_encoding == kEncodingRaw ? utf8_to_cp1252_replacing(row.name, '?') : row.name;
  auto text = make_text_box({55, 50, 350, 76}, creation::kVisible, 0, 0);
  text->set_text(d.shown);
  text->select(0, d.shown.size());
  d.text = text.get();
  View* box = root->adopt(std::move(text));
  root->adopt(make_push_button({240, 85, 326, 111}, creation::kVisible | creation::kEmphasis,
                               command::kRenameConfirm, "Rename"));
  root->adopt(make_push_button({140, 88, 220, 108}, creation::kVisible, command::kRenameCancel, "Cancel"));
  Container* r = root.get();
  d.window->set_root(std::move(root));
  r->set_focused_child(box);
  d.window->show(true);
  layer.activate(d.window);
  return d;
}

StoredName rename_dialog_name(const RenameDialog& dialog, const CatalogRow& row) {
  std::string text = dialog.text->text().substr(0, kMaxName);
  if (text == dialog.shown) return {row.name, row.name_encoding};
  return {text, kEncodingCp1252};
}

}  // namespace vh
