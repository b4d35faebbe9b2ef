// List views: routing events to the scroller, the header and the rows;
// drawing; the row and header menus; creation and the view classes.
//
// [SECTION] Layout
// [SECTION] Drawing
// [SECTION] Mouse
// [SECTION] Menus
// [SECTION] Keys and state
// [SECTION] Creation and classes
// [SECTION] Row drawing helpers
#include "framework/lists/list_view.h"

#include <algorithm>
#include <vector>

#include "framework/windows/popup_menu.h"
#include "framework/windows/window.h"
#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/lists/list_tree.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// A held arrow or track steps again after a pause, then steadily.
constexpr uint32_t kRepeatDelayMs = 300, kRepeatIntervalMs = 50;

// Only a multi-column list gets a header strip and a box above the vertical bar, both
// kHeaderHeight tall; a plain list keeps the default strips.
Scroller::Strips strips_for(ListView::Kind kind) {
  Scroller::Strips s;
  if (kind == ListView::Kind::kMultiColumn) s.header_height = s.box_height = ListView::kHeaderHeight;
  return s;
}

// Adds the multi-column scroller bits to the caller's options for a multi-column list; a plain
// list keeps the options as given.
uint32_t scroller_options_for(ListView::Kind kind, uint32_t options) {
  return kind == ListView::Kind::kMultiColumn ? options | ListView::kMultiColumnScroller : options;
}

}  // namespace

// The scroller, the row list and the header each report through callbacks wired here, and this
// view routes their requests to the others. The header is made in the body, after the members, and
// only for a multi-column list.
ListView::ListView(Kind kind, uint32_t scroller_options, int32_t row_height, uint32_t list_options,
                   std::span<const ColumnDescription> columns)
    : kind_(kind), scroller_(scroller_options_for(kind, scroller_options), strips_for(kind)), rows_(row_height, list_options) {
  // Starts hidden with its window and able to take the focus.
  flags = view_flag::kWindowHidden | view_flag::kCanFocus;
  if (kind == Kind::kMultiColumn) header_ = std::make_unique<ColumnHeader>(columns);
  // The line step equals the row height, so one arrow step scrolls one row.
  scroller_.set_line_step(rows_.row_height());
  scroller_.invalidate = [this](const Rect& r) { invalidate_rect(r); };
  // After every scroll the rows and the header are placed again at the new offsets.
  scroller_.moved = [this] { place(); };
  // Row repaints are cut to the content rectangle so they never spill onto the frame, the bars or
  // the header strip.
  rows_.invalidate = [this](const Rect& r) { invalidate_rect(r.intersect(scroller_.content())); };
  rows_.draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect& update) {
    if (draw_row) draw_row(row, state, c, rect, update);
  };
  // Notices go to the `notice` callback when it is set, else to the parent with the view's
  // command, the kind and the row as unsigned values.
  rows_.notice = [this](ListNotice k, int32_t row, Modifiers m) {
    if (notice) notice(k, row, m);
    else notify_parent(this, command, static_cast<uint32_t>(k), static_cast<uint32_t>(row), m, 0);
  };
  rows_.context_menu = [this](int32_t row, Point at, Modifiers m) { open_row_menu(row, at, m); };
  // With no `key` callback the key counts as not handled.
  rows_.key = [this](const KeyEvent& e) { return key ? key(e) : false; };
  rows_.drag_start = [this](Point press, Point now, Modifiers m) {
    if (drag_start) drag_start(press, now, m);
  };
  rows_.reveal = [this](int64_t top, int64_t bottom) { scroller_.reveal_vertically(top, bottom); };
  if (header_) {
    header_->invalidate = [this](const Rect& r) { invalidate_rect(r); };
    header_->sort_changed = [this](int old_column, int new_column) {
      if (sort_changed) sort_changed(old_column, new_column);
    };
    header_->menu = [this](int column, Point at, Modifiers) { open_header_menu(column, at); };
    header_->set_cursor = [this](Cursor cursor) {
      if (Window* w = window()) w->layer().set_cursor(cursor);
    };
    // A change of column widths changes the content's width, so the whole layout is made again.
    header_->widths_changed = [this] { layout(); };
  }
}

