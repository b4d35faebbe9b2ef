// The search results window: the strip with the icon and path line, the
// results list, its drawing, sorting and menus.
#include "windows/results_window.h"

#include <algorithm>
#include <array>

#include "windows/command_items.h"
#include "windows/command_numbers.h"
#include "windows/list_window_kit.h"
#include "engine/item_paths.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/big_endian.h"
#include "services/characters.h"
#include "services/date_formatter.h"
#include "services/number_text.h"
#include "services/theme_colours.h"

namespace vh {

using namespace results_window;
using namespace list_window;

namespace {

// Builds the search results window: a framed strip with a small icon and a one-line path label
// above a multi-column list backed by the SearchResults it owns. The list calls back into the
// window for row names, row drawing, selection and open notices, context menus and sort changes.
// Rows are indices into results_ in its current sorted order, and commands are sent to the window
// with the row index. After filling results_, call lay_out to sort and show it, and clear to empty
// it. show_selected_path rebuilds the path line from the catalog's item path block, ResultsRoot
// relays resizes to layout, and zoom fits the height to the list.
const std::array<ColumnDescription, 6> kColumns{{
    list_window::icon_column(),
    {"Name", kLeft, 270, 270, 80, 800, column_flag::kInitiallySorted},
    {"Size", kRight, 80, 80, 80, 100, 0},
    {"Catalog", kLeft, 200, 200, 80, 800, 0},
    {"Type", kLeft, 180, 180, 80, 800, 0},
    {"Date Modified", kLeft, 270, 270, 120, 400, 0},
}};

constexpr uint16_t kFolderIcon = 40;

// The window's root: lays the views out again when the window is resized.
class ResultsRoot : public Container {
 public:
  // Set by the constructor. While it is null, resizes do not trigger a re-layout.
  ResultsWindow* owner = nullptr;
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override {
    Container::bounds_changed(old_bounds, new_bounds);
    // Only a real change of bounds re-lays the strip, the path line and the list out.
    if (owner && !(old_bounds == new_bounds)) owner->layout(new_bounds);
  }
};

}  // namespace

// The plain frame behind the strip above the list.
class ResultsWindow::Strip : public View {
 public:
  void draw(DrawContext& c, const Rect&, uint32_t) override {
    c.set_theme_colour(theme::kPlainViewFrame);
    c.frame_rect(bounds, 1);
  }
};

ResultsWindow::ResultsWindow(WindowLayer& layer, CatalogRows& rows) : layer_(layer), rows_(rows) {
  using namespace window_style;
  const Rect content{0, 0, kWidth, kHeight};
  // Placement 5: centred across, a third of the way down the work area.
  const uint32_t style = (5u << 27) | kCloseBox | kZoomBox | kMenuBox | kResizeGrip;
  window_ = layer.create_window(content, style, kTitle);
  window_->close_command = command::kResultsHide;
  // The same limits apply to width and height.
  window_->set_size_limits(kMinSize, kMinSize, kMaxSize, kMaxSize);

  auto root = std::make_unique<ResultsRoot>();
  root->owner = this;
  apply_creation(*root, content, creation::kVisible, 0);
  root->flags |= view_flag::kCanFocus;
  // Escape hides the window, just as the close box does.
  root->cancel_command = command::kResultsHide;

  auto strip = std::make_unique<Strip>();
  // Starting one pixel outside the left, top and right edges leaves only the frame's bottom line
  // visible, as a rule under the strip.
  apply_creation(*strip, {-1, -1, kWidth + 1, kStripHeight}, creation::kVisible, 0);
  // The cast holds because adopt returns the view it was given.
  strip_ = static_cast<Strip*>(root->adopt(std::move(strip)));
  icon_view_ = static_cast<SmallIcon*>(root->adopt(make_small_icon({5, 5, 37, 37}, creation::kVisible, 0)));
  path_ = static_cast<Label*>(root->adopt(make_label({45, 5, kWidth - 5, 37}, creation::kVisible, "")));
  path_->one_line = true;

  auto list = make_multi_column_list({0, kStripHeight, kWidth, kHeight}, creation::kVisible, command::kResultsChoose,
                                     scroller_option::kVerticalBar | scroller_option::kHorizontalBar, kRowHeight,
                                     kListOptions, kColumns);
  list->flags |= view_flag::kCanFocus;
  list_ = static_cast<ListView*>(root->adopt(std::move(list)));
  // Rows outside results_ give an empty name.
  list_->row_name = [this](int32_t index) {
    const ResultEntry* e = entry_at(index);
    return e ? name_for_drawing(e->name_view(), e->name_encoding) : std::string();
  };
  list_->draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    draw_row(row, state, c, rect);
  };
  // Clicks and selection changes both send kResultsChoose with the first selected row. Open and
  // Enter send kResultsShowInCatalog only when the row holds a result.
  list_->notice = [this](ListNotice kind, int32_t row, Modifiers modifiers) {
    // The path line follows the selection, whatever changed it.
    if (kind == ListNotice::kSelectionChanged || kind == ListNotice::kClick)
      send_row_command(*window_, command::kResultsChoose, list_->rows().first_selected(), modifiers);
    if ((kind == ListNotice::kOpen || kind == ListNotice::kEnter) && entry_at(row))
      send_row_command(*window_, command::kResultsShowInCatalog, row, modifiers);
  };
  list_->context_menu = [this](int32_t row, PopupMenu& menu, Modifiers) {
    fill_list_menu(row, menu);
    // The commands carry the clicked row.
    menu.handler = [this, row](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) send_row_command(*window_, n.command, row, n.modifiers);
    };
    return true;
  };
  list_->sort_changed = [this](int, int column) {
    // The selection stays on the same result, in view.
    using ResultKey = std::pair<uint16_t, uint32_t>;  // catalog, item
    // Results are keyed by (catalog, item) rather than by index, because sorting moves them. After
    // sorting, a linear search finds the key's new row, or gives -1 when it is no longer there.
    change_keeping_selection<ResultKey>(
        *list_,
        [this](int32_t row) -> std::optional<ResultKey> {
          const ResultEntry* e = entry_at(row);
          return e ? std::optional<ResultKey>(ResultKey{e->catalog, e->item}) : std::nullopt;
        },
        [&] {
          results_.sort_by(column);
          return static_cast<int32_t>(results_.size());
        },
        [this](const ResultKey& key) {
          for (size_t i = 0; i < results_.size(); ++i)
            if (results_[i].catalog == key.first && results_[i].item == key.second) return static_cast<int32_t>(i);
          return -1;
        },
        true);
  };
  root->set_focused_child(list_);
  window_->set_root(std::move(root));
  window_->context_menu_builder = [](Window*, PopupMenu& menu) { fill_window_menu(menu); };
  // The zoom box calls zoom().
  list_window::handle_boxes(layer_, *window_, [this] { zoom(); });
}

