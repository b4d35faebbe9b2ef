// The Rename Item dialog: a new name for a catalog. "Rename" (or Enter)
// sends 1008, "Cancel", Escape and the close box send 1009; the
// application reads the text and renames the catalog file, then the row.
#pragma once

#include <cstdint>
#include <string>

#include "engine/catalog_rows.h"
#include "framework/windows/window.h"

namespace vh {

class TextBox;

namespace rename_dialog {
inline constexpr int32_t kWidth = 360, kHeight = 120;
inline constexpr int32_t kMinWidth = 330, kMaxWidth = 1000;
inline constexpr size_t kMaxName = 255;
}  // namespace rename_dialog

struct RenameDialog {
  Window* window = nullptr;
  TextBox* text = nullptr;
  uint16_t catalog = 0;  // the row's catalog number
  std::string shown;     // what the text box held at first
  uint16_t shown_encoding = 0;  // and its encoding
  uint16_t encoding = 0; // the row's name encoding then
};

// Opens and shows the dialog for a row, the whole name selected in the
// text box, which has the keyboard focus.
RenameDialog open_rename_dialog(WindowLayer& layer, const CatalogRow& row);

// The name the dialog asks for, at most 255 bytes cut between characters,
// and its encoding: the row's own name and encoding when the text was left
// as it was shown (a name with malformed bytes is kept exactly), else the
// text box's text in its encoding (UTF-8 once a character Windows-1252
// lacks is in it).
StoredName rename_dialog_name(const RenameDialog& dialog, const CatalogRow& row);

}  // namespace vh