// Stops the repeat timer so it cannot tick into a destroyed view.
ListView::~ListView() { stop_repeat(); }

// Stops the timer and retires each part; the header only exists in a multi-column list.
void ListView::dispose() {
  stop_repeat();
  scroller_.retire();
  rows_.retire();
  if (header_) header_->retire();
}

// [SECTION] Layout

namespace {
// The content's height: the rows, and the pixel the last may reach below.
int64_t content_height(const RowList& rows) {
  // For example, 10 rows of 18 pixels with kReachBelowLast give 181; without it, 180.
  return rows.rows_height() + ((rows.options() & list_option::kReachBelowLast) ? 1 : 0);
}
}  // namespace

// Fits the scroller's frame to the bounds, then sets the content size. A multi-column list is as
// wide as its columns; a plain list is as wide as the content area, so it never scrolls sideways.
void ListView::layout() {
  scroller_.check();
  scroller_.set_frame(bounds);
  Rect content = scroller_.content();
  int64_t width = header_ ? header_->total_width() : content.width();
  scroller_.set_content_size(width, content_height(rows_));
  place();
}

// The rows' content height plus what the scroller adds around it.
int64_t ListView::fitting_height() const { return content_height(rows_) + scroller_.extra_height(); }

// Positions rows and header in view coordinates, shifted by the scroll offsets. For example,
// content.left 2 scrolled 50 gives left -48; with columns 400 wide in a content 300 wide, right is
// 352. The rows span at least the content's width.
void ListView::place() {
  Rect content = scroller_.content();
  int32_t left = content.left - static_cast<int32_t>(scroller_.x());
  int32_t right = content.right;
  if (header_) right = left + std::max(header_->total_width(), content.width());
  rows_.place(left, content.top - scroller_.y(), right);
  rows_.set_page_height(content.height());
  if (header_) header_->place(left, scroller_.header_strip());
}

void ListView::bounds_changed(const Rect&, const Rect&) { layout(); }

// A full redraw is needed only when the list turns empty or stops being empty while there is a
// hint, since the hint covers the whole body.
void ListView::set_row_count(int32_t count) {
  bool was_empty = rows_.row_count() == 0;
  rows_.set_row_count(count);
  layout();
  // The hint comes and goes with the last row.
  if (!empty_text_.empty() && was_empty != (count == 0)) invalidate();
}

void ListView::set_row_height(int32_t height) {
  rows_.set_row_height(height);
  scroller_.set_line_step(height);
  layout();
}

// Checks the rows first, then sets the icon column's widths before changing the row height, which
// also relayouts and resets the line step.
void ListView::set_small_icons(bool small, int icon_column) {
  rows_.check();
  uint16_t w = small ? 24 : 40;
  if (header_) header_->set_widths(icon_column, w, w, w, w);
  set_row_height(small ? 18 : 34);
  invalidate();
}

// A plain list's cell is the whole row. An unknown column gives a zero-width rectangle at the
// row's left, which draw_row_cells skips.
Rect ListView::cell_rect(const Rect& row_rect, int column) const {
  if (!header_) return row_rect;
  auto span = header_->column_span(column);
  if (!span) return {row_rect.left, row_rect.top, row_rect.left, row_rect.bottom};
  return {span->left, row_rect.top, span->right, row_rect.bottom};
}

// [SECTION] Drawing

