// The column header: columns, widths, order, sorting, the layout record,
// presses and drawing.
//
// [SECTION] Geometry
// [SECTION] Widths
// [SECTION] Order
// [SECTION] Sort column and message
// [SECTION] Layout record
// [SECTION] Input
// [SECTION] Drawing
#include "framework/lists/list_header.h"

#include <algorithm>

#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Control picture slots of a header cell: at rest, the sort column (or
// pressed), dimmed.
constexpr unsigned kCellSlot = 134, kCellSortedSlot = 135, kCellDimmedSlot = 136;
constexpr unsigned kHeaderFont = 103;
// Far enough right or down to reach the end of any list.
constexpr int32_t kFar = 1 << 30;

}  // namespace

// Each LayoutStatus value maps to a fixed sentence; the empty string after the switch is reached
// only for a value outside the listed enumerators.
const char* layout_status_text(LayoutStatus status) {
  switch (status) {
    case LayoutStatus::kApplied: return "The column layout was restored.";
    case LayoutStatus::kAppliedExceptOrder:
      return "The column layout was restored, except its column order, which was damaged.";
    case LayoutStatus::kTooShort: return "The column layout record is too short.";
    case LayoutStatus::kBadMarker: return "The data is not a column layout record.";
    case LayoutStatus::kBadVersion: return "The column layout record is of an unknown version.";
    case LayoutStatus::kOtherColumnCount: return "The column layout record is for a list with other columns.";
  }
  return "";
}

// The display order starts as 0, 1, 2… so every column is shown in description order. The sort
// column is the first column flagged kInitiallySorted; later flagged columns are ignored because
// sort_ is no longer kNone. The limit of 254 columns keeps every index in a uint8_t and below
// kNone (255), which marks an empty position or no sort column.
ColumnHeader::ColumnHeader(std::span<const ColumnDescription> columns) {
  if (columns.empty() || columns.size() > kMaxColumns) ThrowError(err::kInvalidValue);
  columns_.assign(columns.begin(), columns.end());
  for (size_t i = 0; i < columns_.size(); ++i) {
    order_.push_back(static_cast<uint8_t>(i));
    if ((columns_[i].flags & column_flag::kInitiallySorted) && sort_ == column_layout::kNone)
      sort_ = static_cast<uint8_t>(i);
  }
}

// Every public method starts here. After retire() or the destructor the mark is 0, so any later
// call throws err::kInvalidObject instead of touching the columns.
void ColumnHeader::check() const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
}

// Valid indices are 0 to count()-1; kNoColumn and any larger value throw err::kNoSuchItem.
void ColumnHeader::check_column(int c) const {
  check();
  if (c < 0 || static_cast<size_t>(c) >= columns_.size()) ThrowError(err::kNoSuchItem);
}

const ColumnDescription& ColumnHeader::column(int c) const {
  check_column(c);
  return columns_[static_cast<size_t>(c)];
}

// The geometry, hit-testing and drawing methods all measure from left_, so this must be called
// again whenever the list scrolls sideways or the strip moves.
void ColumnHeader::place(int32_t left, const Rect& strip) {
  check();
  left_ = left;
  strip_ = strip;
}

// [SECTION] Geometry

int ColumnHeader::shown_count() const {
  check();
  // Entries of order_ at or past the column count are empty positions, which read_layout can leave
  // as kNone; only real column indices are counted.
  return static_cast<int>(std::count_if(order_.begin(), order_.end(), [this](uint8_t c) { return c < columns_.size(); }));
}

// Hidden columns add nothing, so this is the width of the shown columns laid end to end.
int32_t ColumnHeader::total_width() const {
  check();
  int32_t total = 0;
  for (uint8_t c : order_)
    if (c < columns_.size()) total += columns_[c].width;
  return total;
}

// Right edges are accumulated over the shown columns from left to right. Example: left_ 10, widths
// 50 and 30. Column 0 spans 10..60 and column 1 spans 60..90. x 58 gives column 0 on its edge (58
// >= 57 and 58 < 64). x 63 is still column 0's edge, because the edge zone reaches 4 pixels past
// it. x 64 gives column 1, not on an edge. x 94 or more, or any x below 10, gives no column.
ColumnHeader::Hit ColumnHeader::column_at(int32_t x) const {
  check();
  int32_t edge = left_;
  for (uint8_t c : order_) {
    if (c >= columns_.size()) continue;
    int32_t start = edge;
    edge += columns_[c].width;
    if (x < start && start == left_) return {};  // left of the first column
    if (x < edge + kEdgeAfter) return {c, x >= edge - kEdgeBefore};
  }
  return {};
}

