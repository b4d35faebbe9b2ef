// The gallery's lists: a multi-column list (header, sorted column,
// selection, both scroll bars) and a folder tree with expanders, drawn in
// every theme into docs/gallery/lists.png, and the same list inactive and
// with a message in lists-states.png.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/lists/list_tree.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/theme_colours.h"
#include "tools/png_writer.h"

using namespace vh;

namespace {

// One listed item: its name bytes, an encoding tag handed to draw_cell_name along with them, size
// text already formatted (empty for folders), kind and icon number.
struct Entry {
  const char* name;
  uint16_t encoding;
  const char* size;
  const char* kind;
  unsigned icon;
};

// A folder's contents as the browser lists them; one name is stored as raw
// UTF-8 bytes with a character Windows-1252 lacks.
const Entry kEntries[] = {
    {"\xC4pfel und Birnen", kNameCp1252, "", "folder", 40},
    {"Holiday 2003", kNameCp1252, "", "folder", 40},
    {"caf\xC3\xA9 \xE6\x97\xA5\xE8\xA8\x98.txt", kNameRawBytes, "1.5K", "text", 17},
    {"Invoice 0042.pdf", kNameCp1252, "88.0K", "document", 17},
    {"Mountains.jpg", kNameCp1252, "3.2M", "picture", 17},
    {"notes.txt", kNameCp1252, "412", "text", 17},
    {"Party mix.mp3", kNameCp1252, "6.8M", "sound", 17},
    {"Readme", kNameCp1252, "2.0K", "text", 17},
    {"Sunset over the bay.jpg", kNameCp1252, "4.1M", "picture", 17},
    {"Zebra.png", kNameCp1252, "120.4K", "picture", 17},
    {"zz old backup.zip", kNameCp1252, "700.0M", "archive", 17},
};
// Derived from the array, so adding or removing entries needs no other change.
constexpr int kEntryCount = sizeof kEntries / sizeof kEntries[0];

void save(const DrawContext& c, const std::string& folder, const char* name) {
  std::string path = folder + "/" + name;
  if (!tools::write_png(c, path)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::printf("%s\n", path.c_str());
}

void show(View& v, bool active) {
  set_view_state(&v, view_flag::kWindowStateMask, active ? kStateActive : kStateInactive);
}

std::unique_ptr<ListView> browser_list(const Rect& bounds) {
  // The second number of each column is the value draw_row passes to draw_cell_name for that
  // column (4, -6, 6); the untitled icon column is fixed and cannot be sorted.
  std::vector<ColumnDescription> columns = {
      {"", 0, 24, 24, 24, 24, column_flag::kFixed | column_flag::kNotSortable},
      {"Name", 4, 170, 170, 60, 600, column_flag::kInitiallySorted},
      {"Size", -6, 64, 64, 40, 200, 0},
      {"Kind", 6, 90, 90, 40, 300, 0},
  };
  auto list = make_multi_column_list(bounds, creation::kVisible, 1,
                                     scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 18, 0x291, columns);
  // The row drawer is stored in the list itself, so it captures a plain pointer, which stays valid
  // as long as the list lives.
  ListView* l = list.get();
  list->draw_row = [l](int32_t row, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    // Rows past the eleventh wrap around to the start of the entries: row 14 draws entry 3, the
    // invoice.
    const Entry& e = kEntries[row % kEntryCount];
    // The background goes down first so the icon and texts are drawn over it.
    draw_row_background(c, rect, state);
    Rect icon = l->cell_rect(rect, 0);
    draw_icon(e.icon, c, &icon, place::kCentre, kLookAsStored);
    draw_cell_name(c, l->cell_rect(rect, 1), e.name, e.encoding, 4, state);
    draw_cell_name(c, l->cell_rect(rect, 2), e.size, kNameCp1252, -6, state);
    draw_cell_name(c, l->cell_rect(rect, 3), e.kind, kNameCp1252, 6, state);
  };
  list->set_row_count(kEntryCount * 3);
  // A range and then one more row: the selection is not contiguous, with row 5 apart from the
  // range.
  list->rows().select_range(2, 3);
  list->rows().add(5);
  return list;
}

// Node data points into this array, so the names outlive every tree; "Holiday" at index 2 is used
// twice.
const char* kFolders[] = {"Disk \"Photos\"", "2003", "Holiday", "Mountains", "2004", "Music", "Letters"};

std::unique_ptr<TreeView> folder_tree(const Rect& bounds) {
  auto tree = make_tree(bounds, creation::kVisible, 2, scroller_option::kVerticalBar, tree_option::kSelfExpanding);
  tree->set_level_indent(14);
  Font f = font_for_number(2);
  // Each node is 18 pixels tall and 20 plus its text width wide; draw_node starts the text 18
  // pixels in, after a 16-pixel icon.
  auto add = [&](NodeId parent, int name, uint8_t flags = 0) {
    int32_t width = 20 + measure_text(f, kFolders[name]);
    // The name is cast to non-const only to be stored; draw_node reads it back as const char*.
    return tree->add_node(parent, SIZE_MAX, const_cast<char*>(kFolders[name]), width, 18, flags);
  };
  // Disk and 2003 start expanded; Mountains is flagged expanded though no children are added to
  // it, and 2004 starts collapsed over its own Holiday.
  NodeId disk = add(kRootNode, 0, node_flag::kExpanded);
  NodeId y2003 = add(disk, 1, node_flag::kExpanded);
  add(y2003, 2);
  NodeId mountains = add(y2003, 3, node_flag::kExpanded);
  (void)mountains;
  NodeId y2004 = add(disk, 4);
  add(y2004, 2);
  add(disk, 5, node_flag::kExpandable);  // children not loaded yet
  add(disk, 6);
  TreeView* t = tree.get();
  tree->draw_node = [t](NodeId node, uint32_t state, DrawContext& c, const Rect& rect, const Rect&) {
    draw_row_background(c, rect, state);
    Rect icon{rect.left, rect.top + 1, rect.left + 16, rect.top + 17};
    // Only the root's first child, the disk, gets icon 61; every other node gets 40.
    draw_icon(node == t->children_of(kRootNode).front() ? 61 : 40, c, &icon, place::kCentre, kLookAsStored);
    const char* name = static_cast<const char*>(t->data_of(node));
    draw_cell_name(c, {rect.left + 18, rect.top, rect.right, rect.bottom}, name, kNameCp1252, 1, state);
  };
  // The selection is Holiday under 2003, the first child of that node.
  tree->select(tree->children_of(y2003).front());
  return tree;
}

// One theme: its name, the list and the tree.
void list_panel(DrawContext& c, int x0, int y0, const char* name) {
  using namespace vh::theme;
  const int w = 620, h = 230;
  c.set_colour(theme_colour(kWindowBackground));
  c.fill_rect({x0, y0, x0 + w, y0 + h});
  c.set_colour(theme_colour(kTitleBarActive));
  c.fill_rect({x0, y0, x0 + w, y0 + 22});
  draw_text_run(c, font_for_number(100), x0 + 8, y0 + 3, nullptr, name, theme_colour(kTitleTextActive));
  // The tree is drawn inactive and the list active, so each panel shows both window states.
  auto tree = folder_tree({x0 + 8, y0 + 30, x0 + 178, y0 + h - 8});
  show(*tree, false);
  tree->draw(c, tree->bounds, 0);
  auto list = browser_list({x0 + 186, y0 + 30, x0 + w - 8, y0 + h - 8});
  show(*list, true);
  list->scroller().scroll_to(0, 18);
  list->draw(c, list->bounds, 0);
}

}  // namespace

void list_gallery(const std::string& folder) {
  // Sixteen built-in themes plus the hidden one at i = 16; two columns need nine rows, a 1270 by
  // 2170 sheet, and the hidden panel lands alone in column 0 of the last row.
  const int columns = 2, panel_w = 630, panel_h = 240, count = 17;
  DrawContext c(columns * panel_w + 10, (count + columns - 1) / columns * panel_h + 10);
  c.set_colour(0x808080);
  c.fill_rect({0, 0, c.width(), c.height()});
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> data;
    if (i > 0) data = expand_theme(i <= 15 ? static_cast<uint32_t>(i) : kHiddenTheme);
    apply_appearance(data);
    list_panel(c, 10 + (i % columns) * panel_w, 10 + (i / columns) * panel_h,
               i <= 15 ? built_in_theme_name(i) : "(hidden)");
  }
  // The default is back in force before the states sheet takes its background colour.
  apply_appearance({});
  save(c, folder, "lists.png");

  // States in the default theme: the list inactive, disabled, and empty
  // with its message.
  DrawContext s(3 * 330 + 10, 220);
  s.set_colour(theme_colour(theme::kWindowBackground));
  s.fill_rect({0, 0, s.width(), s.height()});
  auto inactive = browser_list({10, 10, 330, 210});
  show(*inactive, false);
  inactive->draw(s, inactive->bounds, 0);
  // The disabled list is drawn inactive too, with its enabled bit also cleared.
  auto disabled = browser_list({340, 10, 660, 210});
  show(*disabled, false);
  set_view_state(disabled.get(), view_flag::kEnabled, 0);
  disabled->draw(s, disabled->bounds, 0);
  auto empty = browser_list({670, 10, 990, 210});
  // The empty list drops the 33 rows and the selection browser_list gave it, and is drawn active
  // with its header's message.
  empty->set_row_count(0);
  empty->header()->set_message("No items", 1);
  show(*empty, true);
  empty->draw(s, empty->bounds, 0);
  save(s, folder, "lists-states.png");
}
