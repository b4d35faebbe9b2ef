// The row list: geometry, the selection, the gestures of the mouse and the
// keys, and drawing the visible rows.
//
// [SECTION] The selection store
// [SECTION] Row list
// [SECTION] Geometry
// [SECTION] Selection
// [SECTION] Mouse
// [SECTION] Keys
// [SECTION] Drawing
#include "framework/lists/list_rows.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "services/appearance.h"
#include "services/error.h"

namespace vh {
namespace {

// Command, Control or Alt held.
bool command_like(Modifiers m) { return m.has(Mod::kCommand) || m.has(Mod::kControl) || m.has(Mod::kAlt); }
bool control_or_command(Modifiers m) { return m.has(Mod::kCommand) || m.has(Mod::kControl); }

// A 64-bit pixel offset is clamped to half the int32_t range, so it fits a Rect's 32-bit fields
// with room to spare on both sides.
int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::max() / 2));
}

}  // namespace

// [SECTION] The selection store

bool RowSelection::contains(int32_t row) const {
  // The first range ending at or after the row.
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), row, [](const Range& r, int32_t v) { return r.last < v; });
  // The ranges are sorted and disjoint. The search finds the first range ending at or after the
  // row, and the row is selected only if that range also starts at or before it. Example: with
  // ranges [2,4] and [8,9], row 6 finds [8,9], which starts after 6, so the result is false.
  return it != ranges_.end() && it->first <= row;
}

void RowSelection::clear() {
  ranges_.clear();
  count_ = 0;
}

// Reversed bounds are swapped. The search finds the first range whose end plus one reaches
// `first`, and the loop absorbs every range starting at or before last + 1, so ranges that only
// touch are joined. The 64-bit arithmetic keeps the +1 from overflowing at the int32_t maximum.
// Example: ranges [2,4] and [8,9] plus [5,7] become the single range [2,9], and the count grows by
// 3.
void RowSelection::add(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  // Ranges that touch or overlap [first, last] merge with it.
  auto begin = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                                [](const Range& r, int32_t v) { return static_cast<int64_t>(r.last) + 1 < v; });
  auto end = begin;
  Range merged{first, last};
  while (end != ranges_.end() && static_cast<int64_t>(end->first) <= static_cast<int64_t>(last) + 1) {
    merged.first = std::min(merged.first, end->first);
    merged.last = std::max(merged.last, end->last);
    // count_ is kept up to date here, so count() never has to walk the ranges.
    count_ -= static_cast<int64_t>(end->last) - end->first + 1;
    ++end;
  }
  count_ += static_cast<int64_t>(merged.last) - merged.first + 1;
  auto at = ranges_.erase(begin, end);
  ranges_.insert(at, merged);
}

// Each range overlapping the cut is dropped, and any part of it outside [first, last] is put back.
// Example: [2,9] with [4,5] removed leaves [2,3] and [6,9], and the count falls by 2.
void RowSelection::remove(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  auto begin = std::lower_bound(ranges_.begin(), ranges_.end(), first, [](const Range& r, int32_t v) { return r.last < v; });
  auto end = begin;
  std::vector<Range> kept;  // at most the two ends of the cut
  while (end != ranges_.end() && end->first <= last) {
    count_ -= static_cast<int64_t>(end->last) - end->first + 1;
    if (end->first < first) kept.push_back({end->first, first - 1});
    if (end->last > last) kept.push_back({last + 1, end->last});
    ++end;
  }
  for (const Range& r : kept) count_ += static_cast<int64_t>(r.last) - r.first + 1;
  auto at = ranges_.erase(begin, end);
  ranges_.insert(at, kept.begin(), kept.end());
}

// Selected rows at or past `count` are dropped; a count of zero or less clears everything.
void RowSelection::truncate(int32_t count) {
  if (count <= 0) {
    clear();
    return;
  }
  if (!ranges_.empty() && ranges_.back().last >= count) remove(count, ranges_.back().last);
}

// [SECTION] Row list

RowList::RowList(int32_t row_height, uint32_t options) : height_(row_height > 0 ? row_height : 1), options_(options) {}

// After the mark is cleared, every later call throws err::kInvalidObject.
void RowList::check() const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
}

// [SECTION] Geometry

void RowList::place(int32_t left, int64_t top, int32_t right) {
  check();
  left_ = left;
  top_ = top;
  right_ = right;
}