// The left edge is the sum of the widths of the shown columns before c. Empty positions and hidden
// columns take no space.
std::optional<ColumnHeader::Span> ColumnHeader::column_span(int c) const {
  check_column(c);
  int32_t edge = left_;
  for (uint8_t k : order_) {
    if (k >= columns_.size()) continue;
    if (k == c) return Span{edge, edge + columns_[k].width};
    edge += columns_[k].width;
  }
  return std::nullopt;
}

// The index returned counts empty positions in order_, so it indexes order_ directly. No check()
// is made here; callers make it.
int ColumnHeader::position_of(int c) const {
  for (size_t p = 0; p < order_.size(); ++p)
    if (order_[p] == c) return static_cast<int>(p);
  return -1;
}

// A change of width or order shifts everything to the right of x, so the strip and the body below
// it are redrawn from x to the far right and bottom.
void ColumnHeader::invalidate_from(int32_t x) {
  if (invalidate) invalidate({x, strip_.top, kFar, kFar});
}

// A negative c covers kNoColumn, which sort_column() returns when no column is sorted. A hidden
// column invalidates nothing.
void ColumnHeader::invalidate_column(int c) {
  if (!invalidate || c < 0) return;
  if (auto s = column_span(c))
    invalidate({s->left, strip_.top, s->right, kFar});
}

// [SECTION] Widths

int32_t ColumnHeader::clamp_width(int c, int32_t width) const {
  const ColumnDescription& d = columns_[static_cast<size_t>(c)];
  // A maximum below the minimum counts as the minimum.
  int32_t high = std::max(d.max_width, d.min_width);
  // Example: min 40, max 200, requested 300 gives 200. With min 20 and max 10 the range is 20..20,
  // so every width becomes 20. The result always lies between two uint16_t limits, so callers can
  // narrow it to uint16_t.
  return std::clamp<int32_t>(width, d.min_width, high);
}

void ColumnHeader::set_width(int c, int32_t width) {
  check_column(c);
  uint16_t w = static_cast<uint16_t>(clamp_width(c, width));
  ColumnDescription& d = columns_[static_cast<size_t>(c)];
  if (w == d.width) return;
  d.width = w;
  // Only a shown column invalidates the screen, but widths_changed fires for hidden columns too,
  // because the stored width did change.
  if (auto s = column_span(c)) invalidate_from(s->left);
  if (widths_changed) widths_changed();
}

// The limits are stored before the width is clamped, so the new width is held to the new limits.
// Unlike set_width, this method invalidates and notifies even when nothing changed.
void ColumnHeader::set_widths(int c, uint16_t width, uint16_t initial, uint16_t minimum, uint16_t maximum) {
  check_column(c);
  ColumnDescription& d = columns_[static_cast<size_t>(c)];
  d.initial_width = initial;
  d.min_width = minimum;
  d.max_width = maximum;
  d.width = static_cast<uint16_t>(clamp_width(c, width));
  if (auto s = column_span(c)) invalidate_from(s->left);
  if (widths_changed) widths_changed();
}

// [SECTION] Order

// The neighbouring shown position in a direction, or -1.
namespace {
// This walks from the next position in the given direction and skips empty positions. Example:
// order [2, 255, 0] with 3 columns, position 0, direction +1 gives position 2.
int neighbour(const std::vector<uint8_t>& order, size_t count, int position, int direction) {
  for (int p = position + direction; p >= 0 && p < static_cast<int>(order.size()); p += direction)
    if (order[static_cast<size_t>(p)] < count) return p;
  return -1;
}
}  // namespace

// The move is refused when the column is hidden, fixed, first among the shown columns, or when its
// shown neighbour on the left is fixed.
bool ColumnHeader::can_move_left(int c) const {
  check_column(c);
  int p = position_of(c);
  if (p < 0 || (columns_[static_cast<size_t>(c)].flags & column_flag::kFixed)) return false;
  int q = neighbour(order_, columns_.size(), p, -1);
  return q >= 0 && !(columns_[order_[static_cast<size_t>(q)]].flags & column_flag::kFixed);
}