// Applies the same geometry as the constructor to a new content size. Views are only moved when
// their bounds actually differ.
void ResultsWindow::layout(const Rect& content) {
  const int32_t w = content.width(), h = content.height();
  auto place = [](View* v, const Rect& r) {
    if (v && !(v->bounds == r)) set_view_bounds(v, r);
  };
  place(strip_, {-1, -1, w + 1, kStripHeight});
  // The right edge never goes below 46, so the label, which starts at 45, keeps at least one pixel
  // of width. For example, a 30-wide window gives right = 46, not 25.
  place(path_, {45, 5, std::max(w - 5, 46), 37});
  // The bottom is at least kStripHeight + 1 = 44, so the list never gets an inverted rectangle.
  place(list_, {0, kStripHeight, w, std::max(h, kStripHeight + 1)});
}

void ResultsWindow::fill_window_menu(PopupMenu& menu) {
  menu.add_item(command_item(command::kExportList));
}

void ResultsWindow::fill_list_menu(int32_t row, PopupMenu& menu) const {
  // Each item is built with this window and the clicked row, so the command carries that row.
  menu.add_item(command_item(command::kResultsGetInfo, window_, row));
  menu.add_item(command_item(command::kResultsShowInCatalog, window_, row));
  menu.add_item(command_item(command::kResultsShowReal, window_, row));
  menu.add_item(command_item(command::kResultsOpenReal, window_, row));
  menu.add_separator();
  menu.add_item(command_item(command::kExportList, window_, row));
}

