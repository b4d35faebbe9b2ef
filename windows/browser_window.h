// The catalog browser: one catalog shown the way a file manager shows a
// disk, without the disk: the folder tree on the left, the entries of the
// shown folder in the file list on the right, "Back", the path menu and the
// item count above, and the filter box that appears below the list when the
// user types.
//
// The window never keeps a pointer to its catalog: it asks the catalog rows
// for it by the catalog's number whenever it reads, so a window whose
// catalog went (deleted or replaced) reads nothing until the application
// closes it. Its commands go to the application's command handler, which
// calls `command` for those that concern only the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/catalog_rows.h"
#include "framework/windows/window.h"
#include "windows/browser_entries.h"

namespace vh {

class Container;
class Label;
class ListView;
class PopupButton;
class PopupMenu;
class Splitter;
class TextBox;
class TreeView;

namespace browser_window {
inline constexpr int32_t kWidth = 620, kHeight = 378;
inline constexpr int32_t kMinSize = 150;
inline constexpr int32_t kZoomWidth = 800, kZoomHeight = 600;
// The filter box's height plus the gap above it: the list gives up this
// much at its bottom while the box shows.
inline constexpr int32_t kFilterRoom = 30;
inline constexpr uint16_t kTreeWidthNotSaved = 0xFFFF;
inline constexpr int32_t kNodeHeight = 17, kLevelStep = 20;
inline constexpr uint16_t kFolderIcon = 40;
// Events of the folder tree, as command 1023 carries them.
inline constexpr uint32_t kTreeChosen = 1, kTreeExpanded = 8, kTreeCollapsed = 9;
}  // namespace browser_window

// What a browser opens with (the application's browser defaults and list
// settings).
struct BrowserSettings {
  Rect frame{};              // the whole frame; empty when never saved
  uint16_t tree_width = browser_window::kTreeWidthNotSaved;
  std::array<uint8_t, 32> layout{};  // the file list's column layout record, zeroes when never saved
  bool small_icons = false;
  uint8_t list_font = 100;
};

class BrowserWindow {
 public:
  BrowserWindow(WindowLayer& layer, CatalogRows& rows, uint16_t catalog, const BrowserSettings& settings);
  ~BrowserWindow();
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  uint16_t catalog_number() const { return catalog_; }
  Window* window() const { return window_; }
  ListView* list() const { return list_; }
  TreeView* tree() const { return tree_; }
  TextBox* filter_box() const { return filter_; }
  PopupButton* path_menu() const { return path_; }
  Label* count_label() const { return count_; }
  Splitter* splitter() const { return splitter_; }
  const BrowserEntries& entries() const { return entries_; }

  // [SECTION] Operations
  // Shows a folder's entries (nothing when it is shown already, or is not
  // a folder of the catalog).
  void show_folder(uint32_t folder);
  std::optional<uint32_t> shown_folder() const { return folder_; }
  // Selects the visible entry of an item and scrolls it into view.
  void select_item(uint32_t item);
  // Goes up `levels` folders; nothing when that passes the root.
  void go_up(uint32_t levels);
  // Fills the tree's top level with the root's folders.
  void fill_tree();
  void set_small_icons(bool small);
  void set_list_font(uint8_t font);
  uint8_t list_font() const { return font_; }
  bool small_icons() const { return small_icons_; }
  void zoom();
  // The filter text changed, the sort column changed: the list again.
  void rebuild_visible();

  // The commands that concern only this window (1016, 1017, 1018, 1023);
  // false for others.
  bool command(const Notice& notice);
  // The visible entry a command's value names, or null when stale.
  const BrowserEntry* entry_at(uint32_t row) const { return entries_.visible(row); }

  // What "Save Window Location/Size" keeps.
  Rect frame() const;
  uint16_t tree_width() const;
  void write_layout(std::array<uint8_t, 32>& out) const;

  // The menus, as the window opens them.
  static void fill_window_menu(PopupMenu& menu);
  void fill_list_menu(int32_t row, PopupMenu& menu) const;

  // A line for each change a test driving the real program waits for.
  std::function<void(const std::string&)> trace;

 private:
  const Catalog* catalog() const;
  void build(const BrowserSettings& settings);
  void draw_row(int32_t row, uint32_t state, DrawContext& c, const Rect& rect);
  void draw_node(uint32_t node, uint32_t state, DrawContext& c, const Rect& rect);
  void send(uint32_t command, uint32_t kind, uint32_t value, uint32_t modifiers = 0);
  void fill_path_menu();
  void set_count(size_t count);
  // The tree's nodes: the folders directly inside a folder.
  void load_nodes(uint32_t parent_node, uint32_t folder);
  bool has_sub_folder(uint32_t folder) const;
  void tree_event(uint32_t event, uint32_t node);
  void forget_nodes_below(uint32_t node);
  void select_node_of_folder();
  // The typed-text rule: true when the key was taken.
  bool key(const KeyEvent& e);
  // After a key the filter box handled itself (a paste, a cut) or a drop
  // of text: the visible entries follow its text.
  void filter_edited();
  void show_filter(bool show);
  void trace_rows();
  void trace_nodes(uint32_t parent);

  WindowLayer& layer_;
  CatalogRows& rows_;
  uint16_t catalog_;
  Window* window_ = nullptr;
  Container* root_ = nullptr;
  ListView* list_ = nullptr;
  TreeView* tree_ = nullptr;
  TextBox* filter_ = nullptr;
  PopupButton* path_ = nullptr;
  Label* count_ = nullptr;
  Splitter* splitter_ = nullptr;
  BrowserEntries entries_;
  std::optional<uint32_t> folder_;
  // The filter text the visible entries were last built with.
  std::string applied_filter_;
  uint16_t applied_filter_encoding_ = 0;
  // The folders of the path menu, the shown one first.
  std::vector<uint32_t> path_items_;
  // Item numbers and names of the tree's nodes, by node.
  struct NodeData {
    uint32_t item;
    uint16_t encoding;
    std::string name;
  };
  std::unordered_map<uint32_t, NodeData> nodes_;
  bool small_icons_ = false;
  uint8_t font_ = 100;
};

}  // namespace vh
