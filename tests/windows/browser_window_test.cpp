// The catalog browser with the application behind it: opening a catalog
// from the Catalogs window, the folders, "Back" and the path menu, the
// filter box that typing shows, the sort columns, the folder tree, the
// browser defaults, and closing when the catalog goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "windows/command_numbers.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/fonts.h"
#include "framework/lists/list_tree.h"
#include "framework/lists/list_view.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/splitter.h"
#include "framework/controls/text_box.h"
#include "services/dropped_data.h"
#include "windows/app_fixture.h"
#include "windows/browser_window.h"
#include "windows/rename_dialog.h"

namespace vh {
namespace {

// Alpha holds a folder with a file and two files; \xE0 is "à" in
// Windows-1252.
constexpr std::string_view kDisk = R"(Disk/
  Alpha/
    Sub/
      deep.txt | size=1
    one.txt | size=10 mod=3155673600000
    two.txt | size=20 mod=3155673700000
  Aardvark.txt | size=5 mod=3155673800000
  beta.jpg | size=2000 mod=3155673500000
  Empty/
  notes.txt | size=300 mod=3155673900000
  zeta.txt | size=7
)";

// Shared setup for every browser test: helpers open catalogs as the Catalogs window would, send
// browser commands through the application, and read back what the browser shows.
struct BrowserTest : test::AppFixture {
  // Dereferences the row found by name, so the name must be one the application's rows hold.
  uint16_t number_of(const std::string& name) { return app->rows().find_by_name(name, 0)->number; }
  // Opens a catalog as a double click on its row of the Catalogs window does.
  BrowserWindow& open(const std::string& name) {
    // The command below carries the row's index in the Catalogs window, which index_of derives
    // from this catalog number.
    uint16_t number = number_of(name);
    EXPECT_TRUE(command(command::kOpenCatalog, nullptr, static_cast<uint32_t>(catalogs().index_of(number))));
    BrowserWindow* b = app->browser(number);
    EXPECT_NE(b, nullptr);
    return *b;
  }
  // Two catalogs, so tests that need a second browser can open "Other"; both are put in place
  // before start() so the application finds them when it starts.
  void start_with_disk() {
    put_catalog("Disk", kDisk);
    put_catalog("Other", "Other/\n  x.txt\n");
    start();
  }
  // Only the visible entries, in display order, so entries the filter hides are left out.
  std::vector<std::string> names(const BrowserWindow& b) {
    std::vector<std::string> out;
    for (size_t r = 0; r < b.entries().visible_count(); ++r) out.push_back(b.entries().visible(r)->name);
    return out;
  }
  // Titles run from the shown folder up to the catalog's root, the shown folder first.
  std::vector<std::string> path_titles(BrowserWindow& b) {
    std::vector<std::string> out;
    for (size_t i = 0; i < b.path_menu()->menu().items().size(); ++i) out.push_back(b.path_menu()->menu().items()[i].title);
    return out;
  }
  // Goes through app->handle_command with the browser's own window, the same way a control or menu
  // command reaches it; value is a row index, path entry or tree node depending on the command.
  bool browser_command(BrowserWindow& b, uint32_t number, uint32_t value = 0, uint32_t kind = 1) {
    Notice n;
    n.command = number;
    n.kind = kind;
    n.value = value;
    return app->handle_command(b.window(), n);
  }
  // Returns -1 when no visible entry has that name.
  int32_t row_of(const BrowserWindow& b, const std::string& name) {
    for (size_t r = 0; r < b.entries().visible_count(); ++r)
      if (b.entries().visible(r)->name == name) return static_cast<int32_t>(r);
    return -1;
  }
  // A key with no modifiers, sent through the platform so it takes the window's own key handling;
  // character 0 stands for keys that type nothing.
  void type(BrowserWindow& b, Key code, uint16_t character) {
    platform->key(b.window()->native.handle, code_of(code), 0, character);
  }
};

TEST_F(BrowserTest, OpeningACatalogShowsItsRootSortedByNameWithTreePathAndCount) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  EXPECT_TRUE(b.window()->shown());
  EXPECT_EQ(layer->active_window(), b.window());
  EXPECT_EQ(b.window()->title(), "Disk");
  EXPECT_EQ(b.window()->content_bounds().width(), browser_window::kWidth);
  EXPECT_EQ(b.window()->content_bounds().height(), browser_window::kHeight);
  // The root folder is item 0, so a browser opened from its row starts there.
  EXPECT_EQ(b.shown_folder(), 0u);
  // Folders and files are sorted together and letter case is ignored, which is why "beta.jpg"
  // falls between "Alpha" and "Empty".
  EXPECT_EQ(names(b), (std::vector<std::string>{"Aardvark.txt", "Alpha", "beta.jpg", "Empty", "notes.txt", "zeta.txt"}));
  // The count covers the root's six entries only, not the files inside Alpha.
  EXPECT_EQ(b.count_label()->text(), "[6]");
  // The largest count fits its label whole.
  EXPECT_LE(measure_text(font_for_number(b.count_label()->font_number), "[4,294,967,295]"),
            b.count_label()->bounds.width());
  EXPECT_EQ(path_titles(b), std::vector<std::string>{"Disk"});
  // Large icons by default; the small-icons test expects 18.
  EXPECT_EQ(b.list()->rows().row_height(), 34);
  // The filter box stays hidden until something is typed.
  EXPECT_FALSE(b.filter_box()->visible());
  // The tree's top level: the root's folders, Alpha expandable (it holds
  // Sub), Empty not.
  const auto& top = b.tree()->children_of(kRootNode);
  // Only the two root folders are nodes, sorted by name, so index 0 is Alpha and index 1 is Empty.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_TRUE(b.tree()->flags_of(top[0]) & node_flag::kExpandable);
  EXPECT_FALSE(b.tree()->flags_of(top[1]) & node_flag::kExpandable);
  // Nothing was reported as an error while opening.
  EXPECT_TRUE(reported.empty());
}