// [SECTION] Filling

void ResultsWindow::clear() {
  results_.clear();
  // The selection is dropped before the row count goes to zero, and the title loses its count.
  list_->rows().deselect_all();
  list_->set_row_count(0);
  list_->invalidate();
  set_icon(0);
  path_->set_text("");
  window_->set_title(kTitle);
}

void ResultsWindow::lay_out(bool capped) {
  int sort = list_->header()->sort_column();
  // With no sort column chosen, the results are sorted by name.
  results_.sort_by(sort == ColumnHeader::kNoColumn ? results_column::kName : sort);
  // Old selection indices would point at different results after the sort, so the selection is
  // cleared and the list scrolls back to its first row.
  list_->rows().deselect_all();
  list_->set_row_count(static_cast<int32_t>(results_.size()));
  list_->reveal_row(0);
  list_->invalidate();
  size_t n = results_.size();
  // For example, 1 result gives "Search Results: 1 item", and 42 results with capped set gives
  // "Search Results: 42 items (limit reached)".
  window_->set_title(std::string(kTitle) + ": " + std::to_string(n) + (n == 1 ? " item" : " items") +
                    (capped ? " (limit reached)" : ""));
}

void ResultsWindow::show_in_front() {
  window_->show(true);
  layer_.forget_minimised(window_);
  layer_.activate(window_);
}

void ResultsWindow::hide() { window_->show(false); }

const ResultEntry* ResultsWindow::entry_at(int32_t row) const {
  // Negative rows, such as the one given when nothing is selected, yield null just like rows past
  // the end.
  if (row < 0 || static_cast<size_t>(row) >= results_.size()) return nullptr;
  return &results_[static_cast<size_t>(row)];
}

// [SECTION] The path line

void ResultsWindow::set_icon(uint16_t icon) {
  icon_ = icon;
  icon_view_->icon = icon;
  icon_view_->invalidate();
}

std::string_view ResultsWindow::path_line() const { return path_->text(); }

ShownName ResultsWindow::shown_path_line() const { return path_->shown_name(); }

// Decodes the item path block: a big-endian 16-bit count, then for each name a 16-bit encoding, a
// length byte and that many bytes. Any truncation, a missing catalog row or an unloaded catalog
// gives kItemNotFound. For example, names "Disk" and "Docs" under a row named "Disk" give
// "Disk/Docs". If the row is named "Backup", the result is "[Backup]  Disk/Docs". A count of zero
// gives an empty path, or "/" for a folder.
std::string ResultsWindow::path_text(const ResultEntry& entry, size_t* name_length) const {
  if (name_length) *name_length = 0;
  CatalogRow* row = rows_.find_by_number(entry.catalog);
  if (!row || !row->catalog) return kItemNotFound;
  std::vector<uint8_t> block = catalog_item_path(row->catalog.get(), entry.item);
  if (block.size() < 2) return kItemNotFound;
  uint32_t count = read_be16(block.data());
  std::string path;
  size_t at = 2;
  for (uint32_t i = 0; i < count; ++i) {
    // Checks that the 3-byte header fits before reading the encoding and length.
    if (at + 3 > block.size()) return kItemNotFound;
    uint16_t encoding = read_be16(block.data() + at);
    uint8_t length = block[at + 2];
    at += 3;
    if (at + length > block.size()) return kItemNotFound;
    std::string_view name(reinterpret_cast<const char*>(block.data()) + at, length);
    at += length;
    // Only the first name, the catalogued root, is compared with the row's name and encoding.
    if (i == 0 && (name != row->name || encoding != row->name_encoding)) {
      // The catalogued root was named otherwise: the catalog says where.
      path += '[';
      std::string_view catalog = row->name;
      // Cut between characters.
      size_t cut = prefix_within(catalog, row->name_encoding, kPathCatalogName);
      append_utf8_name(path, catalog.substr(0, cut), row->name_encoding);
      path += "]  ";
    }
    if (i > 0) path += '/';
    size_t name_start = path.size();
    append_utf8_name(path, name, encoding);
    // Overwritten on each pass, so it ends up as the byte length of the last name, which is the
    // item's own name.
    if (name_length) *name_length = path.size() - name_start;
  }
  if (entry.folder) {
    path += '/';
    if (name_length) ++*name_length;
  }
  return path;
}

