// The tree: node ids that recognise stale ids, the depth-first layout with
// its indents and gaps, expanders that expand by themselves or ask the
// application, node clicks, double clicks and keys, and the selection kept
// when nodes are collapsed or dropped.
#include <gtest/gtest.h>

#include <string>

#include "framework/lists/list_tree.h"
#include "list_fixture.h"
#include "support/error_code.h"

namespace vh {
namespace {

using test::error_code_of;
using namespace tree_option;

struct TreeTest : test::ListWindow {
  TreeView* tree = nullptr;
  // The catalog browser's shape: a volume with folders, one of them with
  // subfolders, one expandable before its children are loaded.
  NodeId volume = 0, docs = 0, photos = 0, y2003 = 0, y2004 = 0, music = 0;
  std::vector<std::string> drawn;

  void make(uint32_t options) {
    if (tree) root()->remove_child(tree);
    tree = add(make_tree({10, 10, 250, 250}, creation::kVisible, 9, scroller_option::kVerticalBar, options));
    volume = tree->add_node(kRootNode, SIZE_MAX, nullptr, 80, 18, node_flag::kExpanded);
    docs = tree->add_node(volume, SIZE_MAX, nullptr, 60, 18);
    photos = tree->add_node(volume, SIZE_MAX, nullptr, 60, 18, node_flag::kExpanded);
    y2003 = tree->add_node(photos, SIZE_MAX, nullptr, 40, 18);
    y2004 = tree->add_node(photos, SIZE_MAX, nullptr, 40, 18);
    music = tree->add_node(volume, SIZE_MAX, nullptr, 60, 18, node_flag::kExpandable);
    tree->set_level_indent(16);
    tree->draw_node = [this](NodeId n, uint32_t, DrawContext&, const Rect&, const Rect&) { drawn.push_back(name(n)); };
  }
  std::string name(NodeId n) {
    if (n == volume) return "volume";
    if (n == docs) return "docs";
    if (n == photos) return "photos";
    if (n == y2003) return "2003";
    if (n == y2004) return "2004";
    if (n == music) return "music";
    return "?";
  }
  std::string shown() {
    drawn.clear();
    DrawContext c(400, 300);
    tree->draw(c, tree->bounds, 0);
    std::string s;
    for (const auto& d : drawn) s += (s.empty() ? "" : " ") + d;
    return s;
  }
  Point on_node(NodeId n) {
    Rect r = tree->node_rect(n);
    return {r.left + 5, (r.top + r.bottom) / 2};
  }
  Point on_expander(NodeId n) {
    Rect r = tree->expander_rect(n);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(TreeTest, ShownNodesAreLaidOutDepthFirstAndIndented) {
  make(0);
  EXPECT_EQ(shown(), "volume docs photos 2003 2004 music");
  Rect content = tree->scroller().content();
  EXPECT_EQ(tree->node_rect(volume), (Rect{content.left + 16, content.top, content.left + 96, content.top + 18}));
  EXPECT_EQ(tree->node_rect(y2003).left, content.left + 3 * 16);  // (depth + 1) x indent
  EXPECT_EQ(tree->node_rect(y2003).top, content.top + 3 * 18);
  EXPECT_EQ(tree->node_rect(music).top, content.top + 5 * 18);
  // One pixel between nodes with option 0x800.
  make(kGap);
  EXPECT_EQ(tree->node_rect(music).top, tree->scroller().content().top + 5 * 19);
  EXPECT_EQ(tree->scroller().content_height(), 6 * 19);
}

TEST_F(TreeTest, ChangesHeldTogetherAreLaidOutOnceWhenTheLastEnds) {
  make(0);
  const int64_t before = tree->scroller().content_height();
  tree->begin_changes();
  tree->begin_changes();
  for (int i = 0; i < 100; ++i) tree->add_node(photos, SIZE_MAX, nullptr, 40, 18);
  EXPECT_EQ(tree->scroller().content_height(), before);  // not laid out yet
  tree->end_changes();
  EXPECT_EQ(tree->scroller().content_height(), before);
  // What the tree is asked meanwhile is up to date.
  EXPECT_EQ(tree->shown_count(), 106u);
  tree->end_changes();
  EXPECT_EQ(tree->scroller().content_height(), 106 * 18);
  EXPECT_NE(shown().find("2004 ? ?"), std::string::npos);
  tree->end_changes();  // one end too many changes nothing
  EXPECT_EQ(tree->scroller().content_height(), 106 * 18);
}

TEST_F(TreeTest, NodeIdsNameOneNodeAndStaleIdsRaise) {
  make(0);
  EXPECT_EQ(tree->parent_of(y2003), photos);
  EXPECT_EQ(tree->children_of(photos), (std::vector<NodeId>{y2003, y2004}));
  EXPECT_EQ(tree->node_count(), 6u);
  NodeId old = y2003;
  tree->remove_node(photos);  // with its children
  EXPECT_EQ(tree->node_count(), 3u);
  EXPECT_EQ(error_code_of([&] { tree->parent_of(old); }), err::kNoSuchItem);
  // A new node takes the freed entry but not the old id.
  NodeId fresh = tree->add_node(volume, 0, nullptr, 10, 18);
  EXPECT_EQ(fresh & TreeView::kIndexMask, old & TreeView::kIndexMask);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(error_code_of([&] { tree->data_of(old); }), err::kNoSuchItem);
  EXPECT_EQ(tree->children_of(volume).front(), fresh);  // at the position asked for
  struct Case {
    const char* name;
    std::function<void()> call;
    uint32_t code;
  } cases[] = {
      {"an index beyond the table", [&] { tree->flags_of(0x000FFFFF); }, err::kNoSuchItem},
      {"the right index with other uniqueness bits", [&] { tree->flags_of(docs ^ (1u << 25)); }, err::kNoSuchItem},
      {"removing the root", [&] { tree->remove_node(kRootNode); }, err::kInvalidValue},
      {"a node too tall", [&] { tree->add_node(volume, 0, nullptr, 10, 32768); }, err::kInvalidValue},
      {"an indent too wide", [&] { tree->set_level_indent(65536); }, err::kInvalidValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(error_code_of(c.call), c.code);
  }
  EXPECT_EQ(tree->parent_of(docs), volume);  // the root's id is 0
  tree->dispose();
  EXPECT_EQ(error_code_of([&] { tree->node_count(); }), err::kInvalidObject);
  root()->remove_child(tree);
  tree = nullptr;
}

TEST_F(TreeTest, TheExpanderExpandsByItselfOrAsksTheApplication) {
  struct Case {
    uint32_t options;
    NodeId* node;
    const char* notices;  // kind:which
    const char* shown;
  } cases[] = {
      {0, &photos, "9", "volume docs photos 2003 2004 music"},    // a collapse request
      {0, &music, "8", "volume docs photos 2003 2004 music"},     // an expand request
      {kSelfExpanding, &photos, "", "volume docs photos music"},  // collapsed at once
      {kSelfExpanding, &volume, "", "volume"},
  };
  for (const Case& c : cases) {
    make(c.options);
    notices.clear();
    click(on_expander(*c.node));
    std::string kinds;
    for (auto [kind, value] : notices) {
      kinds += std::to_string(kind);
      EXPECT_EQ(static_cast<NodeId>(value), *c.node);
    }
    EXPECT_EQ(kinds, c.notices);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(tree->selected(), 0u);  // the expander selects nothing
  }
  // The application answers an expand request by loading the children.
  make(0);
  click(on_expander(music));
  tree->add_node(music, SIZE_MAX, nullptr, 30, 18);
  tree->set_expanded(music, true);
  EXPECT_EQ(shown(), "volume docs photos 2003 2004 music ?");
  // A node without children and not expandable has no expander.
  notices.clear();
  click(on_expander(docs));
  EXPECT_TRUE(notices.empty());
}

TEST_F(TreeTest, ClickingANodeSelectsItAndClicksOnRelease) {
  struct Case {
    uint32_t options;
    NodeId after_release;  // 1: the clicked node
  } cases[] = {{0, 1}, {kButtonNodes, 0}, {kNoSelection, 0}};
  for (const Case& c : cases) {
    make(c.options);
    notices.clear();
    press(on_node(docs));
    EXPECT_EQ(tree->selected(), (c.options & kNoSelection) ? 0u : docs);
    EXPECT_TRUE(notices.empty());
    release(on_node(docs));
    EXPECT_EQ(tree->selected(), c.after_release ? docs : 0u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::pair<uint32_t, int32_t>{1, static_cast<int32_t>(docs)}));
  }
  make(kDoubleClickOpens);
  notices.clear();
  double_click(on_node(y2003));
  EXPECT_EQ(notices.back(), (std::pair<uint32_t, int32_t>{5, static_cast<int32_t>(y2003)}));
}

TEST_F(TreeTest, KeysWalkTheShownNodes) {
  make(kSelfExpanding);
  tree->select(docs);
  struct Step {
    Key key;
    NodeId* expected;
  } steps[] = {{Key::kDown, &photos}, {Key::kDown, &y2003}, {Key::kLeft, &photos}, {Key::kLeft, &photos},
               {Key::kDown, &music},  {Key::kUp, &photos},  {Key::kRight, &photos}, {Key::kDown, &y2003}};
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(name(tree->selected()), name(*s.expected));
  }
  // Left on photos collapsed it; Right expanded it again.
  EXPECT_TRUE(tree->expanded(photos));
}

TEST_F(TreeTest, ACollapseThatHidesTheSelectionPassesItToTheCollapsedNode) {
  make(kSelfExpanding);
  tree->select(y2004);
  notices.clear();
  click(on_expander(photos));
  EXPECT_EQ(tree->selected(), photos);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, 3u);
  // Dropping the selected node leaves nothing selected.
  tree->remove_node(photos);
  EXPECT_EQ(tree->selected(), 0u);
}

TEST_F(TreeTest, HomeEndAndThePageKeysMoveTheSelection) {
  make(kSelfExpanding);
  // Enough folders under docs for a few pages.
  tree->set_expanded(docs, true);
  std::vector<NodeId> many;
  for (int i = 0; i < 40; ++i) many.push_back(tree->add_node(docs, SIZE_MAX, nullptr, 40, 18));
  const int page = tree->scroller().content().height() / 18;
  ASSERT_GT(page, 2);
  // Shown: volume, docs, its 40 folders, photos, 2003, 2004, music.
  struct Case {
    const char* name;
    NodeId before;
    Key key;
    NodeId after;
  } cases[] = {
      {"home", many[10], Key::kHome, volume},
      {"end", many[3], Key::kEnd, music},
      {"page down", many[0], Key::kPageDown, many[static_cast<size_t>(page)]},
      {"page up", many[20], Key::kPageUp, many[static_cast<size_t>(20 - page)]},
      {"page up stops at the first node", docs, Key::kPageUp, volume},
      {"page down stops at the last node", y2004, Key::kPageDown, music},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree->select(c.before);
    notices.clear();
    key(c.key);
    EXPECT_EQ(tree->selected(), c.after);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, 3u);
    Rect r = tree->node_rect(c.after);
    EXPECT_GE(r.top, tree->scroller().content().top);
    EXPECT_LE(r.bottom, tree->scroller().content().bottom);
  }
}

TEST_F(TreeTest, TypingSelectsTheFirstShownNodeStartingWithTheLetters) {
  make(kSelfExpanding);
  tree->node_name = [this](NodeId n) { return name(n) == "music" ? std::string("Music") : name(n); };
  tree->select(volume);
  struct Step {
    const char* typed;
    uint64_t pause_before;
    NodeId* selected;
  } steps[] = {
      {"p", 0, &photos},
      {"2", 1500, &y2003},   // a new prefix after the pause
      {"004", 200, &y2004},  // "2004" within the second
      {"M", 1500, &music},
      {"d", 1500, &docs},
      {"q", 1500, &docs},    // no folder starts with q
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    platform.advance(s.pause_before);
    type(s.typed);
    EXPECT_EQ(name(tree->selected()), name(*s.selected));
  }
  // A collapsed folder's subfolders are not shown, so not found.
  tree->set_expanded(photos, false);
  platform.advance(1500);
  tree->select(volume);
  type("20");
  EXPECT_EQ(name(tree->selected()), "volume");
}

TEST_F(TreeTest, OnlyTheNodesInTheUpdateAreDrawn) {
  make(0);
  for (int i = 0; i < 5000; ++i) tree->add_node(docs, SIZE_MAX, nullptr, 40, 18);
  tree->set_expanded(docs, true);
  EXPECT_EQ(tree->shown_count(), 5006u);
  tree->scroller().scroll_to(0, 18 * 2500);
  drawn.clear();
  DrawContext c(400, 300);
  Rect content = tree->scroller().content();
  tree->draw(c, content, 0);
  EXPECT_LE(drawn.size(), static_cast<size_t>(content.height() / 18 + 2));
  EXPECT_GE(drawn.size(), static_cast<size_t>(content.height() / 18));
  EXPECT_EQ(tree->node_at({content.left + 50, content.top + 1}), tree->children_of(docs)[2500 - 2]);
}

}  // namespace
}  // namespace vh
