// The Catalogs window: the program's main window, one row per catalog with
// its icon, name, size, item count and dates, sorted by the column the user
// clicked. Its menus, the rows' commands and the folders dropped on it go to
// the application; the window keeps only what it shows.
//
// Commands that concern a row carry the row's index in the notice's value.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/catalog_rows.h"
#include "framework/windows/window.h"
#include "framework/lists/list_view.h"

namespace vh {

class DroppedData;

namespace catalogs_window {
inline constexpr int32_t kWidth = 464, kHeight = 410;
inline constexpr int32_t kMinWidth = 100, kMinHeight = 64, kMaxSize = 32767;
// Zooming fits the list: every row shows without scrolling, the window at
// least kZoomMinHeight high and kWidth wide.
inline constexpr int32_t kZoomMinHeight = 150;
// Shown in the list while there is no catalog.
inline constexpr const char* kEmptyHint = "No catalogs yet. Choose Add... (Ctrl+K) or drop a folder here.";
}  // namespace catalogs_window

class CatalogsWindow {
 public:
  CatalogsWindow(WindowLayer& layer, CatalogRows& rows);
  CatalogsWindow(const CatalogsWindow&) = delete;
  CatalogsWindow& operator=(const CatalogsWindow&) = delete;

  // Items dropped from the file manager (accepted only when they carry
  // files, and on the list as a whole).
  std::function<void(const DroppedData& data)> on_drop;
  // Called after the list showed the rows again.
  std::function<void()> refreshed;

  Window* window() const { return window_; }
  ListView* list() const { return list_; }

  // The rows changed (added, removed, renamed, sorted): the list shows them
  // again and the selection stays on the same catalogs.
  void refresh();
  // The row of an index a command carried; null for a stale index.
  CatalogRow* row_at(uint32_t index) const;
  int32_t index_of(uint16_t number) const;
  // Selects the row of a catalog and brings it into view.
  void select(uint16_t number);

  void set_small_icons(bool small);
  bool small_icons() const { return small_icons_; }
  void set_list_font(uint8_t font) { font_ = font; }
  uint8_t list_font() const { return font_; }
  // The zoom box: the height fits the rows, the width stays (at least the
  // initial width).
  void zoom();

  // The menus, filled as the window opens them.
  static void fill_window_menu(PopupMenu& menu);
  // The list menu for a row, or for the area below the rows (-1).
  void fill_list_menu(int32_t row, PopupMenu& menu) const;

 private:
  void draw_row(int32_t row, uint32_t state, DrawContext& c, const Rect& rect);
  void remember_selection();

  WindowLayer& layer_;
  CatalogRows& rows_;
  Window* window_ = nullptr;
  ListView* list_ = nullptr;
  std::vector<uint16_t> selected_;  // catalog numbers
  bool small_icons_ = false;
  uint8_t font_ = 100;
};

}  // namespace vh