TEST_F(BrowserTest, OpeningAFolderEntryShowsItAndBackAndThePathMenuGoUp) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // A file opens nothing.
  browser_command(b, command::kBrowserOpenEntry, static_cast<uint32_t>(row_of(b, "notes.txt")), 5);
  EXPECT_EQ(b.shown_folder(), 0u);
  browser_command(b, command::kBrowserOpenEntry, static_cast<uint32_t>(row_of(b, "Alpha")), 5);
  // Sub sorts between the two files by name.
  EXPECT_EQ(names(b), (std::vector<std::string>{"one.txt", "Sub", "two.txt"}));
  EXPECT_EQ(b.count_label()->text(), "[3]");
  browser_command(b, command::kBrowserOpenEntry, static_cast<uint32_t>(row_of(b, "Sub")), 5);
  EXPECT_EQ(names(b), std::vector<std::string>{"deep.txt"});
  EXPECT_EQ(path_titles(b), (std::vector<std::string>{"Sub", "Alpha", "Disk"}));
  // The checked path entry is index 0, the folder now shown.
  EXPECT_EQ(b.path_menu()->checked_item(), 0);
  // The first path entry is the shown folder: nothing happens.
  browser_command(b, command::kBrowserPath, 0);
  EXPECT_EQ(names(b), std::vector<std::string>{"deep.txt"});
  // Two levels up: the root.
  browser_command(b, command::kBrowserPath, 2);
  EXPECT_EQ(b.shown_folder(), 0u);
  EXPECT_EQ(path_titles(b), std::vector<std::string>{"Disk"});
  // "Back" at the root does nothing; a stale path entry does nothing.
  browser_command(b, command::kBrowserBack);
  // Index 7 is past the single entry the menu holds at the root.
  browser_command(b, command::kBrowserPath, 7);
  EXPECT_EQ(b.shown_folder(), 0u);
  EXPECT_EQ(b.count_label()->text(), "[6]");
  // Back from Alpha by Control-Up.
  browser_command(b, command::kBrowserOpenEntry, static_cast<uint32_t>(row_of(b, "Alpha")), 5);
  // Control-Up is sent with no character, so it cannot start a filter.
  platform->key(b.window()->native.handle, code_of(Key::kUp), static_cast<uint32_t>(Mod::kControl));
  EXPECT_EQ(b.shown_folder(), 0u);
  // A stale row opens nothing.
  browser_command(b, command::kBrowserOpenEntry, 99, 5);
  EXPECT_EQ(b.shown_folder(), 0u);
}

TEST_F(BrowserTest, DoubleClickOnAFolderRowOpensIt) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  int32_t row = row_of(b, "Alpha");
  Rect r = b.list()->rows().row_rect(row);
  // A point 80 pixels into the row at its vertical middle, turned into screen coordinates; the
  // press below wants it relative to the native frame, hence the subtraction.
  Point at = b.window()->content_to_screen({r.left + 80, (r.top + r.bottom) / 2});
  Rect frame = b.window()->native.frame;
  NativeHandle h = b.window()->native.handle;
  int32_t x = at.x - frame.left, y = at.y - frame.top;
  // A plain click comes first, then a press flagged as a double click, the order in which the
  // platform delivers the two clicks.
  platform->press(h, x, y);
  platform->release(h, x, y);
  platform->press(h, x, y, 1, static_cast<uint32_t>(Mod::kDoubleClick));
  platform->release(h, x, y);
  EXPECT_EQ(names(b), (std::vector<std::string>{"one.txt", "Sub", "two.txt"}));
}

TEST_F(BrowserTest, AClickOnATreeNodeShowsItsFolder) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // Index 1 of the top level is Empty, the second folder by name.
  NodeId empty = b.tree()->children_of(kRootNode)[1];
  Rect r = b.tree()->node_rect(empty);
  Point at = b.window()->content_to_screen({r.left + 30, (r.top + r.bottom) / 2});
  Rect frame = b.window()->native.frame;
  platform->press(b.window()->native.handle, at.x - frame.left, at.y - frame.top);
  platform->release(b.window()->native.handle, at.x - frame.left, at.y - frame.top);
  // Choosing the node moves the path menu and the list to Empty as well.
  EXPECT_EQ(path_titles(b), (std::vector<std::string>{"Empty", "Disk"}));
  EXPECT_TRUE(names(b).empty());
  EXPECT_EQ(b.count_label()->text(), "[0]");
  EXPECT_EQ(b.tree()->selected(), empty);
}