void RowList::set_row_height(int32_t height) {
  check();
  if (height <= 0) ThrowError(err::kInvalidValue);
  height_ = height;
  // A new row height moves every row, so everything from the list top down is invalidated.
  if (invalidate) invalidate({left_, clamp32(top_), right_, std::numeric_limits<int32_t>::max() / 2});
}

// Negative counts throw. Hover, press and anchor rows that no longer exist reset to -1, and a
// press on a vanished row also ends its gesture. The rows between the old and the new count are
// redrawn.
void RowList::set_row_count(int32_t count) {
  check();
  if (count < 0) ThrowError(err::kInvalidValue);
  int32_t old = count_;
  count_ = count;
  selection_.truncate(count);
  if (hover_ >= count) hover_ = -1;
  if (pressed_ >= count) pressed_ = -1, gesture_ = Gesture::kNone;
  if (anchor_ >= count) anchor_ = -1;
  invalidate_rows(std::min(old, count), std::max(old, count));
}

void RowList::set_active(bool active) {
  check();
  if (active == active_) return;
  active_ = active;
  // Selected rows change their look with the list's activity.
  if (!selection_.empty()) invalidate_rows(selection_.first(), selection_.last());
}

int32_t RowList::row_at(Point p) const {
  check();
  // Points left or right of the rows, above the top, or below the last row give -1. Example: top_
  // 100, height 20 and y 145 give row (145 - 100) / 20 = 2.
  if (p.x < left_ || p.x >= right_ || p.y < top_) return -1;
  int64_t row = (p.y - top_) / height_;
  return row < count_ ? static_cast<int32_t>(row) : -1;
}

Rect RowList::row_rect(int32_t row) const {
  check();
  // There is no range check, so a row past the count gives the rectangle where it would lie.
  int64_t top = top_ + static_cast<int64_t>(row) * height_;
  return {left_, clamp32(top), right_, clamp32(top + height_)};
}

void RowList::invalidate_rows(int32_t first, int32_t last) {
  if (!invalidate || first > last) return;
  int64_t top = top_ + static_cast<int64_t>(first) * height_;
  int64_t bottom = top_ + (static_cast<int64_t>(last) + 1) * height_;
  // With kReachBelowLast a row can draw one pixel below itself, so one extra pixel is invalidated;
  // draw() makes the matching allowance.
  if (options_ & list_option::kReachBelowLast) ++bottom;
  invalidate({left_, clamp32(top), right_, clamp32(bottom)});
}

void RowList::scroll_row_into_view(int32_t row) {
  check();
  if (row < 0 || row >= count_ || !reveal) return;
  // The offsets passed are relative to the list's top, not to top_. Example: row 3 with height 20
  // reveals 60..80.
  reveal(static_cast<int64_t>(row) * height_, (static_cast<int64_t>(row) + 1) * height_);
}

// [SECTION] Selection

bool RowList::is_selected(int32_t row) const {
  check();
  return selection_.contains(row);
}

bool RowList::select_only(int32_t row) {
  check();
  // A row outside the list empties the selection instead.
  if (row < 0 || row >= count_) return deselect_all();
  // When the row is already the only selected row, nothing is redrawn and false is returned.
  if (selection_.count() == 1 && selection_.contains(row)) return false;
  int32_t first = selection_.first(), last = selection_.last();
  selection_.clear();
  selection_.add(row, row);
  // first is negative only when nothing was selected, so the old span is redrawn only when there
  // was one.
  if (first >= 0) invalidate_rows(first, last);
  invalidate_rows(row, row);
  return true;
}

bool RowList::remove(int32_t row) { return deselect_range(row, row); }

bool RowList::toggle(int32_t row) {
  check();
  if (row < 0 || row >= count_) return false;
  return selection_.contains(row) ? deselect_range(row, row) : select_range(row, row);
}

bool RowList::select_range(int32_t first, int32_t last) {
  check();
  // The range is cut down to existing rows, and a change is detected by comparing the selected
  // count.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, count_ - 1);
  if (first > last) return false;
  int64_t before = selection_.count();
  selection_.add(first, last);
  if (selection_.count() == before) return false;
  invalidate_rows(first, last);
  return true;
}

bool RowList::deselect_range(int32_t first, int32_t last) {
  check();
  if (first > last) std::swap(first, last);
  int64_t before = selection_.count();
  // Stored rows are removed even outside the row range, but only rows that exist are redrawn.
  selection_.remove(first, last);
  if (selection_.count() == before) return false;
  invalidate_rows(std::max(first, 0), std::min(last, count_ - 1));
  return true;
}

