// The Rename Item dialog, built in code.
#include "windows/rename_dialog.h"

#include "windows/command_numbers.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/text_box.h"
#include "framework/controls/typed_text.h"
#include "services/encoding.h"

namespace vh {

using namespace rename_dialog;

// Builds the Rename Item dialog for one catalog row, then turns what the user typed into the name
// to store. open_rename_dialog returns a RenameDialog holding the row's catalog number and
// encoding, pointers to the window and text box, and a record of the box's first text and
// encoding. rename_dialog_name compares the box's current text with that record to decide between
// the row's original bytes and the edited text. The record must therefore be taken after set_text
// and before the user can type.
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
  // Passing kHeight as both the minimum and the maximum height is what keeps the height fixed
  // while the width can range from kMinWidth to kMaxWidth.
  d.window->set_size_limits(kMinWidth, kHeight, kMaxWidth, kHeight);
  auto root = make_container(content, creation::kVisible);
  root->default_command = command::kRenameConfirm;
  root->cancel_command = command::kRenameCancel;
  // With these options, Return fires default_command (kRenameConfirm), and Tab moves between the
  // text box and the buttons.
  root->key_options = kReturnTriggersDefault | kTabMovesFocus;
  root->adopt(make_label({10, 10, 130, 26}, creation::kVisible, "Rename Item:", true));
  root->adopt(make_small_icon({20, 30, 52, 62}, creation::kVisible, row.icon));
  auto name = make_label({60, 30, 510, 46}, creation::kVisible, "");
  // A read-only label that shows the current name beside the row's icon. The editable copy goes
  // into the text box below.
  name->set_name(row.name, row.name_encoding);
  root->adopt(std::move(name));
  // The name is edited as it is, in its own encoding.
  auto text = make_text_box({55, 50, 350, 76}, creation::kVisible, 0, 0);
  text->set_text(row.name, row.name_encoding);
  // The record is taken from the box, not from the row, because the box may hold something other
  // than the row's bytes. rename_dialog_name compares against exactly this text.
  d.shown = text->text();
  d.shown_encoding = text->encoding();
  // Selecting the whole name means that typing replaces it outright.
  text->select(0, d.shown.size());
  // The raw pointer must be read before the unique_ptr is moved into root on the next line.
  d.text = text.get();
  View* box = root->adopt(std::move(text));
  root->adopt(make_push_button({240, 85, 326, 111}, creation::kVisible | creation::kEmphasis,
                               command::kRenameConfirm, "Rename"));
  root->adopt(make_push_button({140, 88, 220, 108}, creation::kVisible, command::kRenameCancel, "Cancel"));
  // Keeps a pointer to the container, since root is moved into the window before focus is set on
  // the text box.
  Container* r = root.get();
  d.window->set_root(std::move(root));
  r->set_focused_child(box);
  d.window->show(true);
  layer.activate(d.window);
  return d;
}

StoredName rename_dialog_name(const RenameDialog& dialog, const CatalogRow& row) {
  const std::string& full = dialog.text->text();
  uint16_t encoding = dialog.text->encoding();
  // If nothing changed, the row's own bytes and encoding come back untouched, even when the box
  // showed them differently. For example, a name with malformed bytes that is left alone is stored
  // exactly as before.
  if (full == dialog.shown && encoding == dialog.shown_encoding) return {row.name, row.name_encoding};
  // At most 255 bytes, cut between characters.
  return {full.substr(0, prefix_within(full, encoding, kMaxName)), encoding};
}

}  // namespace vh
