// What the list windows share: the icon column, small icons, the boxes.
#include "windows/list_window_kit.h"

#include <utility>

#include "framework/windows/window_layer.h"

namespace vh::list_window {

// The icon column has an empty title, a width of 40 and the fixed flag, so it keeps its width.
ColumnDescription icon_column() { return {"", 0, 40, 40, 40, 40, column_flag::kFixed}; }

void set_small_icons(ListView& list, bool small, int icon_column) {
  // The current row height is compared with the height for the requested icon size, so a repeated
  // call does nothing; for example, asking for small icons when the rows are already 18 high
  // leaves the list alone.
  if (list.rows().row_height() != (small ? kSmallRowHeight : kRowHeight)) list.set_small_icons(small, icon_column);
}

void draw_row_start(DrawContext& c, const ListView& list, const Rect& row, uint32_t state, int icon_column,
                    unsigned icon, bool small_icons) {
  draw_row_background(c, row, state);
  draw_cell_icon(c, list.cell_rect(row, icon_column), icon, small_icons);
}

void send_row_command(Window& window, uint32_t command, int32_t row, uint32_t modifiers) {
  Notice n;
  n.command = command;
  n.kind = notice_kind::kClick;
  // A negative row wraps in the unsigned value; for example, -1 is sent as 4294967295.
  n.value = static_cast<uint32_t>(row);
  n.modifiers = modifiers;
  window.notify(n);
}

void handle_boxes(WindowLayer& layer, Window& window, std::function<void()> zoom) {
  // The layer is captured by reference and must outlive this handler; a box value of 0 means the
  // zoom box, and any other value minimises the window.
  window.box_handler = [&layer, zoom = std::move(zoom)](Window* w, uint32_t, int which) {
    if (which == 0) zoom();
    else layer.minimise(w);
  };
}

}  // namespace vh::list_window