void ListView::draw(DrawContext& c, const Rect& update, uint32_t) {
  using namespace theme;
  rows_.check();
  // Restores the context's drawing state when the draw ends.
  DrawStateGuard guard(c);
  // The caller's clip; each part below is clipped to its intersection with this, so nothing is
  // drawn outside it.
  Rect outer = c.clip();
  bool usable = enabled() && window_shown();
  scroller_.draw_frame(c, active(), usable);
  int32_t m = scroller_.margin();
  Rect content = scroller_.content();
  // The body is the content widened by the scroller's margin on every side, so its fill meets the
  // frame.
  Rect body{content.left - m, content.top - m, content.right + m, content.bottom + m};
  // The header is drawn only when the scroller has a header strip to hold it.
  if (header_ && !scroller_.header_strip().empty()) {
    c.set_clip(outer.intersect(scroller_.header_strip()));
    header_->draw(c, usable);
  }
  if (!scroller_.left_strip().empty()) {
    c.set_clip(outer.intersect(scroller_.left_strip()));
    c.set_theme_colour(kListHeaderFace);
    c.fill_rect(scroller_.left_strip());
  }
  c.set_clip(outer.intersect(body));
  c.set_theme_colour(kListBody);
  c.fill_rect(body);
  c.set_clip(outer.intersect(content));
  // Column bodies run down the content, reaching at least as far right as the rows.
  if (header_) header_->draw_bodies(c, content.top, content.bottom, std::max(content.right, rows_.right()));
  // Rows are drawn only where the update meets the content.
  rows_.draw(c, update.intersect(content));
  if (rows_.row_count() == 0 && !placeholder_.empty()) {
    // Centred one row below the top of the body, cut to its width.
    Font f = font_for_number(2);
    // Centred, but never left of content.left + 4: content 0..300 and text 100 wide gives x 100;
    // text 400 wide gives -50, raised to 4.
    int32_t x = std::max(content.left + 4, (content.left + content.right - measure_text(f, placeholder_)) / 2);
    draw_text_run(c, f, x, content.top + rows_.row_height(), nullptr, placeholder_, theme_colour(kDimmedText));
  }
  // Shows only with no rows, no placeholder and a hint set.
  if (empty_text_shown()) draw_empty_text(c, content);
  // Back to the caller's clip so the bars can be drawn over the frame.
  c.set_clip(outer);
  scroller_.draw_bars(c, usable);
}

void ListView::draw_empty_text(DrawContext& c, const Rect& content) const {
  // Lines that fit the body less a small inset at each side, each centred,
  // the block of them centred vertically.
  constexpr int32_t kInset = 4;
  Font f = font_for_number(2);
  const int32_t height = line_height(f);
  // At least 1 so the line breaker always has a positive width even in a body narrower than the
  // insets.
  const int32_t width = std::max(1, content.width() - 2 * kInset);
  std::vector<std::string_view> lines;
  // Each pass takes as many bytes as fit the width, then trims trailing spaces and carriage
  // returns from that line.
  for (std::string_view rest = empty_text_; !rest.empty();) {
    size_t n = next_line_length(f, rest, width);
    std::string_view line = rest.substr(0, n);
    rest.remove_prefix(n);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  // Centres the block: content 0..200 with 3 lines of 14 pixels puts the first line's top at 79.
  int32_t top = (content.top + content.bottom - height * static_cast<int32_t>(lines.size())) / 2;
  const Rect clip{content.left + kInset, content.top, content.right - kInset, content.bottom};
  for (std::string_view line : lines) {
    // Each line is centred but starts no further left than the inset clip.
    int32_t x = std::max(clip.left, (content.left + content.right - measure_text(f, line)) / 2);
    draw_text_run(c, f, x, top, &clip, line, theme_colour(theme::kDimmedText));
    top += height;
  }
}

void ListView::set_placeholder(std::string text) {
  // Unchanged text causes no redraw.
  if (text == placeholder_) return;
  placeholder_ = std::move(text);
  invalidate();
}

void ListView::set_empty_text(std::string text) {
  if (text == empty_text_) return;
  empty_text_ = std::move(text);
  invalidate();
}

// [SECTION] Mouse

void ListView::mouse_down(const MouseEvent& e) {
  // The base view handles the press first. Whether this press closed a popup is kept for the
  // menus. Only the left button can press the scroller; if it holds an arrow or the track,
  // stepping repeats until release.
  View::mouse_down(e);
  Point p{e.x, e.y};
  press_dismissed_popup_ = e.dismissed_popup;
  if (e.button == 1 && scroller_.press(p)) {
    press_ = Press::kScroller;
    if (scroller_.pressing()) start_repeat();
    return;
  }
  // Any button in the header strip goes to the header, but only the left button makes it own the
  // following moves and the release.
  if (header_ && scroller_.header_strip().contains(p)) {
    if (e.button == 1) press_ = Press::kHeader;
    header_->mouse_down(e);
    return;
  }
  if (scroller_.content().contains(p)) {
    if (e.button == 1) press_ = Press::kRows;
    rows_.mouse_down(e);
  }
}

void ListView::mouse_move(const MouseEvent& e) {
  Point p{e.x, e.y};
  // While a part owns a left press it gets every move, even outside its area; otherwise moves over
  // the content give hover and any other move clears it.
  switch (press_) {
    case Press::kScroller: scroller_.drag(p); return;
    case Press::kHeader: header_->mouse_move(e); return;
    case Press::kRows: rows_.mouse_move(e); return;
    case Press::kNone:
      if (scroller_.content().contains(p)) rows_.mouse_move(e);
      else rows_.mouse_leave();
      return;
  }
}

void ListView::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  // Only a left release ends a press; the press is cleared before the owner hears of the release.
  if (e.button != 1) return;
  Press was = press_;
  press_ = Press::kNone;
  switch (was) {
    case Press::kScroller:
      stop_repeat();
      scroller_.release();
      return;
    case Press::kHeader: header_->mouse_up(e); return;
    case Press::kRows: rows_.mouse_up(e); return;
    case Press::kNone: return;
  }
}