bool ColumnHeader::can_move_right(int c) const {
  check_column(c);
  int p = position_of(c);
  if (p < 0 || (columns_[static_cast<size_t>(c)].flags & column_flag::kFixed)) return false;
  // A fixed column on the right cannot be passed either.
  int q = neighbour(order_, columns_.size(), p, +1);
  return q >= 0 && !(columns_[order_[static_cast<size_t>(q)]].flags & column_flag::kFixed);
}

// Any negative direction counts as -1 and any positive one as +1. Zero, or a move the can_move
// checks refuse, returns false without changing anything.
bool ColumnHeader::move_column(int c, int direction) {
  check_column(c);
  if (direction == 0) return false;
  direction = direction < 0 ? -1 : 1;
  if (direction < 0 ? !can_move_left(c) : !can_move_right(c)) return false;
  int p = position_of(c);
  int q = neighbour(order_, columns_.size(), p, direction);
  // Both spans exist because the can_move check required both columns to be shown. They are read
  // before the swap, so `from` is the left edge of whichever of the two was further left, the
  // first x whose drawing changes. Example: left 0, order [0, 1], widths 50 and 30; moving column
  // 1 left gives min(50, 0) = 0.
  int32_t from = std::min(column_span(c)->left, column_span(order_[static_cast<size_t>(q)])->left);
  std::swap(order_[static_cast<size_t>(p)], order_[static_cast<size_t>(q)]);
  invalidate_from(from);
  // widths_changed is also the notice for order changes, so a saved layout can be refreshed.
  if (widths_changed) widths_changed();
  return true;
}

// [SECTION] Sort column and message

int ColumnHeader::sort_column() const {
  check();
  // A sort_ of kNone, or any value not naming a column, reads as kNoColumn.
  return sort_ < columns_.size() ? sort_ : kNoColumn;
}

// This neither refuses kNotSortable columns nor calls sort_changed; choose_sort_column adds both.
// Only the old and new sort cells are invalidated.
void ColumnHeader::set_sort_column(int c) {
  check();
  if (c != kNoColumn) check_column(c);
  uint8_t next = c == kNoColumn ? column_layout::kNone : static_cast<uint8_t>(c);
  if (next == sort_) return;
  int old = sort_column();
  sort_ = next;
  invalidate_column(old);
  invalidate_column(c);
}

void ColumnHeader::set_message(std::string_view text, int column) {
  check();
  // The text is limited to its first 255 bytes.
  message_.assign(text.substr(0, std::min<size_t>(text.size(), 255)));
  message_column_ = column;
  // The message is drawn in the body, under its column, so the whole strip width is invalidated
  // down to kFar.
  if (invalidate) invalidate({strip_.left, strip_.top, strip_.right, kFar});
}

// [SECTION] Layout record

size_t ColumnHeader::write_layout(std::span<uint8_t> out) const {
  check();
  size_t n = columns_.size();
  // Example: 4 columns need 3 × 4 + 6 = 18 bytes. A smaller buffer writes nothing and returns 0.
  size_t size = column_layout::record_size(n);
  if (out.size() < size) return 0;
  out[0] = column_layout::kMarker;
  out[1] = column_layout::kVersion;
  out[2] = static_cast<uint8_t>(n);
  out[3] = sort_ < n ? sort_ : column_layout::kNone;
  out[4] = out[5] = 0;
  // Widths are written by column index, not by display position, and each is a big-endian 16-bit
  // value.
  for (size_t i = 0; i < n; ++i) write_be16(&out[6 + 2 * i], columns_[i].width);
  for (size_t i = 0; i < n; ++i) out[6 + 2 * n + i] = order_[i];
  return size;
}