TEST_F(BrowserTest, TypingShowsTheFilterBoxAndBackspaceToEmptyHidesIt) {
  put_catalog("Disk", "Disk/\n  Alpha.txt\n  beta.txt\n  \xE0pple.txt\n  \xC9t\xE9.txt\n  zone/\n");
  start();
  BrowserWindow& b = open("Disk");
  // The list's full height, taken before the filter box claims room below it.
  const int32_t full = b.list()->bounds.height();
  type(b, Key::kA, 'a');
  ASSERT_TRUE(b.filter_box()->visible());
  EXPECT_EQ(b.filter_box()->text(), "a");
  // Letter case ignored, accents kept: "àpple" and "Été" do not hold an a.
  EXPECT_EQ(names(b), (std::vector<std::string>{"Alpha.txt", "beta.txt"}));
  // The list gives up kFilterRoom pixels at its bottom, and the box sits in that strip.
  EXPECT_EQ(b.list()->bounds.height(), full - browser_window::kFilterRoom);
  EXPECT_EQ(b.filter_box()->bounds.bottom, b.list()->bounds.bottom + browser_window::kFilterRoom);
  type(b, Key::kL, 'l');
  // "al" matches only "Alpha.txt".
  EXPECT_EQ(names(b), std::vector<std::string>{"Alpha.txt"});
  // A filter that matches nothing empties the list; the count stays.
  type(b, Key::kQ, 'q');
  EXPECT_TRUE(names(b).empty());
  EXPECT_EQ(b.list()->rows().row_count(), 0);
  // The count stays the folder's total of five entries even though the filter shows none.
  EXPECT_EQ(b.count_label()->text(), "[5]");
  // Two backspaces turn "alq" into "a": the box stays shown while it still holds text.
  for (int i = 0; i < 2; ++i) type(b, Key::kBackspace, 8);
  EXPECT_TRUE(b.filter_box()->visible());
  EXPECT_EQ(names(b), (std::vector<std::string>{"Alpha.txt", "beta.txt"}));
  // The last backspace empties the text, which hides the box and gives the list its full height
  // back.
  type(b, Key::kBackspace, 8);
  EXPECT_FALSE(b.filter_box()->visible());
  EXPECT_EQ(b.list()->bounds.height(), full);
  EXPECT_EQ(names(b).size(), 5u);
  // Escape clears and hides a filter with text in it.
  type(b, Key::kZ, 'z');
  EXPECT_EQ(names(b), std::vector<std::string>{"zone"});
  type(b, Key::kEscape, 27);
  EXPECT_FALSE(b.filter_box()->visible());
  EXPECT_EQ(names(b).size(), 5u);
}

TEST_F(BrowserTest, PastingAndCuttingInTheFilterBoxFilterToo) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  auto control = [&](Key code, uint16_t character) {
    platform->key(b.window()->native.handle, code_of(code), static_cast<uint32_t>(Mod::kControl), character);
  };
  // Typing first shows the filter box and puts the focus in it, so the Control shortcuts below go
  // to the box.
  type(b, Key::kA, 'a');
  ASSERT_TRUE(b.filter_box()->visible());
  // Everything selected, then pasted over.
  platform->clipboard = "zeta";
  control(Key::kA, 'a');
  control(Key::kV, 'v');
  EXPECT_EQ(b.filter_box()->text(), "zeta");
  EXPECT_EQ(names(b), std::vector<std::string>{"zeta.txt"});
  // A paste keeps to the filter's 256 characters.
  platform->clipboard = std::string(300, 'x');
  // The caret is after "zeta", so only 252 of the 300 pasted characters fit: 4 + 252 = 256.
  control(Key::kV, 'v');
  EXPECT_EQ(b.filter_box()->text().size(), BrowserEntries::kMaxFilter);
  EXPECT_TRUE(names(b).empty());
  // Cutting the whole text hides the box and shows every entry again.
  control(Key::kA, 'a');
  control(Key::kX_, 'x');
  EXPECT_FALSE(b.filter_box()->visible());
  EXPECT_EQ(names(b).size(), 6u);
  // The cut put the whole text on the clipboard: "zeta" and the 252 x's that fit.
  EXPECT_EQ(platform->clipboard, "zeta" + std::string(252, 'x'));
}

