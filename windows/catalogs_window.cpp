// The Catalogs window: the list, its drawing, its menus and its drops.
#include "windows/catalogs_window.h"

#include <algorithm>
#include <array>

#include "windows/command_items.h"
#include "windows/command_numbers.h"
#include "windows/list_window_kit.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/dropped_data.h"

namespace vh {

namespace {

using namespace catalogs_window;
using namespace list_window;

// The order here gives each column its index, which the kColumn constants in draw_row refer to;
// Name is the column sorted at first.
const std::array<ColumnDescription, 6> kColumns{{
    list_window::icon_column(),
    {"Name", kLeft, 250, 250, 80, 800, column_flag::kInitiallySorted},
    {"Size", kRight, 80, 80, 80, 100, 0},
    {"Items", kRight, 80, 80, 80, 120, 0},
    {"Date Cataloged", kLeft, 250, 250, 130, 400, 0},
    {"Date Modified", kLeft, 250, 250, 120, 400, 0},
}};

// The list itself is the window's only view; it takes drops of files
// anywhere on it, never on a row.
class CatalogsList : public ListView {
 public:
  // Both scroll bars, with the row height and options taken from the list kit.
  CatalogsList()
      : ListView(Kind::kMultiColumn, scroller_option::kVerticalBar | scroller_option::kHorizontalBar, kRowHeight,
                 kListOptions, kColumns) {}

  // Set by CatalogsWindow to forward to on_drop.
  std::function<void(const DroppedData&)> dropped;

  // drag_enter and drag_over share one test: drag data must be present and carry files.
  bool drag_enter(const MouseEvent& e) override { return drag_over(e); }
  bool drag_over(const MouseEvent& e) override { return e.drag_data && e.drag_data->has_files(); }
  // The test is run again on drop. The drop counts as taken (true) even when no dropped callback
  // is set.
  bool drop(const MouseEvent& e) override {
    if (!drag_over(e)) return false;
    if (dropped) dropped(*e.drag_data);
    return true;
  }
};

}  // namespace

CatalogsWindow::CatalogsWindow(WindowLayer& layer, CatalogRows& rows) : layer_(layer), rows_(rows) {
  using namespace window_style;
  // Placement 5: centred across, a third of the way down the work area.
  const uint32_t style = (5u << 27) | kCloseBox | kZoomBox | kMenuBox | kResizeGrip;
  // The window owns the list once set_root runs; list_ is kept as a raw pointer into it.
  window_ = layer.create_window({0, 0, kWidth, kHeight}, style, "\x10\x20Vellumhoard");
  // Closing the main window sends kQuit.
  window_->close_command = command::kQuit;
  window_->set_size_limits(kMinWidth, kMinHeight, kMaxSize, kMaxSize);

  auto list = std::make_unique<CatalogsList>();
  apply_creation(*list, {0, 0, kWidth, kHeight}, creation::kVisible, command::kOpenCatalog);
  list->flags |= view_flag::kCanFocus;
  list->view_class = &multi_column_list_class();
  list->layout();
  list->set_empty_text(kEmptyHint);
  list->dropped = [this](const DroppedData& data) {
    if (on_drop) on_drop(data);
  };
  list_ = list.get();
  // A stale index draws as an empty name instead of failing.
  list_->row_name = [this](int32_t index) {
    const CatalogRow* row = row_at(static_cast<uint32_t>(index));
    return row ? name_for_drawing(row->name, row->name_encoding) : std::string();
  };
  list_->draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    draw_row(row, state, c, rect);
  };
  // A selection change or a click updates selected_. Open and Enter send kOpenCatalog with the row
  // index only for a real row; row -1, the area below the rows, sends nothing.
  list_->notice = [this](ListNotice kind, int32_t row, Modifiers modifiers) {
    if (kind == ListNotice::kSelectionChanged || kind == ListNotice::kClick) remember_selection();
    if ((kind == ListNotice::kOpen || kind == ListNotice::kEnter) && row >= 0)
      send_row_command(*window_, command::kOpenCatalog, row, modifiers);
  };
  // The handler sends the chosen command with the row the menu was opened on, not the current
  // selection.
  list_->context_menu = [this](int32_t row, PopupMenu& menu, Modifiers) {
    fill_list_menu(row, menu);
    // The commands carry the clicked row.
    menu.handler = [this, row](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) send_row_command(*window_, n.command, row, n.modifiers);
    };
    return true;
  };
  // rows_ itself is reordered, so indexes move. refresh() then puts the selection back by catalog
  // number.
  list_->sort_changed = [this](int, int column) {
    rows_.sort_by(column);
    refresh();
  };
  window_->set_root(std::move(list));
  window_->context_menu_builder = [](Window*, PopupMenu& menu) { fill_window_menu(menu); };
  list_window::handle_boxes(layer_, *window_, [this] { zoom(); });
  refresh();
}

