// What the three list windows (Catalogs, browser, search results) share:
// the cells' insets, the icon column and the row heights that go with large
// and small icons, the lists' options, the zoom and minimise boxes, and
// keeping the selection on the same items when the rows are sorted again,
// filtered, added or removed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/lists/list_view.h"
#include "framework/windows/window.h"

namespace vh::list_window {

// Cells are inset 6 pixels on their aligned side; a negative inset counts
// from the right edge.
inline constexpr int16_t kLeft = 6, kRight = -6;

// One row per item, opened by a double click or Enter, a menu per row.
inline constexpr uint32_t kListOptions = list_option::kSingleSelection | list_option::kContextMenu |
                                         list_option::kSelectionNotices | list_option::kDoubleClickOpens;

// Rows are as high as their icons need: large icons, small icons.
inline constexpr int32_t kRowHeight = 34, kSmallRowHeight = 18;

// The first column: the item's icon, of fixed width, without a title.
ColumnDescription icon_column();

// Shows large or small icons: the rows' height and the icon column's width
// follow (nothing happens when the rows already have the height).
void set_small_icons(ListView& list, bool small, int icon_column);

// A row's background and its icon in the icon column.
void draw_row_start(DrawContext& c, const ListView& list, const Rect& row, uint32_t state, int icon_column,
                    unsigned icon, bool small_icons);

// The zoom box calls `zoom`; the minimise box minimises the window.
void handle_boxes(WindowLayer& layer, Window& window, std::function<void()> zoom);

// A row's command (a double click, Enter, a menu item) goes to the window's
// command handler as a click notice carrying the row.
void send_row_command(Window& window, uint32_t command, int32_t row, uint32_t modifiers);

// [SECTION] Keeping the selection on the same items
// `key_of(row)` names the item of a row (std::optional, empty for none) by
// something that outlives the rows' order (a catalog number, an item
// number); `row_of(key)` finds its row again, -1 when it is gone.

// The keys of the selected rows, in row order.
template <class Key, class KeyOf>
std::vector<Key> selected_keys(const ListView& list, KeyOf key_of) {
  std::vector<Key> keys;
  for (const RowSelection::Range& r : list.rows().selection().ranges())
    for (int32_t row = r.first; row <= r.last; ++row)
      if (std::optional<Key> key = key_of(row)) keys.push_back(*key);
  return keys;
}

// The list shows `row_count` rows again, the rows of `keys` selected (the
// first of them brought into view with `reveal`).
template <class Key, class RowOf>
void restore_selection(ListView& list, int32_t row_count, const std::vector<Key>& keys, RowOf row_of,
                       bool reveal = false) {
  list.rows().deselect_all();
  list.set_row_count(row_count);
  bool revealed = false;
  for (const Key& key : keys) {
    int32_t row = row_of(key);
    if (row < 0) continue;
    list.rows().add(row);
    if (reveal && !revealed) list.reveal_row(row);
    revealed = true;
  }
  list.invalidate();
}

// Changes the rows (`change` sorts or rebuilds them and answers their
// count) with the selection kept on the same items.
template <class Key, class KeyOf, class Change, class RowOf>
void change_keeping_selection(ListView& list, KeyOf key_of, Change change, RowOf row_of, bool reveal = false) {
  std::vector<Key> keys = selected_keys<Key>(list, key_of);
  int32_t row_count = change();
  restore_selection(list, row_count, keys, row_of, reveal);
}

}  // namespace vh::list_window