TEST_F(BrowserTest, TextDroppedInTheFilterBoxFiltersToo) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  type(b, Key::kA, 'a');
  ASSERT_TRUE(b.filter_box()->visible());
  // Text only, no files.
  DroppedData data({}, std::string("zet"));
  MouseEvent m;
  // Ten pixels inside the box's right edge, past the "a" already typed, so the dropped text lands
  // after it.
  m.x = b.filter_box()->bounds.right - 10;
  m.y = (b.filter_box()->bounds.top + b.filter_box()->bounds.bottom) / 2;
  m.drag_data = &data;
  View* root = b.window()->root();
  // Sent to the root view, so the drag must find its way down to the filter box.
  ASSERT_TRUE(root->drag_enter(m));
  ASSERT_TRUE(root->drop(m));
  EXPECT_EQ(b.filter_box()->text(), "azet");
  // "azet" matches no entry.
  EXPECT_TRUE(names(b).empty());
}

TEST_F(BrowserTest, KeysThatTypeNothingLeaveTheFilterBoxHidden) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // With the box hidden, Escape and Backspace have nothing to clear and must not show it.
  for (Key k : {Key::kLeftShift, Key::kF5, Key::kDown, Key::kCapsLock, Key::kEscape, Key::kBackspace})
    type(b, k, 0);
  // Control with a letter is a shortcut, not typing.
  platform->key(b.window()->native.handle, code_of(Key::kE), static_cast<uint32_t>(Mod::kControl), 'e');
  EXPECT_FALSE(b.filter_box()->visible());
  EXPECT_EQ(names(b).size(), 6u);
  // AltGr (Control with Alt) types.
  platform->key(b.window()->native.handle, code_of(Key::kE), static_cast<uint32_t>(Mod::kControl | Mod::kAlt),
                0x80);
  EXPECT_TRUE(b.filter_box()->visible());
  EXPECT_EQ(b.filter_box()->text(), "\x80");
}

TEST_F(BrowserTest, TypingAgainAfterClickingTheListStartsANewFilter) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  type(b, Key::kN, 'n');
  EXPECT_EQ(names(b), std::vector<std::string>{"notes.txt"});
  // The list takes the focus back (a click would): the next letter starts
  // the filter afresh.
  focus_view(*static_cast<Container*>(b.window()->root()), b.list());
  type(b, Key::kZ, 'z');
  // The new letter replaces the old filter, giving "z" rather than "nz".
  EXPECT_EQ(b.filter_box()->text(), "z");
  EXPECT_EQ(names(b), std::vector<std::string>{"zeta.txt"});
}

TEST_F(BrowserTest, TabReachesTheFolderTreeAndTypingThereSelectsAFolder) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  auto* root = static_cast<Container*>(b.window()->root());
  NativeHandle h = b.window()->native.handle;
  // The list holds the focus when the browser opens.
  ASSERT_EQ(focused_leaf(*root), b.list());
  // Tab goes round every stop of the window and comes back to the list,
  // through the tree; Shift-Tab walks the same stops backwards.
  std::vector<View*> forwards, backwards;
  // Capped at 8 presses, so a cycle that never returns to the list still ends; the loop stops as
  // soon as the list is focused again.
  for (int i = 0; i < 8 && (forwards.empty() || forwards.back() != b.list()); ++i) {
    platform->key(h, code_of(Key::kTab), 0, '\t');
    forwards.push_back(focused_leaf(*root));
  }
  EXPECT_EQ(forwards.back(), b.list());
  EXPECT_NE(std::find(forwards.begin(), forwards.end(), b.tree()), forwards.end());
  for (size_t i = 0; i < forwards.size(); ++i) {
    platform->key(h, code_of(Key::kTab), static_cast<uint32_t>(Mod::kShift), '\t');
    backwards.push_back(focused_leaf(*root));
  }
  // Shift-Tab should visit the same stops in reverse: for forwards [tree, X, list] the expected
  // walk is [X, tree, list], the reversed list minus its last stop, then the list.
  std::vector<View*> expected(forwards.rbegin() + 1, forwards.rend());
  expected.push_back(b.list());
  EXPECT_EQ(backwards, expected);
  // In the tree, letters select a folder by name, and show no filter.
  for (int i = 0; i < 8 && focused_leaf(*root) != b.tree(); ++i) platform->key(h, code_of(Key::kTab), 0, '\t');
  ASSERT_EQ(focused_leaf(*root), b.tree());
  type(b, Key::kE, 'e');
  EXPECT_FALSE(b.filter_box()->visible());
  // A selection of 0 means no node is selected.
  ASSERT_NE(b.tree()->selected(), 0u);
  // "Empty" is the only root folder starting with e.
  EXPECT_EQ(b.tree()->node_name(b.tree()->selected()), "Empty");
  // The filter box, once shown, is a stop too, and Tab leaves it.
  focus_view(*root, b.list());
  type(b, Key::kN, 'n');
  ASSERT_TRUE(b.filter_box()->visible());
  ASSERT_EQ(focused_leaf(*root), b.filter_box());
  platform->key(h, code_of(Key::kTab), 0, '\t');
  EXPECT_NE(focused_leaf(*root), b.filter_box());
  // Leaving the box by Tab keeps its text.
  EXPECT_EQ(b.filter_box()->text(), "n");
}

