// The search results window: every item the last search found, across the
// catalogs searched, with the catalog each belongs to. Selecting a result
// shows its icon and full catalogued path above the list. It is built once
// at start-up, hidden; each successful search fills and shows it; closing
// it hides it.
//
// The window keeps the results (engine/search_results.h) and what it shows;
// its commands go to the application with the clicked row's index in the
// notice's value. Results refer to catalogs by number, so a catalog deleted
// or replaced while its results are listed leaves them in the list with
// nothing behind them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalog_rows.h"
#include "engine/export_job.h"
#include "engine/search_results.h"
#include "framework/windows/window.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"

namespace vh {

class Label;
class PopupMenu;
class SmallIcon;

namespace results_window {
inline constexpr int32_t kWidth = 600, kHeight = 350;
inline constexpr int32_t kMinSize = 100, kMaxSize = 32767;
// The strip above the list: the selected result's icon and its path on one
// line.
inline constexpr int32_t kStripHeight = 43;
// Zooming fits the strip and the list, every row shown without scrolling
// (as far as the screen allows), at least kZoomMinHeight high.
inline constexpr int32_t kZoomMinHeight = 150;
// Catalog names longer than this are cut in the path line.
inline constexpr size_t kPathCatalogName = 60;
inline constexpr const char* kTitle = "Search Results";
inline constexpr const char* kItemNotFound = "(item not found)";
}  // namespace results_window

class ResultsWindow {
 public:
  ResultsWindow(WindowLayer& layer, CatalogRows& rows);
  ResultsWindow(const ResultsWindow&) = delete;
  ResultsWindow& operator=(const ResultsWindow&) = delete;

  Window* window() const { return window_; }
  ListView* list() const { return list_; }
  SearchResults& results() { return results_; }
  const SearchResults& results() const { return results_; }

  // Frees every result and empties the list, the icon and the path line.
  void clear();
  // Sorts the results by the list's sort column, shows every row and
  // titles the window with the count, saying so when the search stopped
  // at the most results kept (`capped`).
  void lay_out(bool capped = false);
  void show_in_front();
  void hide();

  // The result at a row of the list (as shown), or null.
  const ResultEntry* entry_at(int32_t row) const;
  // The path line and icon follow the first selected row (command 1025).
  void show_selected_path();
  std::string_view path_line() const;
  uint16_t shown_icon() const { return icon_; }
  // The path line of a result: its catalogued path, "[catalog]  " before it
  // when the catalogued root has another name, "/" after a folder;
  // "(item not found)" when its catalog is gone. `name_length` gets the
  // length of the item's own name at its end (with the "/" of a folder).
  std::string path_text(const ResultEntry& entry, size_t* name_length = nullptr) const;
  // The path line as drawn now: one line, shortened in its middle to the
  // window's width, the item's own name kept whole at its end; in the
  // encoding it is drawn in (UTF-8 when the path has characters
  // Windows-1252 lacks).
  ShownName shown_path_line() const;

  // Every result in the order shown, for an export.
  std::vector<ExportItem> export_items() const;

  void set_small_icons(bool small);
  bool small_icons() const { return small_icons_; }
  void set_list_font(uint8_t font);
  uint8_t list_font() const { return font_; }
  void zoom();
  void layout(const Rect& content);

  static void fill_window_menu(PopupMenu& menu);
  void fill_list_menu(int32_t row, PopupMenu& menu) const;

 private:
  class Strip;
  void draw_row(int32_t row, uint32_t state, DrawContext& c, const Rect& rect);
  void set_icon(uint16_t icon);

  WindowLayer& layer_;
  CatalogRows& rows_;
  SearchResults results_;
  Window* window_ = nullptr;
  Strip* strip_ = nullptr;
  SmallIcon* icon_view_ = nullptr;
  Label* path_ = nullptr;
  ListView* list_ = nullptr;
  uint16_t icon_ = 0;
  bool small_icons_ = false;
  uint8_t font_ = 100;
};

}  // namespace vh
