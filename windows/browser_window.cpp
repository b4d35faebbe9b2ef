// The catalog browser window: its views, the folder it shows, the path
// menu, the folder tree and the filter box.
#include "windows/browser_window.h"

#include <algorithm>
#include <array>

#include "windows/command_items.h"
#include "windows/command_numbers.h"
#include "windows/list_window_kit.h"
#include "framework/controls/typed_text.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/fonts.h"
#include "framework/lists/list_tree.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/splitter.h"
#include "framework/controls/text_box.h"
#include "services/number_text.h"

namespace vh {

namespace {

using namespace browser_window;
using namespace list_window;

const std::array<ColumnDescription, 5> kColumns{{
    list_window::icon_column(),
    {"Name", kLeft, 270, 270, 80, 800, column_flag::kInitiallySorted},
    {"Size", kRight, 80, 80, 80, 100, 0},
    {"Type", kLeft, 180, 180, 80, 800, 0},
    {"Date Modified", kLeft, 270, 270, 120, 400, 0},
}};

// Which edges of a view follow the window's size (the options byte).
namespace follow {
constexpr uint32_t kLeft = 0x01, kTop = 0x02, kRight = 0x04, kBottom = 0x08;
}

// The root container: every key passes the browser's typed-text rule first;
// after a key it left to the normal handling (a paste or a cut in the
// filter box) and after a drop of text, the filter is looked at again.
class BrowserRoot : public Container {
 public:
  std::function<bool(const KeyEvent&)> filter_keys;
  std::function<void()> after_edit;
  void key_down(const KeyEvent& e) override {
    if (filter_keys && filter_keys(e)) return;
    Container::key_down(e);
    if (after_edit) after_edit();
  }
  void key_repeat(const KeyEvent& e) override {
    if (filter_keys && filter_keys(e)) return;
    Container::key_repeat(e);
    if (after_edit) after_edit();
  }
  bool drop(const MouseEvent& e) override {
    bool taken = Container::drop(e);
    if (after_edit) after_edit();
    return taken;
  }
};

// Keys that move in the list or act on it; they never open the filter box.
bool navigates(Key code) {
  switch (code) {
    case Key::kKeypadEnter:
    case Key::kTab:
    case Key::kReturn:
    case Key::kHome:
    case Key::kEnd:
    case Key::kPageUp:
    case Key::kPageDown:
    case Key::kUp:
    case Key::kDown:
    case Key::kLeft:
    case Key::kRight:
    case Key::kEscape:
    case Key::kBackspace:
    case Key::kLeftAlt:
    case Key::kRightAlt:
      return true;
    default:
      return false;
  }
}

// Whether a key press types a character (a modifier, a function key or
// Delete alone types nothing and must not open an empty filter box).
// A character of any script (the controls type nothing).
bool types_text(const KeyEvent& e) {
  if (e.typed) return e.typed >= 0x20 && e.typed != 0x7F && !(e.typed >= 0x80 && e.typed < 0xA0);
  return e.character >= 0x20 && e.character != 0x7F && e.character <= 0xFF;
}

size_t filter_length(const TextBox& box) { return character_count(box.text(), box.encoding()); }

}  // namespace

BrowserWindow::BrowserWindow(WindowLayer& layer, CatalogRows& rows, uint16_t catalog, const BrowserSettings& settings)
    : layer_(layer), rows_(rows), catalog_(catalog) {
  build(settings);
}

BrowserWindow::~BrowserWindow() {
  if (window_ && layer_.alive(window_)) layer_.destroy_window(window_);
}

const Catalog* BrowserWindow::catalog() const {
  CatalogRow* row = rows_.find_by_number(catalog_);
  return row ? row->catalog.get() : nullptr;
}

void BrowserWindow::build(const BrowserSettings& settings) {
  using namespace window_style;
  const Rect content{0, 0, kWidth, kHeight};
  const uint32_t style = kCloseBox | kZoomBox | kMenuBox | kResizeGrip | kCascade;
  window_ = layer_.create_window(content, style, "");
  if (CatalogRow* row = rows_.find_by_number(catalog_)) window_->set_title_name(row->name, row->name_encoding);
  window_->close_command = command::kBrowserClose;
  window_->set_size_limits(kMinSize, kMinSize, 4000, 4000);
  // Control-Up goes up one level, as "Back" does.
  window_->shortcuts.push_back(
      {command::kBrowserBack, code_of(Key::kUp),
       static_cast<uint16_t>(Modifiers(Mod::kControlOrCommand) | Modifiers(Mod::kShortcutByCode))});

  auto root = std::make_unique<BrowserRoot>();
  root->bounds = content;
  root->flags = view_flag::kWindowHidden | view_flag::kCanFocus | view_flag::kVisible | view_flag::kEnabled;
  // Tab walks Back, the path menu, the tree, the list and the filter.
  root->key_options = kTabMovesFocus;
  root->filter_keys = [this](const KeyEvent& e) { return key(e); };
  root->after_edit = [this] { filter_edited(); };
  root_ = root.get();

  root->adopt(make_push_button({20, 4, 74, 24}, creation::kVisible, command::kBrowserBack, "Back"));
  path_ = static_cast<PopupButton*>(
      root->adopt(make_popup_button({110, 4, 390, 24}, creation::kVisible, command::kBrowserPath)));
  // Wide enough for the largest count a folder can hold, "[4,294,967,295]".
  count_ = static_cast<Label*>(root->adopt(make_label({400, 6, 520, 22}, creation::kVisible, "")));

  auto tree = make_tree({4, 28, 198, 374}, creation::kVisible | follow::kBottom, command::kBrowserTree,
                        scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 0);
  tree->set_level_indent(kLevelStep);
  tree_ = tree.get();
  tree_->draw_node = [this](NodeId node, uint32_t state, DrawContext& c, const Rect& r, const Rect&) {
    draw_node(node, state, c, r);
  };
  tree_->node_name = [this](NodeId node) {
    auto it = nodes_.find(node);
    return it == nodes_.end() ? std::string() : name_for_drawing(it->second.name, it->second.encoding);
  };
  tree_->notice = [this](ListNotice kind, NodeId node, Modifiers modifiers) {
    if (kind == ListNotice::kSelectionChanged || kind == ListNotice::kClick || kind == ListNotice::kEnter)
      send(command::kBrowserTree, kTreeChosen, node, modifiers);
    else if (kind == ListNotice::kExpandRequest || kind == ListNotice::kCollapseRequest)
      send(command::kBrowserTree, static_cast<uint32_t>(kind), node, modifiers);
  };

  auto list = make_multi_column_list({206, 28, 616, 374}, creation::kVisible | follow::kRight | follow::kBottom,
                                     command::kBrowserOpenEntry,
                                     scroller_option::kVerticalBar | scroller_option::kHorizontalBar, kRowHeight,
                                     kListOptions, kColumns);
  list_ = list.get();
  list_->flags |= view_flag::kCanFocus;
  list_->draw_row = [this](int32_t row, uint32_t state, DrawContext& c, const Rect& r, const Rect&) {
    draw_row(row, state, c, r);
  };
  list_->notice = [this](ListNotice kind, int32_t row, Modifiers modifiers) {
    if ((kind == ListNotice::kOpen || kind == ListNotice::kEnter) && row >= 0)
      send(command::kBrowserOpenEntry, static_cast<uint32_t>(kind), static_cast<uint32_t>(row), modifiers);
  };
  list_->context_menu = [this](int32_t row, PopupMenu& menu, Modifiers) {
    fill_list_menu(row, menu);
    // The commands carry the clicked row.
    menu.handler = [this, row](PopupMenu*, const Notice& n) {
      if (n.kind == notice_kind::kClick) send(n.command, 1, static_cast<uint32_t>(row), n.modifiers);
    };
    return true;
  };
  list_->sort_changed = [this](int, int column) {
    rebuild_visible();
    if (trace) trace("browser sorted by " + list_->header()->column(column).title);
  };

  auto filter = make_text_box({206, 348, 616, 374},
                              follow::kTop | follow::kRight | follow::kBottom, 0, 0);
  filter_ = filter.get();

  auto splitter = make_splitter({198, 28, 206, 374}, creation::kVisible | follow::kBottom, splitter_flag::kSideways);
  const uint16_t limits[4] = {50, 5000, 100, 5000};
  std::copy(std::begin(limits), std::end(limits), splitter->limits);
  splitter->link(0, 0, tree_);
  splitter->link(1, 0, list_);
  splitter->link(1, 1, filter_);
  splitter_ = splitter.get();

  root->adopt(std::move(tree));
  root->adopt(std::move(splitter));
  root->adopt(std::move(list));
  root->adopt(std::move(filter));
  window_->set_root(std::move(root));
  focus_view(*root_, list_);

  window_->context_menu_builder = [](Window*, PopupMenu& menu) { fill_window_menu(menu); };
  list_window::handle_boxes(layer_, *window_, [this] { zoom(); });

  // The browser defaults: the saved frame, the list's font, icons and
  // columns, the tree's width.
  if (settings.frame.right > settings.frame.left && settings.frame.bottom > settings.frame.top)
    layer_.restore_frame(window_, settings.frame);
  font_ = settings.list_font;
  set_small_icons(settings.small_icons);
  ColumnHeader* header = list_->header();
  LayoutStatus status = header->read_layout(settings.layout);
  if (status == LayoutStatus::kApplied || status == LayoutStatus::kAppliedExceptOrder) list_->layout();
  if (settings.tree_width != kTreeWidthNotSaved) {
    int32_t bar = tree_->bounds.left + settings.tree_width;
    splitter_->move_to(bar, bar);
  }
}

// [SECTION] Showing a folder

void BrowserWindow::show_folder(uint32_t folder) {
  if (folder_ == folder) return;
  const Catalog* c = catalog();
  if (!c) return;
  BrowserEntries loaded;
  if (!loaded.load(c, folder)) return;
  entries_ = std::move(loaded);
  folder_ = folder;
  list_->rows().deselect_all();
  rebuild_visible();
  fill_path_menu();
  set_count(entries_.count());
  list_->reveal_row(0);
  select_node_of_folder();
  if (trace) trace("browser folder " + std::to_string(folder) + " " + std::to_string(entries_.count()));
}

void BrowserWindow::rebuild_visible() {
  int sort = list_->header()->sort_column();
  if (sort == ColumnHeader::kNoColumn || sort == kBrowserIcon) sort = kBrowserName;
  // The selection stays on the same item.
  change_keeping_selection<uint32_t>(
      *list_,
      [this](int32_t row) -> std::optional<uint32_t> {
        const BrowserEntry* e = entries_.visible(static_cast<size_t>(row));
        return e ? std::optional<uint32_t>(e->item) : std::nullopt;
      },
      [&] {
        applied_filter_ = filter_->visible() ? filter_->text() : std::string{};
        applied_filter_encoding_ = filter_->visible() ? filter_->encoding() : 0;
        entries_.rebuild(applied_filter_, applied_filter_encoding_, sort);
        return static_cast<int32_t>(entries_.visible_count());
      },
      [this](uint32_t item) { return entries_.row_of(item); });
  if (trace) trace_rows();
}

void BrowserWindow::trace_rows() {
  trace("browser rows " + std::to_string(entries_.visible_count()));
  // Where to click on the first rows, in the window's content.
  const size_t shown = std::min<size_t>(entries_.visible_count(), 40);
  for (size_t i = 0; i < shown; ++i) {
    Rect r = list_->rows().row_rect(static_cast<int32_t>(i));
    Rect name = list_->cell_rect(r, kBrowserName);
    trace("brow " + std::to_string(i) + " " + std::to_string(name.left + 20) + " " +
          std::to_string((r.top + r.bottom) / 2) + " " + entries_.visible(i)->name);
  }
}

void BrowserWindow::select_item(uint32_t item) {
  int32_t row = entries_.row_of(item);
  if (row < 0 && filter_->visible()) {
    // The item asked for must show: a filter that hides it goes.
    bool in_folder = false;
    for (const BrowserEntry& e : entries_.all()) in_folder |= e.item == item;
    if (!in_folder) return;
    filter_->set_text("");
    show_filter(false);
    rebuild_visible();
    row = entries_.row_of(item);
  }
  if (row < 0) return;
  list_->rows().select_only(row);
  list_->reveal_row(row);
  list_->invalidate();
  if (trace) trace("browser selected " + entries_.visible(static_cast<size_t>(row))->name);
}

void BrowserWindow::fill_path_menu() {
  path_->clear_items();
  path_items_.clear();
  const Catalog* c = catalog();
  if (!c || !folder_) return;
  Str255 name;
  ItemDescription d;
  d.name = &name;
  uint32_t at = *folder_;
  if (!catalog_item(c, at, &d)) return;
  // Up to the root; a damaged chain stops after the deepest path there can be.
  for (size_t level = 0; level <= kMaxItemDepth; ++level) {
    path_items_.push_back(at);
    path_->add_item(name.view(), 0, 0, 0, d.name_encoding);
    uint32_t parent = 0;
    if (!catalog_parent(c, at, parent, &d)) break;
    at = parent;
  }
  path_->check_item(0);
}

void BrowserWindow::set_count(size_t count) {
  // Appended in steps: GCC 12 warns wrongly about "[" + text + "]" here.
  std::string text = "[";
  text += number_text(count);
  text += ']';
  count_->set_text(text);
}

void BrowserWindow::go_up(uint32_t levels) {
  if (levels == 0 || !folder_) return;
  const Catalog* c = catalog();
  if (!c) return;
  uint32_t at = *folder_;
  for (uint32_t i = 0; i < levels; ++i) {
    uint32_t parent = 0;
    if (!catalog_parent(c, at, parent, nullptr)) return;  // past the root: nothing
    at = parent;
  }
  show_folder(at);
}

// [SECTION] Commands

void BrowserWindow::send(uint32_t command, uint32_t kind, uint32_t value, uint32_t modifiers) {
  Notice n;
  n.command = command;
  n.kind = kind;
  n.value = value;
  n.modifiers = modifiers;
  window_->notify(n);
}

bool BrowserWindow::command(const Notice& n) {
  switch (n.command) {
    case command::kBrowserOpenEntry:
      if (const BrowserEntry* e = entry_at(n.value); e && e->is_folder()) show_folder(e->item);
      return true;
    case command::kBrowserBack:
      go_up(1);
      return true;
    case command::kBrowserPath:
      // The path menu's entry n is n levels up; its first entry is the
      // shown folder. The popup shows the shown folder's name again.
      if (n.value < path_items_.size()) go_up(n.value);
      path_->check_item(0);
      return true;
    case command::kBrowserTree:
      tree_event(n.kind, n.value);
      return true;
    default:
      return false;
  }
}

void BrowserWindow::fill_window_menu(PopupMenu& menu) {
  menu.add_item(command_item(command::kBrowserSaveFrame));
}

void BrowserWindow::fill_list_menu(int32_t row, PopupMenu& menu) const {
  menu.add_item(command_item(command::kBrowserGetInfo, window_, row));
  menu.add_item(command_item(command::kBrowserShowReal, window_, row));
  menu.add_item(command_item(command::kBrowserOpenReal, window_, row));
}

// [SECTION] The folder tree

bool BrowserWindow::has_sub_folder(uint32_t folder) const {
  const Catalog* c = catalog();
  ItemDescription d;
  uint32_t cursor = 0;
  while (c && catalog_next_child(c, folder, cursor, &d))
    if (opens_like_folder(d.kind)) return true;
  return false;
}

void BrowserWindow::load_nodes(uint32_t parent_node, uint32_t folder) {
  const Catalog* c = catalog();
  if (!c) return;
  Font font = font_for_number(font_);
  Str255 name;
  ItemDescription d;
  d.name = &name;
  uint32_t cursor = 0;
  tree_->begin_changes();
  try {
    while (catalog_next_child(c, folder, cursor, &d)) {
      if (!opens_like_folder(d.kind)) continue;
      int32_t width =
          std::min<int32_t>(measure_name(font, name.view(), d.name_encoding) + 32, TreeView::kMaxNodeSize);
      uint8_t flags = has_sub_folder(cursor) ? node_flag::kExpandable : 0;
      NodeId node = tree_->add_node(parent_node, SIZE_MAX, nullptr, width, kNodeHeight, flags);
      nodes_[node] = {cursor, d.name_encoding, name.str()};
    }
  } catch (...) {
    tree_->end_changes();
    throw;
  }
  tree_->end_changes();
}

void BrowserWindow::forget_nodes_below(uint32_t node) {
  for (NodeId child : tree_->children_of(node)) {
    forget_nodes_below(child);
    nodes_.erase(child);
  }
}

void BrowserWindow::tree_event(uint32_t event, uint32_t node) {
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;  // a stale node
  uint32_t folder = it->second.item;
  if (event == kTreeChosen) {
    show_folder(folder);
  } else if (event == kTreeExpanded && !tree_->expanded(node)) {
    if (tree_->children_of(node).empty()) load_nodes(node, folder);
    tree_->set_expanded(node, true);
    if (trace) trace_nodes(node);
  } else if (event == kTreeCollapsed && tree_->expanded(node)) {
    // The children go; the next expansion reads them again.
    forget_nodes_below(node);
    tree_->remove_children(node);
    tree_->set_expanded(node, false);
    tree_->set_expandable(node, true);
  }
}

void BrowserWindow::fill_tree() {
  forget_nodes_below(kRootNode);
  tree_->remove_children(kRootNode);
  load_nodes(kRootNode, 0);
  select_node_of_folder();
  if (trace) trace_nodes(kRootNode);
}

void BrowserWindow::trace_nodes(uint32_t parent) {
  // Where to click on the first nodes, in the window's content (each
  // place is looked up along the shown nodes: a few are enough).
  const std::vector<NodeId>& children = tree_->children_of(parent);
  const size_t shown = std::min<size_t>(children.size(), 40);
  for (size_t i = 0; i < shown; ++i) {
    NodeId node = children[i];
    Rect r = tree_->node_rect(node);
    auto it = nodes_.find(node);
    if (r.empty() || it == nodes_.end()) continue;
    trace("bnode " + std::to_string(r.left + 30) + " " + std::to_string((r.top + r.bottom) / 2) + " " +
          it->second.name);
  }
}

void BrowserWindow::select_node_of_folder() {
  // The tree marks the shown folder when it has a node for it (its
  // ancestors expanded); otherwise nothing is marked.
  NodeId found = 0;
  if (folder_)
    for (const auto& [node, data] : nodes_)
      if (data.item == *folder_) {
        found = node;
        break;
      }
  if (tree_->selected() == found) return;
  tree_->select(found);
  if (found) tree_->reveal_node(found);
}

// [SECTION] Drawing

void BrowserWindow::draw_row(int32_t index, uint32_t state, DrawContext& c, const Rect& rect) {
  BrowserEntry* e = entries_.visible(static_cast<size_t>(index));
  if (!e) return;
  e->make_texts();
  draw_row_start(c, *list_, rect, state, kBrowserIcon, e->icon, small_icons_);
  const RowCell cells[] = {
      {kBrowserName, e->name, e->name_encoding, kLeft},
      {kBrowserSize, e->size_text, 0, kRight},
      {kBrowserType, e->type, e->type_encoding, kLeft},
      {kBrowserModified, e->date_text, 0, kLeft},
  };
  draw_row_cells(c, *list_, rect, cells, state, font_);
}

void BrowserWindow::draw_node(uint32_t node, uint32_t state, DrawContext& c, const Rect& rect) {
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  draw_row_background(c, rect, state);
  Rect icon{rect.left + 4, rect.top + (rect.height() - 16) / 2, rect.left + 20, 0};
  icon.bottom = icon.top + 16;
  draw_icon(kFolderIcon, c, &icon, place::kCentre, kLookAsStored);
  Rect text{rect.left + 24, rect.top, rect.right, rect.bottom};
  draw_cell_name(c, text, it->second.name, it->second.encoding, 1, state, font_);
}

// [SECTION] Settings of the list

void BrowserWindow::set_small_icons(bool small) {
  small_icons_ = small;
  list_window::set_small_icons(*list_, small, kBrowserIcon);
}

void BrowserWindow::set_list_font(uint8_t font) {
  font_ = font;
  // The nodes are as wide as their names in the font.
  Font f = font_for_number(font_);
  for (const auto& [node, data] : nodes_)
    tree_->set_node_size(node, std::min<int32_t>(measure_name(f, data.name, data.encoding) + 32, TreeView::kMaxNodeSize),
                         kNodeHeight);
  list_->invalidate();
  tree_->invalidate();
}

void BrowserWindow::zoom() {
  Rect content = window_->content_bounds();
  window_->set_content_bounds({content.left, content.top, content.left + kZoomWidth, content.top + kZoomHeight});
}

Rect BrowserWindow::frame() const { return window_->native.frame; }

uint16_t BrowserWindow::tree_width() const {
  return static_cast<uint16_t>(std::clamp<int32_t>(tree_->bounds.width(), 0, 0xFFFE));
}

void BrowserWindow::write_layout(std::array<uint8_t, 32>& out) const {
  out.fill(0);
  list_->header()->write_layout(out);
}

// [SECTION] The filter box

void BrowserWindow::show_filter(bool show) {
  if (filter_->visible() == show) return;
  Rect b = list_->bounds;
  b.bottom += show ? -kFilterRoom : kFilterRoom;
  // The box stands where the list gave up room, whatever the window's size.
  Rect box = filter_->bounds;
  box.left = b.left;
  box.right = b.right;
  box.bottom = show ? b.bottom + kFilterRoom : b.bottom;
  box.top = box.bottom - (kFilterRoom - 4);
  set_view_bounds(list_, b);
  set_view_bounds(filter_, box);
  set_view_visible(filter_, show);
  focus_view(*root_, show ? static_cast<View*>(filter_) : list_);
  if (trace) trace(show ? "browser filter shown" : "browser filter hidden");
}

void BrowserWindow::filter_edited() {
  if (!filter_->visible() || (filter_->text() == applied_filter_ && filter_->encoding() == applied_filter_encoding_))
    return;
  // Pasted text keeps to the filter's length too.
  if (filter_length(*filter_) > BrowserEntries::kMaxFilter) {
    std::string_view t = filter_->text();
    filter_->set_text(t.substr(0, characters_prefix(t, filter_->encoding(), BrowserEntries::kMaxFilter)),
                      filter_->encoding());
  }
  if (filter_->text().empty()) show_filter(false);
  rebuild_visible();
}

bool BrowserWindow::key(const KeyEvent& e) {
  // Control or Command keys are shortcuts, except Control with Alt typing a
  // character (AltGr on the keyboards that send it so).
  const bool alt_gr = e.modifiers.has(Mod::kControl) && e.modifiers.has(Mod::kAlt) && types_text(e);
  if (e.modifiers.has(Mod::kControlOrCommand) && !alt_gr) return false;
  // Tab moves the focus, from the filter too.
  if (e.code == Key::kTab) return false;
  const bool repeat = e.modifiers.has(Mod::kAutoRepeat);
  if (filter_->visible() && root_->focused() == filter_) {
    // The filter holds at most 256 characters: more typing is dropped.
    if (types_text(e) && filter_length(*filter_) >= BrowserEntries::kMaxFilter &&
        filter_->engine.selection_start() == filter_->engine.selection_end())
      return true;
    if (repeat) filter_->key_repeat(e);
    else filter_->key_down(e);
    if (filter_->text().empty() || e.code == Key::kEscape) {
      filter_->set_text("");
      show_filter(false);
    }
    rebuild_visible();
    return true;
  }
  // Typing in the folder tree selects a folder by its name.
  if (navigates(e.code) || !types_text(e) || root_->focused() == tree_) return false;
  if (filter_->visible()) {
    filter_->set_text("");
    focus_view(*root_, filter_);
  } else {
    show_filter(true);
  }
  if (repeat) filter_->key_repeat(e);
  else filter_->key_down(e);
  rebuild_visible();
  return true;
}

}  // namespace vh