TEST_F(BrowserTest, EverySortColumnOrdersTheEntries) {
  put_catalog("Disk", R"(Disk/
  b.txt | size=10 mod=3155673600000
  a.jpg | size=30 mod=3155673500000
  c.txt | size=20 mod=3155673800000
  d.jpg | size=20 mod=3155673700000
)");
  start();
  BrowserWindow& b = open("Disk");
  struct Case {
    int column;
    std::vector<std::string> order;
  };
  // Sizes a 30, c 20, d 20, b 10, and the modified values fall in the order c, d, b, a.
  const Case cases[] = {
      {kBrowserSize, {"a.jpg", "c.txt", "d.jpg", "b.txt"}},      // larger first, equal sizes by name
      {kBrowserType, {"a.jpg", "d.jpg", "b.txt", "c.txt"}},      // types grouped, names inside each
      {kBrowserModified, {"c.txt", "d.jpg", "b.txt", "a.jpg"}},  // later first
      {kBrowserName, {"a.jpg", "b.txt", "c.txt", "d.jpg"}},
  };
  for (const Case& c : cases) {
    // The header's column is set first, then sort_changed reorders the entries, which names()
    // reads back in the new order.
    b.list()->header()->set_sort_column(c.column);
    b.list()->sort_changed(kBrowserName, c.column);
    EXPECT_EQ(names(b), c.order) << "column " << c.column;
  }
}

TEST_F(BrowserTest, TheSelectionStaysOnItsItemWhenTheOrderChanges) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // Selects notes.txt by its catalog item number, or item 0 if the name were missing.
  b.select_item(row_of(b, "notes.txt") >= 0 ? b.entries().visible(static_cast<size_t>(row_of(b, "notes.txt")))->item : 0);
  b.list()->header()->set_sort_column(kBrowserSize);
  b.list()->sort_changed(kBrowserName, kBrowserSize);
  // The first selected row is looked up again after the sort, so the check follows the item rather
  // than its old row.
  int32_t selected = b.list()->rows().selection().first();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(b.entries().visible(static_cast<size_t>(selected))->name, "notes.txt");
}

TEST_F(BrowserTest, TheTreeExpandsCollapsesAndChoosesFolders) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  TreeView* t = b.tree();
  NodeId alpha = t->children_of(kRootNode)[0];
  // The node id goes in the value and the kind says what happened to the node.
  browser_command(b, command::kBrowserTree, alpha, browser_window::kTreeExpanded);
  EXPECT_TRUE(t->expanded(alpha));
  ASSERT_EQ(t->children_of(alpha).size(), 1u);
  NodeId sub = t->children_of(alpha)[0];
  // Sub holds only a file, so it cannot expand.
  EXPECT_FALSE(t->flags_of(sub) & node_flag::kExpandable);
  browser_command(b, command::kBrowserTree, sub, browser_window::kTreeChosen);
  EXPECT_EQ(names(b), std::vector<std::string>{"deep.txt"});
  EXPECT_EQ(t->selected(), sub);
  // Going up marks the parent's node.
  browser_command(b, command::kBrowserBack);
  EXPECT_EQ(t->selected(), alpha);
  browser_command(b, command::kBrowserBack);
  // At the root no tree node is selected.
  EXPECT_EQ(t->selected(), 0u);
  // Chosen again so that a folder inside Alpha is shown when Alpha collapses.
  browser_command(b, command::kBrowserTree, sub, browser_window::kTreeChosen);
  // Collapsing drops the children; a node id kept from before is stale.
  browser_command(b, command::kBrowserTree, alpha, browser_window::kTreeCollapsed);
  EXPECT_FALSE(t->expanded(alpha));
  EXPECT_TRUE(t->children_of(alpha).empty());
  EXPECT_TRUE(t->flags_of(alpha) & node_flag::kExpandable);
  // The stale id changes nothing: the list still shows deep.txt.
  browser_command(b, command::kBrowserTree, sub, browser_window::kTreeChosen);
  EXPECT_EQ(names(b), std::vector<std::string>{"deep.txt"});
  browser_command(b, command::kBrowserTree, alpha, browser_window::kTreeChosen);
  EXPECT_EQ(names(b), (std::vector<std::string>{"one.txt", "Sub", "two.txt"}));
  // Expanded again, the children are read again.
  browser_command(b, command::kBrowserTree, alpha, browser_window::kTreeExpanded);
  EXPECT_EQ(t->children_of(alpha).size(), 1u);
}