void ListView::mouse_leave(const MouseEvent& e) {
  View::mouse_leave(e);
  rows_.mouse_leave();
}

// A disabled list ignores the wheel.
void ListView::mouse_wheel(const MouseEvent& e) {
  if (!enabled()) return;
  scroller_.wheel(e);
}

// At most one repeat timer runs. The window is kept so the timer can later be disposed on its
// loop; with no window there is no repeat. The first step waits kRepeatDelayMs.
void ListView::start_repeat() {
  stop_repeat();
  Window* w = window();
  if (!w) return;
  repeat_window_ = w;
  repeat_ = w->layer().loop().create_timer(repeat_tick, this, kRepeatDelayMs, true);
}

void ListView::stop_repeat() {
  if (!repeat_) return;
  // The timer is disposed only while the window is still alive; either way both pointers are
  // forgotten.
  if (repeat_window_ && repeat_window_->layer().alive(repeat_window_)) repeat_window_->layer().loop().dispose_timer(repeat_);
  repeat_ = nullptr;
  repeat_window_ = nullptr;
}

void ListView::repeat_tick(void* data, Timer* timer) {
  auto* list = static_cast<ListView*>(data);
  list->scroller_.repeat();
  // Each later step comes kRepeatIntervalMs after the one before.
  list->repeat_window_->layer().loop().restart_timer(timer, kRepeatIntervalMs, true);
}

// [SECTION] Menus

void ListView::open_menu(std::unique_ptr<PopupMenu> menu, Point at) {
  // No menu opens without a window and a parent. A menu with no handler gets one that sends a
  // clicked item's command to the window.
  Window* w = window();
  if (!w || !parent) return;
  if (!menu->handler)
    menu->handler = [w](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) w->send_command(n.command, n.modifiers);
    };
  // The window owns the menu from here on.
  w->current_menu = std::move(menu);
  // `at` is in the parent's coordinates; it is turned into screen coordinates and the menu opens
  // at a zero-size rectangle there.
  Point screen = w->content_to_screen(parent->to_window(at));
  w->current_menu->open(w->layer(), {screen.x, screen.y, screen.x, screen.y}, 0);
}

void ListView::open_row_menu(int32_t row, Point at, Modifiers modifiers) {
  // A press that closed another menu opens none of its own.
  if (!context_menu || press_dismissed_popup_) return;
  auto menu = std::make_unique<PopupMenu>();
  // Nothing opens if the callback declines or leaves the menu empty.
  if (!context_menu(row, *menu, modifiers) || menu->empty()) return;
  open_menu(std::move(menu), at);
}