void CatalogsWindow::fill_window_menu(PopupMenu& menu) {
  menu.add_item(command_item(command::kAdd));
  menu.add_item(command_item(command::kBatchAdd));
  menu.add_item(command_item(command::kFindEveryCatalog));
  menu.add_item(command_item(command::kSettings));
  menu.add_separator();
  menu.add_item(command_item(command::kAbout));
  menu.add_separator();
  menu.add_item(command_item(command::kQuit));
}

void CatalogsWindow::fill_list_menu(int32_t row, PopupMenu& menu) const {
  menu.add_item(command_item(command::kAdd, window_, row));
  menu.add_item(command_item(command::kFindInCatalog, window_, row));
  menu.add_separator();
  menu.add_item(command_item(command::kRename, window_, row));
  menu.add_item(command_item(command::kDelete, window_, row));
  menu.add_separator();
  menu.add_item(command_item(command::kExportCatalog, window_, row));
}

// For an index past the rows nothing is drawn. The name uses its stored encoding; the other cells
// are preformatted Windows-1252 texts.
void CatalogsWindow::draw_row(int32_t index, uint32_t state, DrawContext& c, const Rect& rect) {
  const CatalogRow* row = row_at(static_cast<uint32_t>(index));
  if (!row) return;
  draw_row_start(c, *list_, rect, state, kColumnIcon, row->icon, small_icons_);
  const RowCell cells[] = {
      {kColumnName, row->name, row->name_encoding, kLeft},
      {kColumnSize, row->size_text, kNameCp1252, kRight},
      {kColumnItems, row->item_count_text, kNameCp1252, kRight},
      {kColumnCatalogued, row->catalogued_text, kNameCp1252, kLeft},
      {kColumnModified, row->modified_text, kNameCp1252, kLeft},
  };
  draw_row_cells(c, *list_, rect, cells, state, font_);
}

// The index is unsigned, so -1 cast to uint32_t becomes 4294967295, which fails the size check and
// gives null, as does any index left over after rows are removed.
CatalogRow* CatalogsWindow::row_at(uint32_t index) const {
  return index < rows_.size() ? rows_.rows()[index].get() : nullptr;
}

// A linear search by catalog number; -1 when no row has that number.
int32_t CatalogsWindow::index_of(uint16_t number) const {
  const auto& all = rows_.rows();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->number == number) return static_cast<int32_t>(i);
  return -1;
}

void CatalogsWindow::remember_selection() {
  // By catalog number: the rows change (and move) before refresh() shows them.
  selected_ = selected_keys<uint16_t>(*list_, [this](int32_t i) -> std::optional<uint16_t> {
    const CatalogRow* row = row_at(static_cast<uint32_t>(i));
    return row ? std::optional<uint16_t>(row->number) : std::nullopt;
  });
}

// The saved numbers are mapped to their new indexes first. The selection is then read back so
// selected_ matches what the list shows, and only then are listeners told.
void CatalogsWindow::refresh() {
  restore_selection(*list_, static_cast<int32_t>(rows_.size()), selected_,
                    [this](uint16_t number) { return index_of(number); });
  remember_selection();
  if (refreshed) refreshed();
}

// An unknown number changes nothing. Otherwise the selection becomes that one row, brought into
// view and remembered.
void CatalogsWindow::select(uint16_t number) {
  int32_t i = index_of(number);
  if (i < 0) return;
  list_->rows().select_only(i);
  list_->reveal_row(i);
  remember_selection();
}

// draw_row reads small_icons_ for the icon column; the kit adjusts the list itself.
void CatalogsWindow::set_small_icons(bool small) {
  small_icons_ = small;
  list_window::set_small_icons(*list_, small, kColumnIcon);
}

void CatalogsWindow::zoom() {
  Rect content = window_->content_bounds();
  // The list fills the window: its rows with its header, bars and border.
  int64_t height = std::clamp<int64_t>(list_->fitting_height(), kZoomMinHeight, kMaxSize);
  int32_t width = std::max(content.width(), kWidth);
  window_->set_content_bounds({content.left, content.top, content.left + width,
                               content.top + static_cast<int32_t>(height)});
}

}  // namespace vh
