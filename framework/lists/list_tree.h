// The tree ('HLST'): a scroller round a tree of nodes, the folder tree of
// the catalog browser. The application adds and drops nodes (each with its
// own data pointer and size) and draws each visible node through a
// callback; the tree lays the shown nodes out depth first, draws the
// expanders, and sends notices for clicks, opens and expand or collapse
// requests.
//
// A node node_id is the node's table index in its low 20 bits with uniqueness
// bits above, so an node_id kept after its node was dropped is recognised as
// stale (err::kNoSuchItem) rather than reaching the node that took its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/lists/list_rows.h"
#include "framework/lists/list_scroller.h"
#include "framework/lists/type_select.h"
#include "framework/views/view.h"

namespace vh {

using NodeId = uint32_t;
inline constexpr NodeId kRootNode = 0;

namespace tree_option {
inline constexpr uint32_t kButtonNodes = 0x004;       // a node is selected only while pressed
inline constexpr uint32_t kDoubleClickOpens = 0x100;  // a double click sends the open notice
inline constexpr uint32_t kNoSelection = 0x400;       // clicks and keys never select
inline constexpr uint32_t kGap = 0x800;               // one pixel between nodes
inline constexpr uint32_t kSelfExpanding = 0x1000;    // the expander expands and collapses by itself
}  // namespace tree_option

namespace node_flag {
inline constexpr uint8_t kExpanded = 0x04;
inline constexpr uint8_t kExpandable = 0x08;  // shows an expander before its children are loaded
}  // namespace node_flag

class TreeView : public View {
 public:
  static constexpr uint32_t kValidMark = 0x1D48F819;
  static constexpr int32_t kDefaultIndent = 32;
  static constexpr int32_t kMaxIndent = 65535;
  static constexpr int32_t kMaxNodeSize = 32767;
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

  TreeView(uint32_t scroller_options, uint32_t tree_options);
  ~TreeView() override;

  // Raises err::kInvalidObject when the tree is not (or no longer) valid.
  void check() const;
  uint32_t mark() const { return mark_; }
  Scroller& scroller() { return scroller_; }
  uint32_t tree_options() const { return options_; }

  // [SECTION] Nodes (err::kNoSuchItem for an node_id that names no live node)
  // Adds a node under `parent` at `position` among its children (at the
  // end when beyond them). Width and height are at most 32767.
  NodeId add_node(NodeId parent_id, size_t position, void* data, int32_t width, int32_t height, uint8_t node_flags = 0);
  // Drops a node with everything below it (the root: err::kInvalidValue).
  void remove_node(NodeId node_id);
  void remove_children(NodeId node_id);
  // Many changes in a row (a folder's thousands of subfolders added): the
  // layout is made once, when the last of them ends, not after each.
  void begin_changes() { ++holding_; }
  void end_changes();
  NodeId parent_of(NodeId node_id) const;
  const std::vector<NodeId>& children_of(NodeId node_id) const;
  void* data_of(NodeId node_id) const;
  uint8_t flags_of(NodeId node_id) const;
  size_t node_count() const;  // not counting the root
  void set_node_size(NodeId node_id, int32_t width, int32_t height);
  void set_expandable(NodeId node_id, bool expandable);
  void set_expanded(NodeId node_id, bool expanded);
  bool expanded(NodeId node_id) const { return flags_of(node_id) & node_flag::kExpanded; }
  void set_level_indent(int32_t indent);

  // [SECTION] Selection and geometry
  NodeId selected() const { return selected_; }  // 0: none
  void select(NodeId node_id);                        // 0 deselects
  // The shown node at a point, or 0; `on_expander` tells whether the point
  // is on its expander.
  NodeId node_at(Point p, bool* on_expander = nullptr) const;
  // The node's rectangle; empty when it is not shown.
  Rect node_rect(NodeId node_id) const;
  Rect expander_rect(NodeId node_id) const;
  void reveal_node(NodeId node_id);
  // How many nodes are shown (every ancestor expanded).
  size_t shown_count() const;

  // [SECTION] Callbacks
  std::function<void(NodeId node, uint32_t state, DrawContext& c, const Rect& node_rect, const Rect& update)> draw_node;
  // When set, notices come here instead of going to the parent.
  std::function<void(ListNotice kind, NodeId node, Modifiers modifiers)> notice;
  // A node's name as drawn (Windows-1252): typing its first letters
  // selects the first shown node that starts with them (type_select.h).
  std::function<std::string(NodeId node)> node_name;

  // [SECTION] View operations
  void dispose() override;
  void bounds_changed(const Rect& old_bounds, const Rect& new_bounds) override;
  void draw(DrawContext& context, const Rect& update, uint32_t draw_flags) override;
  void mouse_down(const MouseEvent& e) override;
  void mouse_up(const MouseEvent& e) override;
  void mouse_move(const MouseEvent& e) override;
  void mouse_wheel(const MouseEvent& e) override;
  void key_down(const KeyEvent& e) override;
  void key_repeat(const KeyEvent& e) override { key_down(e); }
  void state_changed(uint16_t old_flags, uint16_t new_flags) override;

 private:
  struct Node {
    NodeId id = 0;  // 0 for a free entry (the root's node_id is 0 too, but it is always used)
    bool used = false;
    NodeId parent = 0;
    std::vector<NodeId> children;
    void* data = nullptr;
    uint16_t width = 0, height = 0;
    uint8_t flags = 0;
  };
  // A shown node in layout order: depth below the root (0 for its children)
  // and top in content coordinates.
  struct Shown {
    NodeId id;
    int32_t depth;
    int64_t top;
  };

  Node& node(NodeId node_id);
  const Node& node(NodeId node_id) const;
  void drop(NodeId node_id);
  bool is_below(NodeId node_id, NodeId ancestor) const;
  void changed();
  void ensure_layout() const;
  void place_content();
  const Shown* shown_entry(NodeId node_id) const;
  void send(ListNotice kind, NodeId node_id, Modifiers modifiers);
  void toggle_by_user(NodeId node_id, Modifiers modifiers);
  void draw_expander(DrawContext& c, const Rect& box, bool open) const;
  int64_t gap() const { return (options_ & tree_option::kGap) ? 1 : 0; }

  uint32_t mark_ = kValidMark;
  uint32_t options_;
  Scroller scroller_;
  std::vector<Node> table_;
  std::vector<uint32_t> free_;
  uint32_t uniqueness_ = 0;
  int32_t indent_ = kDefaultIndent;
  NodeId selected_ = 0;
  NodeId pressed_ = 0;
  bool held_ = false;
  // The layout, rebuilt when the tree changed.
  mutable std::vector<Shown> shown_;
  mutable int64_t content_width_ = 0, content_height_ = 0;
  mutable bool dirty_ = true;
  int holding_ = 0;
  bool held_change_ = false;  // a change made while holding
  TypeSelect typing_;
};

std::unique_ptr<TreeView> make_tree(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                    uint32_t scroller_options, uint32_t tree_options);
const ViewClass& tree_class();

}  // namespace vh