void ListView::open_header_menu(int column, Point at) {
  if (press_dismissed_popup_) return;
  auto menu = std::make_unique<PopupMenu>();
  // An item is disabled when the header cannot make that move.
  auto item = [](uint32_t item_command, const char* title, bool usable) {
    MenuItem i;
    i.command = item_command;
    i.title = title;
    i.flags = usable ? 0 : kMenuItemDisabled;
    return i;
  };
  menu->add_item(item(kMoveColumnLeft, "Move Column Left", header_->can_move_left(column)));
  menu->add_item(item(kMoveColumnRight, "Move Column Right", header_->can_move_right(column)));
  // The handler checks the header is still valid before using it. A click on any item other than
  // Move Left moves right; every notice ends the header's menu column.
  menu->handler = [this, column](PopupMenu*, const Notice& n) {
    if (!header_ || header_->mark() != ColumnHeader::kValidMark) return;
    if (n.kind == notice_kind::kClick) header_->move_column(column, n.command == kMoveColumnLeft ? -1 : 1);
    header_->set_menu_column(ColumnHeader::kNoColumn);
  };
  open_menu(std::move(menu), at);
}

// [SECTION] Keys and state

bool ListView::asks_for_menu(const KeyEvent& e) {
  return e.code == Key::kMenu || (e.code == Key::kF10 && e.modifiers.has(Mod::kShift));
}

bool ListView::asks_for_columns_menu(const KeyEvent& e) {
  return asks_for_menu(e) && e.modifiers.has(Mod::kControl);
}

// Order of handling: the columns menu (only with a header), then the row menu (only with a
// context_menu callback and kContextMenu), then scroller keys for a fixed selection, then typing,
// then the rows. Without a header, Control with the menu key falls through to the row menu.
void ListView::key_down(const KeyEvent& e) {
  if (!enabled()) return;
  if (header_ && asks_for_columns_menu(e)) {
    open_columns_menu_from_keys();
    return;
  }
  if (asks_for_menu(e) && context_menu && (rows_.options() & list_option::kContextMenu)) {
    open_row_menu_from_keys();
    return;
  }
  // Home, End and the page keys move the selection; in a list whose
  // selection stays put they scroll.
  if ((rows_.options() & list_option::kFixedSelection) && scroller_.key(e)) return;
  if (row_name && !(rows_.options() & list_option::kFixedSelection) && type_select_.selects(e)) {
    select_typed(e);
    return;
  }
  rows_.key_down(e);
}

void ListView::open_row_menu_from_keys() {
  int32_t row = rows_.first_selected();
  // With no selection the menu opens 8 pixels inside the content's corner.
  Point at{scroller_.content().left + 8, scroller_.content().top + 8};
  if (row >= 0) {
    reveal_row(row);
    Rect r = rows_.row_rect(row).intersect(scroller_.content());
    // Placed just below the row's visible part, 8 pixels in; the row is revealed first so it is on
    // screen.
    if (!r.empty()) at = {std::max(r.left, scroller_.content().left) + 8, r.bottom};
  }
  // Clears a stale flag from an earlier mouse press, which would otherwise stop the menu opening.
  press_dismissed_popup_ = false;
  open_row_menu(row, at, Modifiers());
}