// The header checks run in order: size of the fixed header, marker, version, column count, then
// the full size, which depends on the count. Example: a header of 4 columns needs 18 bytes, so a
// 12-byte record with a correct header returns kTooShort at the second size check.
LayoutStatus ColumnHeader::read_layout(std::span<const uint8_t> record) {
  check();
  size_t n = columns_.size();
  if (record.size() < column_layout::kHeaderSize) return LayoutStatus::kTooShort;
  if (record[0] != column_layout::kMarker) return LayoutStatus::kBadMarker;
  if (record[1] != column_layout::kVersion) return LayoutStatus::kBadVersion;
  if (record[2] != n) return LayoutStatus::kOtherColumnCount;
  if (record.size() < column_layout::record_size(n)) return LayoutStatus::kTooShort;
  bool changed = false;
  // A sort byte of kNone, or any value that names no column, leaves the current sort column
  // unchanged.
  if (record[3] < n && record[3] != sort_) {
    sort_ = record[3];
    changed = true;
  }
  for (size_t i = 0; i < n; ++i) {
    // Stored widths are clamped against the header's current limits, so a record cannot put a
    // column outside its minimum and maximum.
    uint16_t w = static_cast<uint16_t>(clamp_width(static_cast<int>(i), read_be16(&record[6 + 2 * i])));
    if (w != columns_[i].width) columns_[i].width = w, changed = true;
  }
  // The order is taken only when every entry is empty or a column that
  // occurs once.
  std::span<const uint8_t> order = record.subspan(6 + 2 * n, n);
  std::vector<bool> seen(n, false);
  bool valid = true;
  // kNone entries are empty positions, and a column that is not in the order at all becomes
  // hidden. Only an index that is out of range or appears twice rejects the order.
  for (uint8_t c : order) {
    if (c == column_layout::kNone) continue;
    if (c >= n || seen[c]) {
      valid = false;
      break;
    }
    seen[c] = true;
  }
  // order and order_ both hold n entries, so the comparison covers all positions.
  if (valid && !std::equal(order.begin(), order.end(), order_.begin())) {
    order_.assign(order.begin(), order.end());
    changed = true;
  }
  if (changed) {
    // One invalidation from the strip's left edge covers any mix of sort, width and order changes.
    if (invalidate) invalidate({strip_.left, strip_.top, kFar,
                                kFar});
    if (widths_changed) widths_changed();
  }
  // kApplied and kAppliedExceptOrder are also returned when the record matched the current state
  // and nothing changed.
  return valid ? LayoutStatus::kApplied : LayoutStatus::kAppliedExceptOrder;
}

// [SECTION] Input

void ColumnHeader::mouse_down(const MouseEvent& e) {
  check();
  Hit hit = column_at(e.x);
  // A right click or a Control-click only opens the menu; it never resizes or sorts. menu_column_
  // records the column the menu acts on for its later commands.
  if (e.button == 2 || e.modifiers.has(Mod::kControl)) {
    if (hit.column != kNoColumn && menu) {
      menu_column_ = hit.column;
      menu(hit.column, {e.x, e.y}, e.modifiers);
    }
    return;
  }
  // Only the primary button over a column goes further.
  if (e.button != 1 || hit.column == kNoColumn) return;
  if (hit.on_edge) {
    resizing_ = hit.column;
    // From here mouse_move and mouse_up resize the column until button 1 is released.
    if (set_cursor) set_cursor(Cursor::kResizeSideways);
    return;
  }
  choose_sort_column(hit.column);
}

// A column flagged kNotSortable, or one that is already the sort column, returns false and no
// callback is made. sort_changed receives the previous column, which may be kNoColumn.
bool ColumnHeader::choose_sort_column(int c) {
  check_column(c);
  if (columns_[static_cast<size_t>(c)].flags & column_flag::kNotSortable) return false;
  int old = sort_column();
  if (old == c) return false;
  set_sort_column(c);
  if (sort_changed) sort_changed(old, c);
  return true;
}

std::vector<int> ColumnHeader::shown_columns() const {
  check();
  std::vector<int> shown;
  for (uint8_t c : order_)
    if (c < columns_.size()) shown.push_back(c);
  return shown;
}

// The new width is the pointer's x minus the column's left edge, then clamped by set_width.
// Example: left edge 100 and x 180 give width 80. A column that became hidden while being resized
// is not changed.
void ColumnHeader::mouse_move(const MouseEvent& e) {
  check();
  if (resizing_ == kNoColumn) return;
  auto span = column_span(resizing_);
  if (!span) return;
  set_width(resizing_, e.x - span->left);
}

