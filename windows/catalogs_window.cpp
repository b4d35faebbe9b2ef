// The Catalogs window: the list, its drawing, its menus and its drops.
#include "windows/catalogs_window.h"

#include <algorithm>
#include <array>

#include "windows/command_numbers.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/dropped_data.h"

namespace vh {

namespace {

using namespace catalogs_window;

// Cells are inset 6 pixels on their aligned side; a negative inset counts
// from the right edge.
constexpr int16_t kLeft = 6, kRight = -6;

const std::array<ColumnDescription, 6> kColumns{{
    {"", 0, 40, 40, 40, 40, column_flag::kFixed},
    {"Name", kLeft, 250, 250, 80, 800, column_flag::kInitiallySorted},
    {"Size", kRight, 80, 80, 80, 100, 0},
    {"Items", kRight, 80, 80, 80, 120, 0},
    {"Date Cataloged", kLeft, 250, 250, 130, 400, 0},
    {"Date Modified", kLeft, 250, 250, 120, 400, 0},
}};

constexpr uint32_t kListOptions = list_option::kSingleSelection | list_option::kContextMenu |
                                  list_option::kSelectionNotices | list_option::kDoubleClickOpens;

// The list itself is the window's only view; it takes drops of files
// anywhere on it, never on a row.
class CatalogsList : public ListView {
 public:
  CatalogsList()
      : ListView(Kind::kMultiColumn, scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 34,
                 kListOptions, kColumns) {}

  std::function<void(const DroppedData&)> dropped;

  bool drag_enter(const MouseEvent& e) override { return drag_over(e); }
  bool drag_over(const MouseEvent& e) override { return e.drag_data && e.drag_data->has_files(); }
  bool drop(const MouseEvent& e) override {
    if (!drag_over(e)) return false;
    if (dropped) dropped(*e.drag_data);
    return true;
  }
};

MenuItem item(uint32_t command, const char* title, bool enabled = true) {
  MenuItem i;
  i.command = command;
  i.title = title;
  i.flags = enabled ? 0 : kMenuItemDisabled;
  return i;
}

}  // namespace

CatalogsWindow::CatalogsWindow(WindowLayer& layer, CatalogRows& rows) : layer_(layer), rows_(rows) {
  using namespace window_style;
  // Placement 5: centred across, a third of the way down the work area.
  const uint32_t style = (5u << 27) | kCloseBox | kZoomBox | kMenuBox | kResizeGrip;
  window_ = layer.create_window({0, 0, kWidth, kHeight}, style, "\x10\x20Vellumhoard");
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
  list_->row_name = [this](int32_t index) {
    const CatalogRow* row = row_at(static_cast<uint32_t>(index));
    return row ? name_for_drawing(row->name, row->name_encoding) : std::string();
  };
  list_->draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    draw_row(row, state, c, rect);
  };
  list_->notice = [this](ListNotice kind, int32_t row, Modifiers modifiers) {
    if (kind == ListNotice::kSelectionChanged || kind == ListNotice::kClick) remember_selection();
    if ((kind == ListNotice::kOpen || kind == ListNotice::kEnter) && row >= 0)
      send_row_command(command::kOpenCatalog, row, modifiers);
  };
  list_->context_menu = [this](int32_t row, PopupMenu& menu, Modifiers) {
    fill_list_menu(row, menu);
    // The commands carry the clicked row.
    menu.handler = [this, row](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) send_row_command(n.command, row, n.modifiers);
    };
    return true;
  };
  list_->sort_changed = [this](int, int column) {
    rows_.sort_by(column);
    refresh();
  };
  window_->set_root(std::move(list));
  window_->context_menu_builder = [](Window*, PopupMenu& menu) { fill_window_menu(menu); };
  window_->box_handler = [this](Window* w, uint32_t, int which) {
    if (which == 0) zoom();
    else layer_.minimise(w);
  };
  refresh();
}

void CatalogsWindow::fill_window_menu(PopupMenu& menu) {
  menu.add_item(item(command::kAdd, "Add..."));
  menu.add_item(item(command::kBatchAdd, "Batch Add..."));
  menu.add_item(item(command::kFindEveryCatalog, "Find..."));
  menu.add_item(item(command::kSettings, "Settings"));
  menu.add_separator();
  menu.add_item(item(command::kAbout, "About"));
  menu.add_separator();
  menu.add_item(item(command::kQuit, "Exit Vellumhoard"));
}

void CatalogsWindow::fill_list_menu(int32_t row, PopupMenu& menu) const {
  bool on_row = row >= 0 && static_cast<size_t>(row) < rows_.size();
  menu.add_item(item(command::kAdd, "Add..."));
  menu.add_item(item(command::kFindInCatalog, "Find..."));
  menu.add_separator();
  menu.add_item(item(command::kRename, "Rename Item...", on_row));
  menu.add_item(item(command::kDelete, "Delete Item", on_row));
  menu.add_separator();
  menu.add_item(item(command::kExportCatalog, "Export To Text File...", on_row));
}

void CatalogsWindow::send_row_command(uint32_t command, int32_t row, uint32_t modifiers) {
  Notice n;
  n.command = command;
  n.kind = 1;
  n.value = static_cast<uint32_t>(row);
  n.modifiers = modifiers;
  window_->notify(n);
}

void CatalogsWindow::draw_row(int32_t index, uint32_t state, DrawContext& c, const Rect& rect) {
  const CatalogRow* row = row_at(static_cast<uint32_t>(index));
  if (!row) return;
  draw_row_background(c, rect, state);
  draw_cell_icon(c, list_->cell_rect(rect, kColumnIcon), row->icon, small_icons_);
  const RowCell cells[] = {
      {kColumnName, row->name, row->name_encoding, kLeft},
      {kColumnSize, row->size_text, kNameCp1252, kRight},
      {kColumnItems, row->item_count_text, kNameCp1252, kRight},
      {kColumnCatalogued, row->catalogued_text, kNameCp1252, kLeft},
      {kColumnModified, row->modified_text, kNameCp1252, kLeft},
  };
  draw_row_cells(c, *list_, rect, cells, state, font_);
}

CatalogRow* CatalogsWindow::row_at(uint32_t index) const {
  return index < rows_.size() ? rows_.rows()[index].get() : nullptr;
}

int32_t CatalogsWindow::index_of(uint16_t number) const {
  const auto& all = rows_.rows();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->number == number) return static_cast<int32_t>(i);
  return -1;
}

void CatalogsWindow::remember_selection() {
  selected_.clear();
  for (const RowSelection::Range& r : list_->rows().selection().ranges())
    for (int32_t i = r.first; i <= r.last; ++i)
      if (const CatalogRow* row = row_at(static_cast<uint32_t>(i))) selected_.push_back(row->number);
}

void CatalogsWindow::refresh() {
  list_->rows().deselect_all();
  list_->set_row_count(static_cast<int32_t>(rows_.size()));
  for (uint16_t number : selected_) {
    int32_t i = index_of(number);
    if (i >= 0) list_->rows().add(i);
  }
  remember_selection();
  list_->invalidate();
  if (refreshed) refreshed();
}

void CatalogsWindow::select(uint16_t number) {
  int32_t i = index_of(number);
  if (i < 0) return;
  list_->rows().select_only(i);
  list_->reveal_row(i);
  remember_selection();
}

void CatalogsWindow::set_small_icons(bool small) {
  small_icons_ = small;
  if (list_->rows().row_height() != (small ? 18 : 34)) list_->set_small_icons(small, kColumnIcon);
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