void ListView::open_columns_menu_from_keys() {
  std::vector<int> shown = header_->shown_columns();
  if (shown.empty()) return;
  // The column acted on is the sort column, else the first shown column.
  const int current = header_->sort_column() != ColumnHeader::kNoColumn ? header_->sort_column() : shown.front();
  auto item = [](uint32_t item_command, std::string title, bool usable, bool checked = false) {
    MenuItem i;
    i.command = item_command;
    i.title = std::move(title);
    i.flags = (usable ? 0 : kMenuItemDisabled) | (checked ? kMenuItemChecked : 0);
    return i;
  };
  auto menu = std::make_unique<PopupMenu>();
  for (int c : shown) {
    const ColumnDescription& d = header_->column(c);
    // Untitled columns get no sort item.
    if (d.title.empty()) continue;
    // Each sort item is disabled for a column marked not sortable and checked for the one now
    // sorting.
    menu->add_item(item(kSortByColumn + static_cast<uint32_t>(c), "Sort by " + d.title,
                        !(d.flags & column_flag::kNotSortable), c == header_->sort_column()));
  }
  if (!menu->empty()) menu->add_separator();
  const ColumnDescription& cur = header_->column(current);
  // An untitled column is called Column; a titled one is named in quotes.
  const std::string quoted = cur.title.empty() ? std::string("Column") : "\"" + cur.title + "\"";
  menu->add_item(item(kMoveColumnLeft, "Move " + quoted + " Left", header_->can_move_left(current)));
  menu->add_item(item(kMoveColumnRight, "Move " + quoted + " Right", header_->can_move_right(current)));
  // Widening is allowed below the larger of max_width and min_width, so a max below the min counts
  // as the min.
  menu->add_item(item(kWidenColumn, "Widen " + quoted, cur.width < std::max(cur.max_width, cur.min_width)));
  menu->add_item(item(kNarrowColumn, "Narrow " + quoted, cur.width > cur.min_width));
  menu->handler = [this, current](PopupMenu*, const Notice& n) {
    if (!header_ || header_->mark() != ColumnHeader::kValidMark || n.kind != notice_kind::kClick) return;
    constexpr int32_t kStep = 20;
    const int32_t width = header_->column(current).width;
    switch (n.command) {
      case kMoveColumnLeft: header_->move_column(current, -1); break;
      case kMoveColumnRight: header_->move_column(current, +1); break;
      case kWidenColumn: header_->set_width(current, width + kStep); break;
      case kNarrowColumn: header_->set_width(current, width - kStep); break;
      default:
        // A sort command is kSortByColumn plus the column's index, so kSortByColumn + 3 sorts by
        // column 3; anything at or past the column count is ignored.
        if (n.command >= kSortByColumn && n.command < kSortByColumn + header_->count())
          header_->choose_sort_column(static_cast<int>(n.command - kSortByColumn));
    }
  };
  Point at{header_->strip().left + 8, header_->strip().bottom};
  // Below the header strip, 8 pixels in from the current column's visible left edge when it has a
  // span.
  if (auto span = header_->column_span(current)) at.x = std::max(span->left, scroller_.content().left) + 8;
  press_dismissed_popup_ = false;
  open_menu(std::move(menu), at);
}

void ListView::select_typed(const KeyEvent& e) {
  // The typed prefix so far picks the first row whose name starts with it; with no match the
  // selection stays.
  int32_t row = first_row_starting_with(type_select_.add(e), rows_.row_count(), row_name);
  if (row >= 0) rows_.move_to(row, Modifiers());
}

void ListView::state_changed(uint16_t old_flags, uint16_t new_flags) {
  // The rows always hear the active state, but the view redraws only when the active, enabled or
  // window-shown bit changes.
  rows_.set_active(new_flags & view_flag::kActive);
  uint16_t look = view_flag::kActive | view_flag::kEnabled | view_flag::kWindowShown;
  if ((old_flags ^ new_flags) & look) invalidate();
}

// [SECTION] Creation and classes

// Lists take the controls' apply_creation (framework/views/controls.h):
// it keeps the kind's own focus flags, and a list makes itself focusable
// when it is made, so a list still takes the focus as it did with the
// copy that set kCanFocus on every view; the emphasis and dimmed look bits
// it sets are read by no list.

std::unique_ptr<ListView> make_list(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                    uint32_t scroller_options, int32_t row_height, uint32_t list_options) {
  // A row height of zero or less throws before anything is made.
  if (row_height <= 0) ThrowError(err::kInvalidValue);
  auto list = std::make_unique<ListView>(ListView::Kind::kPlain, scroller_options, row_height, list_options);
  list->view_class = &list_class();
  apply_creation(*list, bounds, creation_flags, command);
  // Laid out once at creation so the scroller and rows match the given bounds.
  list->layout();
  return list;
}