TEST_F(BrowserTest, OpeningTheSameCatalogAgainBringsItsWindowForwardAtTheAskedFolder) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  Window* first = b.window();
  // Opening Other takes activation away from the Disk browser.
  open("Other");
  EXPECT_NE(layer->active_window(), first);
  const Catalog* c = app->rows().find_by_name("Disk", 0)->catalog.get();
  // deep.txt is item 3: Disk 0, Alpha 1, Sub 2.
  std::vector<std::string> all = test::item_names(c);
  ASSERT_EQ(all[3], "deep.txt");
  // An existing browser is reused and brought forward at the folder holding item 3.
  app->open_browser(number_of("Disk"), 3u);
  EXPECT_EQ(app->browser(number_of("Disk")), &b);
  EXPECT_EQ(layer->active_window(), first);
  // Folder 2 is Sub, deep.txt's parent, and deep.txt is its first row, which is selected.
  EXPECT_EQ(b.shown_folder(), 2u);
  int32_t selected = b.list()->rows().selection().first();
  ASSERT_EQ(selected, 0);
  EXPECT_EQ(b.entries().visible(0)->name, "deep.txt");
  // Opening from the Catalogs window again shows the root.
  open("Disk");
  // The Catalogs window always opens at the root, even with a browser already open.
  EXPECT_EQ(b.shown_folder(), 0u);
  // An item the catalog does not have shows the root.
  app->open_browser(number_of("Disk"), 999u);
  EXPECT_EQ(b.shown_folder(), 0u);
}

TEST_F(BrowserTest, DeletingTheCatalogClosesItsBrowser) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  Window* w = b.window();
  uint16_t number = number_of("Disk");
  // The delete command takes the row's index and opens a confirmation alert; the next line
  // confirms through that alert's window.
  command(command::kDelete, nullptr, static_cast<uint32_t>(catalogs().index_of(number)));
  command(command::kDeleteConfirm, app->delete_alert(number)->window);
  EXPECT_EQ(app->browser(number), nullptr);
  EXPECT_FALSE(w->shown());
  // The window goes on the next turn; drawing or clicking before then
  // reads nothing.
  run_until([&] { return !layer->alive(w); });
  EXPECT_TRUE(reported.empty());
}

TEST_F(BrowserTest, RenamingTheCatalogRetitlesItsBrowser) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  uint16_t number = number_of("Disk");
  command(command::kRename, nullptr, static_cast<uint32_t>(catalogs().index_of(number)));
  const RenameDialog* d = app->rename_dialog(number);
  ASSERT_NE(d, nullptr);
  d->text->set_text("Old Disk");
  command(command::kRenameConfirm, d->window);
  // Renaming keeps the same browser object.
  ASSERT_EQ(app->browser(number), &b);
  EXPECT_EQ(b.window()->title(), "Old Disk");
}

TEST_F(BrowserTest, TheCloseBoxClosesAndTheRowMayOpenAFreshBrowser) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  Window* w = b.window();
  browser_command(b, command::kBrowserClose);
  EXPECT_EQ(app->browser(number_of("Disk")), nullptr);
  // Waiting until the old window is gone makes the next open create a new browser instead of
  // finding the closing one.
  run_until([&] { return !layer->alive(w); });
  BrowserWindow& again = open("Disk");
  EXPECT_EQ(again.shown_folder(), 0u);
}

TEST_F(BrowserTest, SavedDefaultsOpenLaterBrowsersAndSurviveARestart) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  Rect content = b.window()->content_bounds();
  // Content resized to 700 by 420.
  b.window()->set_content_bounds({content.left, content.top, content.left + 700, content.top + 420});
  // The splitter goes 150 pixels right of the tree's left edge, which makes the tree 150 wide.
  b.splitter()->move_to(b.tree()->bounds.left + 150, b.tree()->bounds.left + 150);
  b.list()->header()->set_width(kBrowserName, 333);
  // Frame taken after the resize and before the save, so it is the frame the defaults hold.
  Rect frame = b.window()->native.frame;
  browser_command(b, command::kBrowserSaveFrame);
  // A browser already open keeps its own; the next one starts with these,
  // stepped off the open one's corner.
  BrowserWindow& other = open("Other");
  // Disk's browser is still open at the saved frame, so Other is stepped 6 right and 22 down from
  // it.
  EXPECT_EQ(other.window()->native.frame, frame.offset(6, 22));
  EXPECT_EQ(other.tree()->bounds.width(), 150);
  EXPECT_EQ(other.list()->header()->column(kBrowserName).width, 333);
  app->quit();
  // After the restart no browser is open, so Disk opens at the saved frame itself, not stepped.
  restart();
  BrowserWindow& later = open("Disk");
  EXPECT_EQ(later.window()->native.frame, frame);
  EXPECT_EQ(later.tree()->bounds.width(), 150);
  EXPECT_EQ(later.list()->header()->column(kBrowserName).width, 333);
}