bool RowList::deselect_all() {
  check();
  if (selection_.empty()) return false;
  int32_t first = selection_.first(), last = selection_.last();
  selection_.clear();
  invalidate_rows(first, last);
  return true;
}

bool RowList::select_all() { return count_ > 0 && select_range(0, count_ - 1); }

void RowList::send(ListNotice kind, int32_t row, Modifiers modifiers) {
  if (notice) notice(kind, row, modifiers);
}

// An empty selection starts at `row`. Otherwise the selection keeps its first row and ends at
// `row`, unless `row` lies before the first row, in which case it grows upward. Gaps inside are
// filled. Example: selection [3,7] with row 5 becomes [3,5]; with row 1 it becomes [1,7].
bool RowList::extend_to(int32_t row) {
  if (selection_.empty()) {
    anchor_ = row;
    return add(row);
  }
  int32_t first = selection_.first(), last = selection_.last();
  bool changed = false;
  if (row > last) {
    changed = select_range(first, row);
  } else if (row < first) {
    changed = select_range(row, last);
  } else {
    changed = select_range(first, row);
    if (row < last) changed |= deselect_range(row + 1, last);
  }
  anchor_ = selection_.first();
  return changed;
}

// [SECTION] Mouse

void RowList::mouse_down(const MouseEvent& e) {
  using namespace list_option;
  check();
  Point p{e.x, e.y};
  int32_t row = row_at(p);
  hover_ = row;
  Modifiers m = e.modifiers;
  // A double-click opens only with kDoubleClickOpens; otherwise it is handled like a single click.
  bool double_click = m.has(Mod::kDoubleClick) && (options_ & kDoubleClickOpens);
  bool changed = false;

  // The context menu: the clicked row joins the selection first (a click on
  // no row empties it), so the menu acts on what the user sees selected.
  if ((options_ & kContextMenu) && (e.button == 2 || m.has(Mod::kControl))) {
    gesture_ = Gesture::kContextMenu;
    if (row < 0) changed = deselect_all();
    else if (!selection_.contains(row)) changed = select_only(row);
    if (changed && (options_ & kSelectionNotices)) send(ListNotice::kSelectionChanged, -1, m);
    if (context_menu) context_menu(row, p, m);
    return;
  }
  // Only the primary button goes further. With kFixedSelection it is ignored entirely, so no press
  // is held.
  if (e.button != 1) return;
  if (options_ & kFixedSelection) return;
  // These fields record the press for mouse_move and mouse_up.
  held_ = true;
  drag_started_ = false;
  pressed_ = row;
  press_modifiers_ = m;
  gesture_ = Gesture::kNone;
  bool open = false;

  // The order of the tests decides which option wins: kMenuStyle over kButtonRows over
  // kSingleSelection. With multiple selection, a double-click comes first, then Shift, then
  // toggling, then dragging, then a plain click.
  if (row < 0) {
    changed = deselect_all();
  } else if (options_ & kMenuStyle) {
    changed = select_only(row);
  } else if (options_ & kButtonRows) {
    if (double_click) {
      open = true;
    } else {
      // A button row stays selected only while it is held; mouse_up deselects it and sends kClick.
      changed = (options_ & kSingleSelection) ? select_only(row) : add(row);
      gesture_ = Gesture::kButtonRow;
    }
  } else if (options_ & kSingleSelection) {
    if (double_click) {
      open = true;
    } else if (command_like(m) && selection_.contains(row)) {
      changed = remove(row);
      gesture_ = Gesture::kRemove;
    } else {
      gesture_ = (options_ & kDragSelection) ? Gesture::kMayDrag : Gesture::kSelectOnly;
      press_point_ = p;
      changed = select_only(row);
    }
  } else if (double_click) {
    open = true;
  } else if (m.has(Mod::kShift)) {
    gesture_ = Gesture::kExtend;
    changed = extend_to(row);
  } else if ((options_ & kClickToggles) || command_like(m)) {
    bool was = selection_.contains(row);
    changed = toggle(row);
    gesture_ = was ? Gesture::kRemove : Gesture::kAdd;
  } else if (options_ & kDragSelection) {
    gesture_ = Gesture::kMayDrag;
    press_point_ = p;
    // A press on a row that is already selected keeps a multiple selection, so a drag can carry
    // all of it.
    if (!selection_.contains(row)) changed = select_only(row);
  } else {
    gesture_ = Gesture::kSelectOnly;
    changed = select_only(row);
  }

  // The selection notice is sent before kOpen, so an open handler sees the new selection.
  if (changed && (options_ & kSelectionNotices)) send(ListNotice::kSelectionChanged, -1, m);
  if (open) send(ListNotice::kOpen, row, m);
}