void ResultsWindow::show_selected_path() {
  const ResultEntry* e = entry_at(list_->rows().first_selected());
  if (!e) {
    set_icon(0);
    path_->set_text("");
    return;
  }
  set_icon(e->icon);
  // The path is UTF-8, whatever the encodings of its names; however deep,
  // the item's own name stays in view.
  size_t name_length = 0;
  std::string path = path_text(*e, &name_length);
  // The name length lets the label keep that tail whole when it shortens the line.
  path_->set_name(path, kNameRawBytes, name_length);
}

std::vector<ExportItem> ResultsWindow::export_items() const {
  std::vector<ExportItem> items;
  items.reserve(results_.size());
  // Follows the current sort order of results_.
  for (const ResultEntry& e : results_.entries()) items.push_back({e.catalog, e.folder, e.item});
  return items;
}

// [SECTION] Drawing and the zoom box

void ResultsWindow::draw_row(int32_t index, uint32_t state, DrawContext& c, const Rect& rect) {
  const ResultEntry* e = entry_at(index);
  if (!e) return;
  // Draws the row's start and the icon column, in the small or large icon size.
  draw_row_start(c, *list_, rect, state, results_column::kIcon, e->icon, small_icons_);
  // Size and date texts are made for the rows drawn only.
  char size[16];
  // compact_size_text writes into the 16-byte buffer and returns the length used.
  std::string_view size_text(size, compact_size_text(e->size, size, sizeof size));
  char date[64];
  // A single static formatter serves every row drawn.
  static const DateFormatter dates(date_flags::kNumericLocalWithTime);
  // A modified time of zero is shown as "-".
  std::string_view date_text = e->modified ? std::string_view(date, dates.format(e->modified, date)) : "-";
  const ResultCatalog& catalog = results_.catalog_of(*e);
  const RowCell cells[] = {
      {results_column::kName, e->name_view(), e->name_encoding, kLeft},
      {results_column::kSize, size_text, kNameCp1252, kRight},
      {results_column::kCatalog, catalog.name, catalog.name_encoding, kLeft},
      {results_column::kType, results_.type_of(*e), e->type_encoding, kLeft},
      {results_column::kDate, date_text, kNameCp1252, kLeft},
  };
  draw_row_cells(c, *list_, rect, cells, state, font_);
}

void ResultsWindow::set_small_icons(bool small) {
  small_icons_ = small;
  list_window::set_small_icons(*list_, small, results_column::kIcon);
}

void ResultsWindow::set_list_font(uint8_t font) {
  // Choosing the current font again skips the redraw.
  if (font == font_) return;
  font_ = font;
  list_->invalidate();
}

// Resets the width to kWidth and sets the height to what the list needs. For example, a work area
// bottom of 1000, frame bottom 800, content bottom 790 and content top 100 give room = 1000 - 10 -
// 100 = 890. A list needing 1200 plus the strip is then capped at 890. When room is below 150, the
// floor of kZoomMinHeight wins.
void ResultsWindow::zoom() {
  Rect content = window_->content_bounds();
  // The list lies below the strip: its rows with its header, bars and border.
  int64_t height = kStripHeight + list_->fitting_height();
  // Many rows: as far down as the screen's work area goes, so the frame's
  // bottom and its grip stay where the user can reach them.
  const Rect frame = window_->native.frame;
  const Rect area = layer_.work_area_near(frame);
  // Computed in 64 bits so the subtraction cannot overflow int32_t.
  const int64_t room = int64_t{area.bottom} - (frame.bottom - content.bottom) - content.top;
  height = std::min(height, std::max<int64_t>(room, kZoomMinHeight));
  height = std::clamp<int64_t>(height, kZoomMinHeight, kMaxSize);
  window_->set_content_bounds({content.left, content.top, content.left + kWidth,
                               content.top + static_cast<int32_t>(height)});
}

}  // namespace vh