std::unique_ptr<ListView> make_multi_column_list(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                                 uint32_t scroller_options, int32_t row_height, uint32_t list_options,
                                                 std::span<const ColumnDescription> columns) {
  if (row_height <= 0) ThrowError(err::kInvalidValue);
  auto list = std::make_unique<ListView>(ListView::Kind::kMultiColumn, scroller_options, row_height, list_options, columns);
  list->view_class = &multi_column_list_class();
  apply_creation(*list, bounds, creation_flags, command);
  list->layout();
  return list;
}

const ViewClass& list_class() {
  static const ViewClass c{four_cc("LSTS"), 48, [] {
                             // Built from a class registration, a plain list with 18-pixel rows
                             // and no options.
                             return std::unique_ptr<View>(new ListView(ListView::Kind::kPlain, 0, 18, 0));
                           }};
  return c;
}

const ViewClass& multi_column_list_class() {
  static const ViewClass c{four_cc("CLST"), 48, [] {
                             // The multi-column class starts with a single untitled column.
                             ColumnDescription one{"", 0, 100, 100, 16, 4000, 0};
                             return std::unique_ptr<View>(
                                 new ListView(ListView::Kind::kMultiColumn, 0, 18, 0, std::span(&one, 1)));
                           }};
  return c;
}

void register_list_classes() {
  register_view_class(&list_class());
  register_view_class(&multi_column_list_class());
  // The tree's class is registered with the two list classes.
  register_view_class(&tree_class());
}

// [SECTION] Row drawing helpers

void draw_row_background(DrawContext& c, const Rect& row, uint32_t state) {
  // Unselected rows get no background.
  if (!(state & kRowSelected)) return;
  c.set_theme_colour(theme::kListSelection);
  if (state & kRowListActive) c.fill_rect(row);
  else c.frame_rect(row, 1);
}

void draw_cell_name(DrawContext& c, const Rect& cell, std::string_view bytes, uint16_t encoding, int16_t inset,
                    uint32_t state, unsigned font_number) {
  if (cell.empty() || bytes.empty()) return;
  // Selected text colour only for a selected row of an active list.
  bool selected = (state & kRowSelected) && (state & kRowListActive);
  Colour ink = theme_colour(selected ? theme::kListSelectedText : theme::kListText);
  Font f = font_for_number(font_number);
  int32_t x = cell.left + (inset > 0 ? inset : 0);
  // A negative inset right-aligns: cell.right 200, inset -4 and a name 50 wide give x 146. An
  // inset of zero starts at the cell's left.
  if (inset < 0) x = cell.right + inset - measure_name(f, bytes, encoding);
  int32_t y = (cell.top + cell.bottom - line_height(f)) / 2;
  // The name is cut one pixel inside each side of the cell.
  Rect clip{cell.left + 1, cell.top, cell.right - 1, cell.bottom};
  draw_name(c, f, x, y, &clip, bytes, encoding, ink);
}

void draw_cell_icon(DrawContext& c, const Rect& cell, unsigned icon, bool small_icons) {
  if (cell.width() <= 0) return;
  const int32_t side = small_icons ? 16 : 32;
  // Centred in the cell: a 40-pixel cell with a 16-pixel icon puts it 12 pixels in.
  Rect target{cell.left + (cell.width() - side) / 2, cell.top + (cell.height() - side) / 2, 0, 0};
  target.right = target.left + side;
  target.bottom = target.top + side;
  draw_icon(icon, c, &target, place::kCentre, kLookAsStored);
}

void draw_row_cells(DrawContext& c, const ListView& list, const Rect& row, std::span<const RowCell> cells,
                    uint32_t state, unsigned font_number) {
  for (const RowCell& cell : cells) {
    Rect r = list.cell_rect(row, cell.column);
    // Columns the header does not know or that have no width draw nothing.
    if (r.width() <= 0) continue;
    draw_cell_name(c, r, cell.text, cell.encoding, cell.inset, state, font_number);
  }
}

}  // namespace vh