// Example: from 3 to 7 covers rows 4..7, from 7 to 3 covers rows 3..6, and from -1 covers only
// `to`. The row `from` was already handled when the pointer entered it.
bool RowList::continue_gesture(int32_t from, int32_t to) {
  if (to < 0) return false;
  // Every row between the last one seen and this one was entered, even
  // when the pointer crossed several in one move.
  int32_t lo = from < 0 ? to : (from < to ? from + 1 : to);
  int32_t hi = from < 0 ? to : (from < to ? to : from - 1);
  switch (gesture_) {
    case Gesture::kAdd: return select_range(lo, hi);
    case Gesture::kRemove: return deselect_range(lo, hi);
    case Gesture::kExtend: return extend_to(to);
    default: return false;
  }
}

void RowList::mouse_move(const MouseEvent& e) {
  check();
  Point p{e.x, e.y};
  int32_t row = row_at(p);
  int32_t previous = hover_;
  hover_ = row;
  // Hover is always tracked; everything after this only runs while the primary button is held.
  if (!held_) return;
  bool changed = false;
  if (options_ & list_option::kMenuStyle) {
    // A menu-style list follows the pointer, selecting the row under it, or nothing when the
    // pointer is over no row.
    if (row != previous) changed = row >= 0 ? select_only(row) : deselect_all();
  } else if (gesture_ == Gesture::kMayDrag) {
    // The drag starts once the pointer passes the slop on either axis, and only once per press,
    // because drag_started_ resets in mouse_down.
    if (!drag_started_ && (std::abs(p.x - press_point_.x) > kDragSlopX || std::abs(p.y - press_point_.y) > kDragSlopY)) {
      drag_started_ = true;
      if (drag_start) drag_start(press_point_, p, e.modifiers);
    }
  } else if (row != previous && row >= 0) {
    // previous is -1 when the pointer came from outside the rows, so then only the row now entered
    // is affected. Moving off the rows changes nothing.
    changed = continue_gesture(previous, row);
  }
  if (changed && (options_ & list_option::kSelectionNotices))
    send(ListNotice::kSelectionChanged, -1, e.modifiers);
}

void RowList::mouse_up(const MouseEvent& e) {
  check();
  if (e.button != 1 || !held_) return;
  held_ = false;
  int32_t row = row_at({e.x, e.y});
  Gesture g = gesture_;
  gesture_ = Gesture::kNone;
  // A menu-style list reports the row under the release point.
  if (options_ & list_option::kMenuStyle) {
    // Released over no row: nothing was chosen.
    if (row >= 0) send(ListNotice::kClick, row, e.modifiers);
  } else if (g == Gesture::kButtonRow && pressed_ >= 0) {
    // The button row is deselected and kClick is sent for the pressed row, wherever the button was
    // released.
    bool changed = remove(pressed_);
    if (changed && (options_ & list_option::kSelectionNotices)) send(ListNotice::kSelectionChanged, -1, e.modifiers);
    send(ListNotice::kClick, pressed_, e.modifiers);
  }
  pressed_ = -1;
}

void RowList::mouse_leave() { hover_ = -1; }

// [SECTION] Keys

void RowList::move_to(int32_t row, Modifiers modifiers) {
  bool changed = false;
  if (modifiers.has(Mod::kShift) && !(options_ & list_option::kSingleSelection) && !selection_.empty()) {
    // Shift extends from the anchor (the row the extension started at) to
    // the row the keys reach; that row is where the next key goes on from.
    int32_t anchor = selection_.contains(anchor_) ? anchor_ : selection_.first();
    // The selection becomes exactly the rows between the anchor and `row`: parts outside are cut
    // and gaps are filled. Example: anchor 5 and selection [5,8], with Shift+Up to row 4, gives
    // low 4 and high 5; rows 6..8 are removed and the selection becomes [4,5].
    int32_t low = std::min(anchor, row), high = std::max(anchor, row);
    if (selection_.first() < low) changed |= deselect_range(selection_.first(), low - 1);
    if (selection_.last() > high) changed |= deselect_range(high + 1, selection_.last());
    changed |= select_range(low, high);
    anchor_ = anchor;
    key_end_ = row;
  } else {
    changed = select_only(row);
    // A move without extension starts a new anchor at the row reached.
    anchor_ = key_end_ = row;
  }
  scroll_row_into_view(row);
  if (changed && (options_ & list_option::kSelectionNotices)) send(ListNotice::kSelectionChanged, -1, modifiers);
}

