// The row list: rows of one height, the selection, the mouse and keyboard
// gestures that change it, and the notices it sends. The rows hold no
// data: the owner draws each visible row through a callback and keeps its
// own items; only the rows that meet the area being drawn are ever asked
// for.
//
// Rectangles and points are in the owner view's coordinates (the
// coordinates of its bounds). Positions along the rows are 64-bit: a list
// may be taller than a 32-bit coordinate reaches.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"
#include "framework/views/view.h"

namespace vh {

// The selection store: the selected rows as sorted, disjoint ranges. A
// list of a million rows with everything selected holds one range;
// selecting all, deselecting all and moving a single selection cost the
// same whatever the row count, and the view keeps no memory per row.
class RowSelection {
 public:
  // A range of rows [first, last], both included.
  struct Range {
    int32_t first = 0, last = 0;
    bool operator==(const Range&) const = default;
  };

  bool contains(int32_t row) const;
  int64_t count() const { return count_; }
  bool empty() const { return ranges_.empty(); }
  // The first and last selected rows, -1 when none.
  int32_t first() const { return ranges_.empty() ? -1 : ranges_.front().first; }
  int32_t last() const { return ranges_.empty() ? -1 : ranges_.back().last; }
  const std::vector<Range>& ranges() const { return ranges_; }

  void clear();
  // Selects or deselects [first, last] (in either order).
  void add(int32_t first, int32_t last);
  void remove(int32_t first, int32_t last);
  // Drops rows at or beyond `count`.
  void truncate(int32_t count);

 private:
  std::vector<Range> ranges_;
  int64_t count_ = 0;
};

namespace list_option {
inline constexpr uint32_t kSingleSelection = 0x001;   // a click selects only the clicked row
inline constexpr uint32_t kClickToggles = 0x002;      // a plain click toggles, as Command-click does
inline constexpr uint32_t kButtonRows = 0x004;        // rows act as buttons: selected while pressed
inline constexpr uint32_t kMenuStyle = 0x008;         // the selection follows the pointer; release clicks
inline constexpr uint32_t kContextMenu = 0x010;       // right click or Control-click opens a menu
inline constexpr uint32_t kDragSelection = 0x020;     // pressing a selected row keeps it for dragging
inline constexpr uint32_t kSelectionNotices = 0x080;  // a notice whenever a gesture changed the selection
inline constexpr uint32_t kDoubleClickOpens = 0x100;  // a double click sends the open notice
inline constexpr uint32_t kReachBelowLast = 0x200;    // the last row's drawing may reach a pixel below it
inline constexpr uint32_t kFixedSelection = 0x400;    // clicks and keys leave the selection alone
}  // namespace list_option

// Kinds of the notices lists and trees send.
enum class ListNotice : uint32_t {
  kClick = notice_kind::kClick,
  kSelectionChanged = notice_kind::kChanged,
  kOpen = notice_kind::kOpen,
  kEnter = notice_kind::kEnter,
  kExpandRequest = notice_kind::kExpandRequest,
  kCollapseRequest = notice_kind::kCollapseRequest,
};

// The row state handed to the drawing callback.
inline constexpr uint32_t kRowSelected = 0x001;
inline constexpr uint32_t kRowListActive = 0x100;

// What the press that is held does to the rows the pointer enters.
enum class Gesture : uint8_t {
  kNone = 0,
  kSelectOnly = 1,
  kAdd = 2,
  kRemove = 3,
  kExtend = 4,
  kMayDrag = 5,
  kContextMenu = 6,
  kButtonRow = 7,
};

class RowList {
 public:
  static constexpr uint32_t kValidMark = 0x8521B2D1;
  // A drag of the selection starts past these distances from the press.
  static constexpr int32_t kDragSlopX = 3, kDragSlopY = 4;

  RowList(int32_t row_height, uint32_t options);
  ~RowList() { mark_ = 0; }
  RowList(const RowList&) = delete;
  RowList& operator=(const RowList&) = delete;

  // Raises err::kInvalidObject when the row list is not (or no longer) valid.
  void check() const;
  uint32_t mark() const { return mark_; }
  // Clears the mark when its view is disposed: later calls raise err::kInvalidObject.
  void retire() { mark_ = 0; }

