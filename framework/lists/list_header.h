// The column header of a multi-column list: the columns the application
// describes, their widths and display order, the sort column, resizing by
// the edges, sorting by a click, the header menu that moves columns, and
// the column layout record that saves all of it in a few bytes.
//
// X positions are in the owner view's coordinates; the header's left edge
// moves as the list scrolls sideways.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/views/cursor.h"
#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"
#include "framework/views/view.h"

namespace vh {

namespace column_flag {
inline constexpr uint32_t kInitiallySorted = 0x100;  // the sort column at first
inline constexpr uint32_t kNotSortable = 0x200;      // cannot be chosen as the sort column
inline constexpr uint32_t kFixed = 0x400;            // stays in place; others cannot pass it
}  // namespace column_flag

// A column as the application describes it.
struct ColumnDescription {
  std::string title;      // Windows-1252; empty for none
  int16_t inset = 0;      // text inset: > 0 from the left edge, < 0 from the right, 0 centred
  uint16_t width = 0;     // current width
  uint16_t initial_width = 0;
  uint16_t min_width = 0;
  uint16_t max_width = 0;
  uint32_t flags = 0;
};

// The column layout record: 0 marker 199, 1 version 1, 2 column count n,
// 3 sort column (255 none), 4-5 zero, 6 the n current widths in column
// order (big-endian 16-bit), 6 + 2n the display order (the column shown at
// each position, 255 for an empty position). 3 x n + 6 bytes.
namespace column_layout {
inline constexpr uint8_t kMarker = 199;
inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kHeaderSize = 6;
inline constexpr uint8_t kNone = 255;
constexpr size_t record_size(size_t columns) { return 3 * columns + kHeaderSize; }
}  // namespace column_layout

// What reading a layout record did.
enum class LayoutStatus {
  kApplied,            // taken (widths, sort column and display order)
  kAppliedExceptOrder, // taken, but the display order was not valid and was left alone
  kTooShort,
  kBadMarker,
  kBadVersion,
  kOtherColumnCount,   // written for a header with another number of columns
};
// A sentence for the user or the log.
const char* layout_status_text(LayoutStatus status);

// The header menu's commands. The columns menu the keyboard opens adds
// widening and narrowing, and a sort item per column (its number added to
// kSortByColumn).
inline constexpr uint32_t kMoveColumnLeft = 101;
inline constexpr uint32_t kMoveColumnRight = 102;
inline constexpr uint32_t kWidenColumn = 103;
inline constexpr uint32_t kNarrowColumn = 104;
inline constexpr uint32_t kSortByColumn = 1000;

class ColumnHeader {
 public:
  static constexpr uint32_t kValidMark = 0x80A2BD05;
  static constexpr int kNoColumn = -1;
  static constexpr size_t kMaxColumns = 254;
  // A point up to 3 pixels before a column's right edge and less than 4
  // past it is on that edge.
  static constexpr int32_t kEdgeBefore = 3, kEdgeAfter = 4;

  // 1 to 254 columns (else err::kInvalidValue).
  explicit ColumnHeader(std::span<const ColumnDescription> columns);
  ~ColumnHeader() { mark_ = 0; }
  ColumnHeader(const ColumnHeader&) = delete;
  ColumnHeader& operator=(const ColumnHeader&) = delete;

  void check() const;
  uint32_t mark() const { return mark_; }
  // Clears the mark when its view is disposed: later calls raise err::kInvalidObject.
  void retire() { mark_ = 0; }

  // The header strip; `left` is where the first shown column starts.
  void place(int32_t left, const Rect& strip);
  const Rect& strip() const { return strip_; }
  int32_t left() const { return left_; }

  size_t count() const { return columns_.size(); }
  const ColumnDescription& column(int c) const;
  const std::vector<uint8_t>& display_order() const { return order_; }
  int shown_count() const;
  int32_t total_width() const;

  struct Hit {
    int column = kNoColumn;
    bool on_edge = false;
  };
  Hit column_at(int32_t x) const;
  // The column's x range; nullopt when the column is not shown.
  struct Span {
    int32_t left = 0, right = 0;
  };
  std::optional<Span> column_span(int c) const;

  void set_width(int c, int32_t width);
  void set_widths(int c, uint16_t width, uint16_t initial, uint16_t minimum, uint16_t maximum);
  bool can_move_left(int c) const;
  bool can_move_right(int c) const;
  // Moves a column one shown position (direction -1 or +1); false when it
  // cannot move.
  bool move_column(int c, int direction);
  // kNoColumn for none.
  int sort_column() const;
  void set_sort_column(int c);
  // The sort column as the user chooses it (a click, the columns menu):
  // not a column that cannot sort; sort_changed is told. False when nothing
  // changed.
  bool choose_sort_column(int c);
  // The column at each shown position, left to right.
  std::vector<int> shown_columns() const;
  void set_message(std::string_view text, int column);
  const std::string& message() const { return message_; }

  // Writes the record into `out`; 0 (nothing written) when it has no room.
  size_t write_layout(std::span<uint8_t> out) const;
  LayoutStatus read_layout(std::span<const uint8_t> record);

  // [SECTION] Input
  // A press in the strip: the resize edge starts resizing, elsewhere the
  // column becomes the sort column; a right click or Control-click asks
  // for the header menu.
  void mouse_down(const MouseEvent& e);
  void mouse_move(const MouseEvent& e);
  void mouse_up(const MouseEvent& e);
  int resizing_column() const { return resizing_; }
  int menu_column() const { return menu_column_; }
  void set_menu_column(int c) { menu_column_ = c; }

  // [SECTION] Drawing
  void draw(DrawContext& c, bool enabled) const;
  // The body under the columns: each column's area, the sort column's
  // strip and the message, between `top` and `bottom`.
  void draw_bodies(DrawContext& c, int32_t top, int32_t bottom, int32_t right_end) const;

  // [SECTION] Callbacks
  std::function<void(int old_column, int new_column)> sort_changed;
  std::function<void(const Rect&)> invalidate;
  std::function<void(int column, Point at, Modifiers modifiers)> menu;
  std::function<void(Cursor cursor)> set_cursor;
  std::function<void()> widths_changed;  // widths or order changed

 private:
  void check_column(int c) const;
  int32_t clamp_width(int c, int32_t width) const;
  // The shown position of a column, or -1.
  int position_of(int c) const;
  void invalidate_from(int32_t x);
  void invalidate_column(int c);

  uint32_t mark_ = kValidMark;
  std::vector<ColumnDescription> columns_;
  std::vector<uint8_t> order_;
  uint8_t sort_ = column_layout::kNone;
  int resizing_ = kNoColumn;
  int menu_column_ = kNoColumn;
  std::string message_;
  int message_column_ = 0;
  Rect strip_{};
  int32_t left_ = 0;
};

}  // namespace vh