// There is always at least one row per page. Example: a page height of 100 with rows 20 high gives
// 5.
int32_t RowList::page_rows() const { return std::max<int32_t>(1, page_height_ / height_); }

bool RowList::key_down(const KeyEvent& e) {
  using namespace list_option;
  check();
  Modifiers m = e.modifiers;
  if (e.code == Key::kReturn || e.code == Key::kKeypadEnter) {
    if (options_ & (kDoubleClickOpens | kMenuStyle | kButtonRows)) {
      // In single-selection and button lists the first selected row is passed, or -1 when none is
      // selected; other lists pass -1. Without these options Return reaches the key callback,
      // because it is not a navigation key.
      int32_t row = (options_ & (kSingleSelection | kButtonRows)) ? selection_.first() : -1;
      send(ListNotice::kEnter, row, m);
      return true;
    }
  }
  bool home = e.code == Key::kHome, end = e.code == Key::kEnd;
  // Left and Right move like Up and Down.
  bool up = e.code == Key::kUp || e.code == Key::kLeft;
  bool down = e.code == Key::kDown || e.code == Key::kRight;
  bool page_up = e.code == Key::kPageUp, page_down = e.code == Key::kPageDown;
  // Control or Command with Up or Down jumps to the first or last row.
  if (up && control_or_command(m)) home = true, up = false;
  if (down && control_or_command(m)) end = true, down = false;
  // Other keys go to the key callback; without one they are not consumed.
  if (!(home || end || up || down || page_up || page_down)) return key ? key(e) : false;
  // Navigation keys are consumed without moving when the selection is fixed or the list is empty.
  if (options_ & kFixedSelection) return true;
  if (count_ == 0) return true;
  // Relative moves go on from the first selected row, or while Shift
  // extends, from the row the extension reached.
  int32_t from = selection_.first();
  if (m.has(Mod::kShift) && selection_.contains(key_end_)) from = key_end_;
  // With nothing selected any relative key goes to row 0. Up on row 0 or Down on the last row
  // gives -1, so the key is consumed without moving. Page Down is summed in 64 bits, so from +
  // page_rows() cannot overflow.
  int32_t target = -1;
  if (home) target = 0;
  else if (end) target = count_ - 1;
  else if (from < 0) target = 0;
  else if (up) target = from > 0 ? from - 1 : -1;
  else if (down) target = from < count_ - 1 ? from + 1 : -1;
  else if (page_up) target = std::max(0, from - page_rows());
  else target = static_cast<int32_t>(std::min<int64_t>(count_ - 1, static_cast<int64_t>(from) + page_rows()));
  if (target >= 0) move_to(target, m);
  return true;
}

// [SECTION] Drawing

void RowList::draw(DrawContext& c, const Rect& update) const {
  check();
  if (!draw_row || count_ == 0 || update.empty()) return;
  // The last row may reach one pixel below itself: an update that starts
  // just below it draws it again.
  int64_t from = update.top - ((options_ & list_option::kReachBelowLast) ? 1 : 0);
  // Example: top_ 100, height 20, update 130..171 gives rows (130 - 100) / 20 = 1 through (170 -
  // 100) / 20 = 3. With kReachBelowLast, an update starting at 140 is read from 139, so row 1
  // (120..140) is drawn again.
  int64_t first = from <= top_ ? 0 : (from - top_) / height_;
  int64_t last = update.bottom <= top_ ? -1 : (update.bottom - 1 - top_) / height_;
  last = std::min<int64_t>(last, count_ - 1);
  uint32_t active = active_ ? kRowListActive : 0;
  for (int64_t row = first; row <= last; ++row) {
    int32_t r = static_cast<int32_t>(row);
    Rect rect = row_rect(r);
    uint32_t state = (selection_.contains(r) ? kRowSelected : 0) | active;
    // draw_row receives the whole row rectangle plus its part inside the update. The state
    // combines selection with the list's activity.
    draw_row(r, state, c, rect, rect.intersect(update));
  }
}

}  // namespace vh
