// List views: the plain scrolling list ('LSTS') and the multi-column list
// with its column header ('CLST'). A list view puts together a scroller,
// a row list and (multi-column) a column header, routes events to them and
// draws them. The application draws each visible row through `draw_row`
// and hears of clicks, opens, Enter and selection changes as notices.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/lists/list_header.h"
#include "framework/lists/list_rows.h"
#include "framework/lists/list_scroller.h"
#include "framework/lists/type_select.h"
#include "framework/views/view.h"

namespace vh {

class PopupMenu;
struct Timer;

class ListView : public View {
 public:
  enum class Kind { kPlain, kMultiColumn };
  static constexpr int32_t kHeaderHeight = 20;
  // Scroller options every multi-column list adds: the header strip and
  // the box above the vertical bar.
  static constexpr uint32_t kMultiColumnScroller =
      scroller_option::kMultiColumn | scroller_option::kBoxAboveBar | scroller_option::kHeaderStrip;

  ListView(Kind kind, uint32_t scroller_options, int32_t row_height, uint32_t list_options,
           std::span<const ColumnDescription> columns = {});
  ~ListView() override;

  Kind kind() const { return kind_; }
  Scroller& scroller() { return scroller_; }
  RowList& rows() { return rows_; }
  const RowList& rows() const { return rows_; }
  // Null for a plain list.
  ColumnHeader* header() { return header_.get(); }
  const ColumnHeader* header() const { return header_.get(); }

  // Row count and height change the content's size: set them here.
  void set_row_count(int32_t count);
  void set_row_height(int32_t height);
  // Small icons: rows of 18 pixels with a 24-pixel icon column, else 34
  // with a 40-pixel column; the line step follows the row height.
  void set_small_icons(bool small, int icon_column);
  // The part of a row under a column (multi-column lists).
  Rect cell_rect(const Rect& row_rect, int column) const;
  // The height at which the list shows every row without scrolling: the
  // rows with the frame's borders, header and horizontal bar.
  int64_t fitting_height() const;
  // Scrolls the row into view.
  void reveal_row(int32_t row) { rows_.scroll_row_into_view(row); }
  // A line shown dimmed in the body while the list has no rows ("Loading..."
  // while its rows are still being read); empty for none.
  void set_placeholder(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  // A hint shown dimmed in the middle of the body whenever the list has no
  // rows (what to do to fill it), broken into lines at spaces when wider
  // than the body; the placeholder, when there is one, shows instead.
  // Empty for none.
  void set_empty_text(std::string text);
  const std::string& empty_text() const { return empty_text_; }
  // Whether the hint shows now.
  bool empty_text_shown() const { return rows_.row_count() == 0 && placeholder_.empty() && !empty_text_.empty(); }

  // [SECTION] The application's callbacks
  std::function<void(int32_t row, uint32_t state, DrawContext& c, const Rect& row_rect, const Rect& update)> draw_row;
  // Fills the menu for a right click or Control-click on `row` (or -1);
  // answers whether to show it. Items without a handler send their command
  // to the window.
  std::function<bool(int32_t row, PopupMenu& menu, Modifiers modifiers)> context_menu;
  std::function<bool(const KeyEvent& e)> key;
  // A row's name as drawn (Windows-1252): typing its first letters selects
  // it (type_select.h). Without it typed text goes to `key`.
  std::function<std::string(int32_t row)> row_name;
  std::function<void(Point press, Point now, Modifiers modifiers)> drag_start;
  std::function<void(int old_column, int new_column)> sort_changed;
  // When set, notices come here instead of going to the parent.
  std::function<void(ListNotice kind, int32_t row, Modifiers modifiers)> notice;

  // [SECTION] View operations
  void dispose() override;
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_move(const MouseEvent& e) override;
  void mouse_leave(const MouseEvent& e) override;
  void mouse_wheel(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void key_repeat(const KeyEvent& e) override { key_down(e); }
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

  // The layout after a change of size, rows or columns.
  void layout();

  // Whether a key asks for the context menu: Shift-F10 or the menu key.
  static bool asks_for_menu(const KeyEvent& e);
  // Whether a key asks for the columns menu: Control-Shift-F10 or
  // Control and the menu key.
  static bool asks_for_columns_menu(const KeyEvent& e);

 private:
  enum class Press { kNone, kScroller, kHeader, kRows };
  void place();
  void draw_empty_text(DrawContext& c, const Rect& content) const;
  void open_row_menu(int32_t row, Point at, Modifiers modifiers);
  void open_header_menu(int column, Point at);
  void open_menu(std::unique_ptr<PopupMenu> menu, Point at);
  // Shift-F10 or the menu key: the menu of the first selected row (of the
  // list when none is), at the row.
  void open_row_menu_from_keys();
  // Control-Shift-F10: what the header does for the mouse, by keys. A sort
  // item for each shown column, then moving, widening and narrowing the
  // sort column (the first shown column when none sorts).
  void open_columns_menu_from_keys();
  void select_typed(const KeyEvent& e);
  void start_repeat();
  void stop_repeat();
  static void repeat_tick(void* data, Timer* timer);

  Kind kind_;
  Scroller scroller_;
  RowList rows_;
  std::unique_ptr<ColumnHeader> header_;
  Press press_ = Press::kNone;
  bool press_dismissed_popup_ = false;
  Timer* repeat_ = nullptr;
  Window* repeat_window_ = nullptr;
  std::string placeholder_;
  TypeSelect type_select_;
  std::string empty_text_;
};

// Creation by code.
std::unique_ptr<ListView> make_list(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                    uint32_t scroller_options, int32_t row_height, uint32_t list_options);
std::unique_ptr<ListView> make_multi_column_list(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                                 uint32_t scroller_options, int32_t row_height, uint32_t list_options,
                                                 std::span<const ColumnDescription> columns);
const ViewClass& list_class();
const ViewClass& multi_column_list_class();
// Registers 'LSTS', 'CLST' and 'HLST' with the view classes.
void register_list_classes();

// [SECTION] Helpers for drawing rows
// The row's background: the selection colour for a selected row of an
// active list, an outline of it when the list is inactive, else nothing.
void draw_row_background(DrawContext& c, const Rect& row, uint32_t state);
// A stored name (or any Windows-1252 text, encoding 0) in a cell: from the
// left by a positive inset, against the right edge by a negative one,
// centred vertically, cut at the cell, in the colour of the row's state.
void draw_cell_name(DrawContext& c, const Rect& cell, std::string_view bytes, uint16_t encoding, int16_t inset,
                    uint32_t state, unsigned font_number = 2);
// An icon centred in a cell, 16 pixels square with small icons, else 32;
// nothing in a cell of no width.
void draw_cell_icon(DrawContext& c, const Rect& cell, unsigned icon, bool small_icons);
// The texts of a row's cells, each as draw_cell_name draws it; columns of
// no width are skipped.
struct RowCell {
  int column;
  std::string_view text;
  uint16_t encoding;
  int16_t inset;
};
void draw_row_cells(DrawContext& c, const ListView& list, const Rect& row, std::span<const RowCell> cells,
                    uint32_t state, unsigned font_number);

}  // namespace vh