void ColumnHeader::mouse_up(const MouseEvent& e) {
  check();
  // The release position is applied as a final move before resizing ends, so the width matches
  // where the button came up.
  if (resizing_ == kNoColumn || e.button != 1) return;
  mouse_move(e);
  resizing_ = kNoColumn;
  if (set_cursor) set_cursor(Cursor::kArrow);
}

// [SECTION] Drawing

void ColumnHeader::draw(DrawContext& c, bool enabled) const {
  using namespace theme;
  check();
  Font f = font_for_number(kHeaderFont);
  // The whole strip is filled first, so any part to the right of the last column shows the face
  // colour.
  c.set_theme_colour(kListHeaderFace);
  c.fill_rect(strip_);
  int32_t edge = left_;
  for (uint8_t k : order_) {
    if (k >= columns_.size()) continue;
    const ColumnDescription& d = columns_[k];
    Rect cell{edge, strip_.top, edge + d.width, strip_.bottom};
    // edge advances before the visibility test, so cells after a skipped cell keep their true
    // positions.
    edge = cell.right;
    if (cell.right <= strip_.left || cell.left >= strip_.right || cell.empty()) continue;
    bool sorted = k == sort_;
    // A dimmed header wins over the sort look.
    unsigned slot = !enabled ? kCellDimmedSlot : sorted ? kCellSortedSlot : kCellSlot;
    Colour ink = theme_colour(enabled ? kListHeaderText : kDimmedText);
    // When the slot picture can be drawn, the slot may also supply the text colour. Otherwise a
    // plain look is drawn: a shaded sort cell with a two-pixel band above its bottom line, and a
    // separator at each cell's right edge.
    if (draw_control_slot(slot, c, cell)) {
      control_slot_text_colour(slot, &ink);
    } else {
      if (sorted) {
        c.set_theme_colour(kListSortColumn);
        c.fill_rect(cell);
        c.set_theme_colour(kListSelection);
        c.fill_rect({cell.left, cell.bottom - 3, cell.right, cell.bottom - 1});
      }
      c.set_theme_colour(kButtonBorder);
      c.fill_vrun(cell.right - 1, cell.top + 3, cell.bottom - 4);
    }
    if (d.title.empty()) continue;
    int32_t w = measure_text(f, d.title);
    // Example: a cell 100..200 and a title 40 wide. An inset of 5 gives x 105, an inset of -5
    // gives 200 - 5 - 40 = 155, and an inset of 0 centres the title at 130.
    int32_t x = d.inset > 0 ? cell.left + d.inset : d.inset < 0 ? cell.right + d.inset - w : (cell.left + cell.right - w) / 2;
    int32_t y = (cell.top + cell.bottom - line_height(f)) / 2;
    // Text is clipped 2 pixels inside each side, so it cannot overwrite the separators.
    Rect clip{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
    draw_text_run(c, f, x, y, &clip, d.title, ink);
  }
  c.set_theme_colour(kButtonBorder);
  c.fill_hrun(strip_.left, strip_.right, strip_.bottom - 1);
}

void ColumnHeader::draw_bodies(DrawContext& c, int32_t top, int32_t bottom, int32_t right_end) const {
  using namespace theme;
  check();
  c.set_theme_colour(kListBody);
  c.fill_rect({strip_.left, top, right_end, bottom});
  // The sort column's shading runs down the whole body height under its header cell, and only when
  // that column is shown.
  if (auto s = sort_ < columns_.size() ? column_span(sort_) : std::nullopt) {
    c.set_theme_colour(kListSortColumn);
    c.fill_rect({s->left, top, s->right, bottom});
  }
  // The message is drawn only when it has text and names a column that exists and is shown. Its
  // box starts 6 pixels right of the column's left edge, runs to right_end, and covers 10 to 30
  // pixels below the body top.
  if (message_.empty() || message_column_ < 0 || static_cast<size_t>(message_column_) >= columns_.size()) return;
  auto s = column_span(message_column_);
  if (!s) return;
  Rect box{s->left + 6, top + 10, right_end, top + 30};
  draw_text_in_box(c, font_for_number(2), kAlignCentre, box, message_, theme_colour(kListMessageText));
}

}  // namespace vh