TEST_F(BrowserTest, NewBrowsersCascadeFromTheSavedFrameAndWrapAtTheWorkArea) {
  put_catalog("Third", "Third/\n  y.txt\n");
  start_with_disk();
  struct Case {
    const char* what;
    Rect saved;                // the browser frame saved
    std::vector<Point> corners;  // where three browsers opened one after another go
  } cases[] = {
      // The first at the saved frame, each next one step down and right.
      {"room to step", {100, 100, 728, 502}, {{100, 100}, {106, 122}, {112, 144}}},
      // A step would leave the work area (1280 by 800, 10 pixels kept
      // free): back to its top-left, then on from there.
      {"at the bottom", {600, 380, 1228, 782}, {{600, 380}, {10, 10}, {16, 32}}},
  };
  // Worked case: the saved frame is 628 by 402; a step from 600,380 puts the bottom at 402 + 402 =
  // 804, past 800 - 10 = 790, so the second browser wraps to 10,10 and the third steps on to
  // 16,32.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserWindow& first = open("Disk");
    Rect content = first.window()->content_bounds();
    // Content bounds are the wanted frame shrunk by the native insets, so the saved frame comes
    // out equal to c.saved.
    const Insets& in = first.window()->native.insets;
    first.window()->set_content_bounds({c.saved.left + in.left, c.saved.top + in.top, c.saved.right - in.right,
                                        c.saved.bottom - in.bottom});
    browser_command(first, command::kBrowserSaveFrame);
    // The first browser gets its old size back before it closes; only the saved defaults carry
    // c.saved.
    first.window()->set_content_bounds(content);
    browser_command(first, command::kBrowserClose);
    std::vector<Point> corners;
    // Disk opens first, with no browser open, so it takes the saved corner itself.
    for (const char* name : {"Disk", "Other", "Third"}) {
      Rect f = open(name).window()->native.frame;
      EXPECT_EQ(f.width(), c.saved.width());
      EXPECT_EQ(f.height(), c.saved.height());
      corners.push_back({f.left, f.top});
    }
    ASSERT_EQ(corners.size(), c.corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      EXPECT_EQ(corners[i].x, c.corners[i].x) << "browser " << i;
      EXPECT_EQ(corners[i].y, c.corners[i].y) << "browser " << i;
    }
    // All three close, so the next case starts again from its own saved frame.
    for (const char* name : {"Disk", "Other", "Third"}) browser_command(*app->browser(number_of(name)), command::kBrowserClose);
  }
}

TEST_F(BrowserTest, SmallIconsAndTheZoomBox) {
  start_with_disk();
  // Set before opening, so the new browser starts with 18-pixel rows.
  catalogs().set_small_icons(true);
  BrowserWindow& b = open("Disk");
  EXPECT_EQ(b.list()->rows().row_height(), 18);
  b.zoom();
  EXPECT_EQ(b.window()->content_bounds().width(), browser_window::kZoomWidth);
  EXPECT_EQ(b.window()->content_bounds().height(), browser_window::kZoomHeight);
  // The views follow the window.
  EXPECT_EQ(b.list()->bounds.right, browser_window::kZoomWidth - 4);
  EXPECT_EQ(b.tree()->bounds.bottom, browser_window::kZoomHeight - 4);
}

TEST_F(BrowserTest, TheListMenuIsDisabledOffTheRows) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  PopupMenu on_row, off_rows;
  // Row 0 is an entry; -1 stands for a spot off the rows.
  b.fill_list_menu(0, on_row);
  b.fill_list_menu(-1, off_rows);
  ASSERT_EQ(on_row.items().size(), 3u);
  EXPECT_EQ(on_row.item(0).title, "Get Info");
  EXPECT_EQ(on_row.item(1).title, "Show Real File");
  EXPECT_EQ(on_row.item(2).title, "Open Real File");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(on_row.item(i).flags & kMenuItemDisabled);
    EXPECT_TRUE(off_rows.item(i).flags & kMenuItemDisabled);
  }
}

TEST_F(BrowserTest, GetInfoOnAnEntryOpensItsInfoWindow) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // The value is the visible row of Alpha.
  browser_command(b, command::kBrowserGetInfo, static_cast<uint32_t>(row_of(b, "Alpha")));
  ASSERT_EQ(app->item_info_windows().size(), 1u);
  Window* info = app->item_info_windows()[0];
  EXPECT_EQ(info->title(), "Folder Info");
  EXPECT_EQ(layer->active_window(), info);
  // Its close box closes it (its number is its own here).
  info->send_command(info->close_command);
  EXPECT_TRUE(app->item_info_windows().empty());
  EXPECT_FALSE(layer->alive(info));
  // A stale row opens nothing.
  browser_command(b, command::kBrowserGetInfo, 77);
  EXPECT_TRUE(app->item_info_windows().empty());
}

TEST_F(BrowserTest, AFolderOf100000EntriesShowsAndFilters) {
  std::string tree = "Big/\n  Many/\n";
  // File i has size i, all inside the one folder Many.
  for (int i = 0; i < 100'000; ++i) tree += "    file" + std::to_string(i) + ".dat | size=" + std::to_string(i) + "\n";
  put_catalog("Big", tree);
  start();
  BrowserWindow& b = open("Big");
  // Row 0 is Many, the root's only entry.
  browser_command(b, command::kBrowserOpenEntry, 0, 5);
  EXPECT_EQ(b.entries().count(), 100'000u);
  EXPECT_EQ(b.count_label()->text(), "[100000]");
  // Only the rows drawn have their texts.
  b.window()->update();
  size_t made = 0;
  for (const BrowserEntry& e : b.entries().all()) made += e.texts_made;
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 100u);
  type(b, Key::kDigit9, '9');
  type(b, Key::kDigit9, '9');
  type(b, Key::kDigit9, '9');
  type(b, Key::kDigit9, '9');
  // 9999, 19999, ..., 99999 and 99990-99998.
  EXPECT_EQ(b.entries().visible_count(), 19u);
}


TEST_F(BrowserTest, EscapeHidesTheFilterAfterAnotherWindowWasInFront) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  type(b, Key::kN, 'n');
  ASSERT_TRUE(b.filter_box()->visible());
  // The info window comes to the front and takes activation from the browser.
  browser_command(b, command::kBrowserGetInfo, 0);
  ASSERT_EQ(app->item_info_windows().size(), 1u);
  // The browser is active again and gets a command before Escape, yet Escape still reaches the
  // filter.
  layer->activate(b.window());
  browser_command(b, command::kBrowserBack);
  type(b, Key::kEscape, 27);
  EXPECT_FALSE(b.filter_box()->visible());
}