  // [SECTION] Geometry
  // The rows area: its left and right edges and the top of row 0 (which
  // moves as the list scrolls).
  void place(int32_t left, int64_t top, int32_t right);
  int32_t left() const { return left_; }
  int32_t right() const { return right_; }
  int64_t top() const { return top_; }
  int64_t rows_height() const { return static_cast<int64_t>(count_) * height_; }
  int32_t row_height() const { return height_; }
  void set_row_height(int32_t height);
  int32_t row_count() const { return count_; }
  void set_row_count(int32_t count);
  uint32_t options() const { return options_; }
  void set_options(uint32_t options) { options_ = options; }
  bool active() const { return active_; }
  void set_active(bool active);
  // The height of the rows shown at once: Page Up and Page Down move the
  // selection by as many whole rows (at least one).
  void set_page_height(int32_t height) { page_height_ = height; }
  int32_t page_rows() const;

  // -1 outside the rows' horizontal extent, above row 0 or below the last.
  int32_t row_at(Point p) const;
  Rect row_rect(int32_t row) const;
  void scroll_row_into_view(int32_t row);

  // [SECTION] Selection (each answers whether the selection changed)
  bool is_selected(int32_t row) const;
  int32_t first_selected() const { return selection_.first(); }
  int32_t last_selected() const { return selection_.last(); }
  int64_t selected_count() const { return selection_.count(); }
  const RowSelection& selection() const { return selection_; }
  bool select_only(int32_t row);
  bool add(int32_t row) { return select_range(row, row); }
  bool remove(int32_t row);
  bool toggle(int32_t row);
  bool select_range(int32_t first, int32_t last);
  bool deselect_range(int32_t first, int32_t last);
  bool deselect_all();
  bool select_all();

  int32_t anchor() const { return anchor_; }
  Gesture gesture() const { return gesture_; }

  // [SECTION] Input
  void mouse_down(const MouseEvent& e);
  void mouse_move(const MouseEvent& e);
  void mouse_up(const MouseEvent& e);
  void mouse_leave();
  // The keys of the rows (arrows, Home, End, Page Up, Page Down, Return);
  // any other key goes to the key callback. True when the key was used.
  bool key_down(const KeyEvent& e);
  // Selects only the row (with Shift where several may be selected:
  // extends the selection to it), brings it into view and sends the
  // selection notice, as the keys do.
  void move_to(int32_t row, Modifiers modifiers);

  // Draws the rows that meet `update`, each through the drawing callback.
  void draw(DrawContext& c, const Rect& update) const;

  // [SECTION] Callbacks
  std::function<void(const Rect&)> invalidate;
  std::function<void(int32_t row, uint32_t state, DrawContext& c, const Rect& row_rect, const Rect& update)> draw_row;
  std::function<void(ListNotice kind, int32_t row, Modifiers modifiers)> notice;
  // A right click or Control-click with kContextMenu: the row (or -1) and
  // where, in the owner's coordinates.
  std::function<void(int32_t row, Point at, Modifiers modifiers)> context_menu;
  std::function<bool(const KeyEvent& e)> key;
  // The pointer left the press of a kMayDrag gesture: drag the selection.
  std::function<void(Point press, Point now, Modifiers modifiers)> drag_start;
  // Asks the owner to scroll so that [top, bottom) of the rows (0 at the
  // top of row 0) is in view.
  std::function<void(int64_t top, int64_t bottom)> reveal;

 private:
  void invalidate_rows(int32_t first, int32_t last);
  void send(ListNotice kind, int32_t row, Modifiers modifiers);
  // The Shift-click rule: extends the selection to the row.
  bool extend_to(int32_t row);
  // Applies the held gesture to the rows from `from` (excluded) to `to`.
  bool continue_gesture(int32_t from, int32_t to);

  uint32_t mark_ = kValidMark;
  int32_t left_ = 0, right_ = 0;
  int64_t top_ = 0;
  int32_t height_;
  uint32_t options_;
  int32_t count_ = 0;
  bool active_ = false;
  RowSelection selection_;
  int32_t hover_ = -1, pressed_ = -1, anchor_ = -1;
  int32_t key_end_ = -1;  // the row Shift and the keys extended the selection to
  int32_t page_height_ = 0;
  Gesture gesture_ = Gesture::kNone;
  Point press_point_{};
  bool held_ = false;
  bool drag_started_ = false;
  Modifiers press_modifiers_;
};

}  // namespace vh