TEST_F(BrowserTest, ReplacingTheCatalogClosesItsBrowserWhenTheNewOneIsIn) {
  start();
  drop({make_source("Music")});
  run_until_jobs_done();
  uint16_t old_number = number_of("Music");
  BrowserWindow& b = open("Music");
  Window* w = b.window();
  // A second source with the same name, this time with 7 files, so the application asks whether to
  // replace.
  drop({make_source("Music", 7)});
  alert_titled("Replace?")->choose(3);
  // While the new catalog is made the old one stays, and so does its browser.
  EXPECT_EQ(app->browser(old_number), &b);
  run_until_jobs_done();
  // Once the job finishes, the old row is gone and its browser is closed with it.
  EXPECT_EQ(app->rows().find_by_number(old_number), nullptr);
  EXPECT_EQ(app->browser(old_number), nullptr);
  run_until([&] { return !layer->alive(w); });
  // The new catalog opens a browser of its own.
  BrowserWindow& fresh = open("Music");
  EXPECT_EQ(fresh.entries().count(), 8u);  // 7 files and the folder "inner"
  EXPECT_TRUE(reported.empty());
}

TEST_F(BrowserTest, TheFilterTakesAtMost256Characters) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  // Only 256 of the 300 x's are kept, and that run of x's matches no name.
  for (int i = 0; i < 300; ++i) type(b, Key::kX_, 'x');
  EXPECT_EQ(b.filter_box()->text().size(), BrowserEntries::kMaxFilter);
  EXPECT_TRUE(names(b).empty());
}

TEST_F(BrowserTest, TheWindowMenuSavesTheLocationAndSize) {
  start();  // the menu's titles are the application's command table's
  PopupMenu menu;
  BrowserWindow::fill_window_menu(menu);
  ASSERT_EQ(menu.items().size(), 1u);
  EXPECT_EQ(menu.items()[0].title, "Save Window Location/Size");
  EXPECT_EQ(menu.items()[0].command, command::kBrowserSaveFrame);
}


TEST_F(BrowserTest, ShowingAnItemThatTheFilterHidesClearsTheFilter) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  type(b, Key::kZ, 'z');
  ASSERT_EQ(names(b), std::vector<std::string>{"zeta.txt"});
  const std::vector<std::string> all = test::item_names(app->rows().find_by_name("Disk", 0)->catalog.get());
  // The item number of notes.txt is its position in the catalog's item list.
  uint32_t notes = static_cast<uint32_t>(std::find(all.begin(), all.end(), "notes.txt") - all.begin());
  // notes.txt is hidden by the filter "z", so showing it must clear the filter.
  app->open_browser(number_of("Disk"), notes);
  EXPECT_FALSE(b.filter_box()->visible());
  EXPECT_EQ(names(b).size(), 6u);
  int32_t selected = b.list()->rows().selection().first();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(b.entries().visible(static_cast<size_t>(selected))->name, "notes.txt");
}

TEST_F(BrowserTest, TheSmallestWindowStillDrawsWithTheFilterShown) {
  start_with_disk();
  BrowserWindow& b = open("Disk");
  type(b, Key::kE, 'e');
  Rect content = b.window()->content_bounds();
  // A 10 by 10 request is raised to kMinSize in both directions.
  b.window()->set_content_bounds({content.left, content.top, content.left + 10, content.top + 10});
  EXPECT_EQ(b.window()->content_bounds().width(), browser_window::kMinSize);
  EXPECT_EQ(b.window()->content_bounds().height(), browser_window::kMinSize);
  // Drawing at the smallest size with the filter shown must not report anything.
  b.window()->update();
  // Back to a large size: the views come back where they belong.
  b.window()->set_content_bounds({content.left, content.top, content.left + 700, content.top + 500});
  b.window()->update();
  // 696 is the 700-pixel width less the 4-pixel margin; the filter box ends at 500 - 4, and the
  // list kFilterRoom above it.
  EXPECT_EQ(b.list()->bounds.right, 696);
  EXPECT_EQ(b.filter_box()->bounds.bottom, 496);
  EXPECT_EQ(b.list()->bounds.bottom, 496 - browser_window::kFilterRoom);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace vh
