// The tree: the node table and its ids, the layout of the shown nodes,
// expanders, selection, input and drawing.
//
// [SECTION] Node table
// [SECTION] Layout
// [SECTION] Selection and notices
// [SECTION] Input
// [SECTION] Drawing
// [SECTION] Creation
#include "framework/lists/list_tree.h"

#include <algorithm>

#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/big_endian.h"
#include "services/appearance.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Control picture slots of the expander; when the picture does not fit the
// box, the slot 74 below (modulo 256) is tried.
constexpr unsigned kExpanderClosedSlot = 65, kExpanderOpenSlot = 69;
// Subtracted modulo 256 to find the second slot draw_expander tries: the closed slot 65 falls back
// to (65 + 256 - 74) % 256 = 247, the open slot 69 to 251.
constexpr unsigned kSmallerSlotDistance = 74;
// Only a starting reservation for the node table; it still grows past this as nodes are added.
constexpr size_t kInitialRoom = 16;
// uniqueness_ cycles through 1..4095 (from 4095, 4095 % 4095 + 1 gives 1), so the bits above the
// index are never zero in an id made by add_node.
constexpr uint32_t kUniquenessLimit = 4095;  // the 12 bits above the index

}  // namespace

// Slot 0 of the table is the root: marked used and expanded so its children are laid out, and
// never placed on the free list.
TreeView::TreeView(uint32_t scroller_options, uint32_t tree_options)
    : options_(tree_options), scroller_(scroller_options) {
  flags = view_flag::kWindowHidden | view_flag::kCanFocus;
  table_.reserve(kInitialRoom);
  Node root;
  root.used = true;
  root.flags = node_flag::kExpanded;
  table_.push_back(std::move(root));
  // The scroller asks the tree to redraw through this hook; moved is left unset here.
  scroller_.invalidate = [this](const Rect& r) { invalidate_rect(r); };
}

TreeView::~TreeView() = default;

void TreeView::check() const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
}

// After this, check() and node() raise err::kInvalidObject, and place_content() returns without
// touching the scroller.
void TreeView::dispose() {
  mark_ = 0;
  scroller_.retire();
}

// [SECTION] Node table

TreeView::Node& TreeView::node(NodeId node_id) {
  // Forwards to the const overload so both share one validation path.
  return const_cast<Node&>(static_cast<const TreeView*>(this)->node(node_id));
}

const TreeView::Node& TreeView::node(NodeId node_id) const {
  check();
  // The low bits pick the slot; comparing the stored id rejects a freed slot and one reused under
  // a newer uniqueness. Example: an id with index 5 and uniqueness 3 fails once slot 5 is reused
  // with uniqueness 7.
  uint32_t index = node_id & kIndexMask;
  if (index >= table_.size() || !table_[index].used || table_[index].id != node_id) ThrowError(err::kNoSuchItem);
  return table_[index];
}

// Validates the parent before anything changes, so a bad parent or size leaves the table as it
// was. Freed slots are reused last-freed first; a new slot is appended only when none is free.
NodeId TreeView::add_node(NodeId parent_id, size_t position, void* data, int32_t width, int32_t height, uint8_t node_flags) {
  node(parent_id);  // raises for a stale node_id
  if (width < 0 || height <= 0 || width > kMaxNodeSize || height > kMaxNodeSize) ThrowError(err::kInvalidValue);
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // Stops appending once the next index would no longer fit under kIndexMask.
    if (table_.size() > kIndexMask) ThrowError(err::kLimitExceeded);
    index = static_cast<uint32_t>(table_.size());
    table_.emplace_back();
  }
  uniqueness_ = uniqueness_ % kUniquenessLimit + 1;
  NodeId node_id = index | (uniqueness_ << kIndexBits);
  Node& n = table_[index];
  // Resets the slot, so a reused entry keeps no children, flags or data from its last use.
  n = Node{};
  n.id = node_id;
  n.used = true;
  n.parent = parent_id;
  n.data = data;
  n.width = static_cast<uint16_t>(width);
  n.height = static_cast<uint16_t>(height);
  // Only the expanded and expandable bits are accepted from the caller.
  n.flags = node_flags & (node_flag::kExpanded | node_flag::kExpandable);
  // The parent is looked up again rather than kept from the first check, because emplace_back may
  // have moved the table's entries.
  std::vector<NodeId>& siblings = node(parent_id).children;
  // A position past the end appends the node as the last child.
  siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(std::min(position, siblings.size())), node_id);
  changed();
  return node_id;
}

// Walks parent links upward without validating ids, so callers pass checked ids. A node is not
// below itself, and every non-root node is below kRootNode.
bool TreeView::is_below(NodeId node_id, NodeId ancestor) const {
  while (node_id != kRootNode) {
    node_id = table_[node_id & kIndexMask].parent;
    if (node_id == ancestor) return true;
  }
  return false;
}

// Frees a whole subtree but does not unlink it from its parent's children; callers do that.
// Selection and a pending press that point into the subtree are cleared so they never name a freed
// slot.
void TreeView::drop(NodeId node_id) {
  // Depth first without recursion: a deep tree cannot exhaust the stack.
  std::vector<NodeId> stack{node_id};
  while (!stack.empty()) {
    NodeId n = stack.back();
    stack.pop_back();
    Node& entry = table_[n & kIndexMask];
    // Children are pushed before the entry is reset, since the reset discards its children list.
    stack.insert(stack.end(), entry.children.begin(), entry.children.end());
    entry = Node{};
    free_.push_back(n & kIndexMask);
    if (selected_ == n) selected_ = 0;
    if (pressed_ == n) pressed_ = 0, held_ = false;
  }
}

// The root cannot be removed. The node is unlinked first, then its subtree freed, with a single
// relayout at the end.
void TreeView::remove_node(NodeId node_id) {
  if (node_id == kRootNode) ThrowError(err::kInvalidValue);
  Node& n = node(node_id);
  std::vector<NodeId>& siblings = node(n.parent).children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), node_id));
  drop(node_id);
  changed();
}

void TreeView::remove_children(NodeId node_id) {
  // The children are moved out so the parent keeps no ids of freed nodes; on the root this empties
  // the whole tree.
  std::vector<NodeId> children = std::move(node(node_id).children);
  node(node_id).children.clear();
  for (NodeId c : children) drop(c);
  changed();
}

NodeId TreeView::parent_of(NodeId node_id) const { return node(node_id).parent; }
const std::vector<NodeId>& TreeView::children_of(NodeId node_id) const { return node(node_id).children; }
void* TreeView::data_of(NodeId node_id) const { return node(node_id).data; }
uint8_t TreeView::flags_of(NodeId node_id) const { return node(node_id).flags; }

size_t TreeView::node_count() const {
  check();
  // Counts used slots other than the root: a table of 10 slots with 3 free holds 6 nodes.
  return table_.size() - 1 - free_.size();
}

void TreeView::set_node_size(NodeId node_id, int32_t width, int32_t height) {
  Node& n = node(node_id);
  // The same size range as add_node; a relayout follows even when the size is unchanged.
  if (width < 0 || height <= 0 || width > kMaxNodeSize || height > kMaxNodeSize) ThrowError(err::kInvalidValue);
  n.width = static_cast<uint16_t>(width);
  n.height = static_cast<uint16_t>(height);
  changed();
}

void TreeView::set_expandable(NodeId node_id, bool expandable) {
  Node& n = node(node_id);
  uint8_t next = expandable ? (n.flags | node_flag::kExpandable) : (n.flags & ~node_flag::kExpandable);
  // An unchanged flag returns early and costs no relayout.
  if (next == n.flags) return;
  n.flags = next;
  changed();
}

void TreeView::set_expanded(NodeId node_id, bool expanded) {
  Node& n = node(node_id);
  // The id is still validated first, so a stale id raises even here.
  if (node_id == kRootNode) return;  // the root is always expanded
  uint8_t next = expanded ? (n.flags | node_flag::kExpanded) : (n.flags & ~node_flag::kExpanded);
  if (next == n.flags) return;
  // When a collapse hides the selected node, selection moves to the collapsed node.
  n.flags = next;
  // A selected node that the collapse hides passes its selection to the
  // collapsed node, which stays in view.
  if (!expanded && selected_ && is_below(selected_, node_id)) selected_ = node_id;
  changed();
}

void TreeView::set_level_indent(int32_t indent) {
  check();
  // The indent is the width of one level and of the expander column.
  if (indent < 0 || indent > kMaxIndent) ThrowError(err::kInvalidValue);
  indent_ = indent;
  changed();
}

// [SECTION] Layout

void TreeView::changed() {
  // The shown list is rebuilt lazily by ensure_layout; while changes are held only a pending flag
  // is set.
  dirty_ = true;
  if (holding_ > 0) {
    held_change_ = true;
    return;
  }
  place_content();
  invalidate();
}

void TreeView::end_changes() {
  // Calls beyond the matching holds are ignored; only the last end replays a single change, and
  // only if one was held.
  if (holding_ == 0 || --holding_ > 0 || !held_change_) return;
  held_change_ = false;
  changed();
}

// Rebuilds the const caches of shown nodes in display order. The root itself is not shown, its
// children sit at depth 0, and the children of a collapsed node are skipped. The width is the
// widest (depth + 1) * indent + node width: indent 16 and a depth-1 node 100 wide give 132.
void TreeView::ensure_layout() const {
  if (!dirty_) return;
  dirty_ = false;
  shown_.clear();
  content_width_ = content_height_ = 0;
  // (node, depth) in depth-first order; children are pushed in reverse.
  std::vector<std::pair<NodeId, int32_t>> stack;
  const Node& root = table_[0];
  for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) stack.push_back({*it, 0});
  int64_t top = 0;
  while (!stack.empty()) {
    auto [node_id, depth] = stack.back();
    stack.pop_back();
    const Node& n = table_[node_id & kIndexMask];
    shown_.push_back({node_id, depth, top});
    // Every shown node is followed by the gap, including the last, so the content height includes
    // a final gap.
    top += n.height + gap();
    content_width_ = std::max<int64_t>(content_width_, static_cast<int64_t>(depth + 1) * indent_ + n.width);
    if (n.flags & node_flag::kExpanded)
      for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back({*it, depth + 1});
  }
  content_height_ = top;
}

void TreeView::place_content() {
  // Skipped after dispose. The frame is set before the content size so the scroller clamps the
  // position against the new layout.
  if (mark_ != kValidMark) return;
  ensure_layout();
  scroller_.set_frame(bounds);
  scroller_.set_content_size(content_width_, content_height_);
}

size_t TreeView::shown_count() const {
  check();
  ensure_layout();
  return shown_.size();
}

// A linear search; nullptr means the node exists but lies under a collapsed ancestor.
const TreeView::Shown* TreeView::shown_entry(NodeId node_id) const {
  ensure_layout();
  auto it = std::find_if(shown_.begin(), shown_.end(), [node_id](const Shown& s) { return s.id == node_id; });
  return it == shown_.end() ? nullptr : &*it;
}

// In owner coordinates, shifted by the scroll position. Example: content left 3, scroll x 0, depth
// 1, indent 16 puts the node's left edge at 35. A hidden node gives the all-zero rect.
Rect TreeView::node_rect(NodeId node_id) const {
  const Node& n = node(node_id);
  const Shown* s = shown_entry(node_id);
  if (!s) return {};
  Rect content = scroller_.content();
  int64_t x = content.left - scroller_.x() + static_cast<int64_t>(s->depth + 1) * indent_;
  int64_t y = content.top - scroller_.y() + s->top;
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + n.width),
          static_cast<int32_t>(y + n.height)};
}

Rect TreeView::expander_rect(NodeId node_id) const {
  Rect r = node_rect(node_id);
  // Only the all-zero rect of a hidden node stops here; a shown node of zero width still has
  // height, so it gets its expander column.
  if (r.empty() && r.height() == 0) return {};
  return {r.left - indent_, r.top, r.left, r.bottom};
}

// Returns 0 outside the content, in the gap below a node, left of its expander column, or on that
// column when the node has nothing to expand.
NodeId TreeView::node_at(Point p, bool* on_expander) const {
  check();
  if (on_expander) *on_expander = false;
  Rect content = scroller_.content();
  if (!content.contains(p)) return 0;
  ensure_layout();
  // Converts to content coordinates, in which shown_ is ordered by ascending top, as upper_bound
  // needs.
  int64_t y = p.y - content.top + scroller_.y();
  // The last shown node starting at or above y.
  auto it = std::upper_bound(shown_.begin(), shown_.end(), y, [](int64_t v, const Shown& s) { return v < s.top; });
  if (it == shown_.begin()) return 0;
  --it;
  const Node& n = table_[it->id & kIndexMask];
  if (y >= it->top + n.height) return 0;  // in the gap below it
  int64_t x = p.x - content.left + scroller_.x();
  int64_t node_left = static_cast<int64_t>(it->depth + 1) * indent_;
  if (x < node_left - indent_) return 0;  // left of its expander
  bool has_expander = !n.children.empty() || (n.flags & node_flag::kExpandable);
  if (x < node_left) {
    if (!has_expander) return 0;
    if (on_expander) *on_expander = true;
  }
  return it->id;
}

void TreeView::reveal_node(NodeId node_id) {
  const Shown* s = shown_entry(node_id);
  if (!s) return;
  // Scrolls vertically only, and does nothing for a node hidden by a collapsed ancestor.
  scroller_.reveal_vertically(s->top, s->top + node(node_id).height);
}

// [SECTION] Selection and notices

void TreeView::select(NodeId node_id) {
  check();
  // Validates any non-zero id; 0 clears the selection.
  if (node_id != 0) node(node_id);
  if (node_id == selected_) return;
  // The old row is measured before the selection changes. Each row is invalidated across the whole
  // content width, not just the node's own rect.
  Rect old = selected_ ? node_rect(selected_) : Rect{};
  selected_ = node_id;
  if (!old.empty()) invalidate_rect({scroller_.content().left, old.top, scroller_.content().right, old.bottom});
  if (node_id) {
    Rect r = node_rect(node_id);
    invalidate_rect({scroller_.content().left, r.top, scroller_.content().right, r.bottom});
  }
}

void TreeView::send(ListNotice kind, NodeId node_id, Modifiers modifiers) {
  // A notice callback takes precedence over telling the parent through the view's command.
  if (notice) notice(kind, node_id, modifiers);
  else notify_parent(this, command, static_cast<uint32_t>(kind), node_id, modifiers, 0);
}

void TreeView::toggle_by_user(NodeId node_id, Modifiers modifiers) {
  bool open = expanded(node_id);
  // Self-expanding trees toggle at once and report a selection moved by the collapse; otherwise
  // the owner is asked and the tree stays as it is.
  if (options_ & tree_option::kSelfExpanding) {
    NodeId before = selected_;
    set_expanded(node_id, !open);
    if (selected_ != before) send(ListNotice::kSelectionChanged, selected_, modifiers);
  } else {
    send(open ? ListNotice::kCollapseRequest : ListNotice::kExpandRequest, node_id, modifiers);
  }
}

// [SECTION] Input

void TreeView::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  check();
  Point p{e.x, e.y};
  // A left press on a bar goes to the scroller. Then an expander press toggles before a double
  // click can open.
  if (e.button == 1 && scroller_.press(p)) return;
  if (e.button != 1) return;
  bool on_expander = false;
  NodeId node_id = node_at(p, &on_expander);
  if (!node_id) return;
  if (on_expander) {
    toggle_by_user(node_id, e.modifiers);
    return;
  }
  if (e.modifiers.has(Mod::kDoubleClick) && (options_ & tree_option::kDoubleClickOpens)) {
    send(ListNotice::kOpen, node_id, e.modifiers);
    return;
  }
  // Remembered for mouse_up, which sends the click.
  held_ = true;
  pressed_ = node_id;
  if (!(options_ & tree_option::kNoSelection)) select(node_id);
}

void TreeView::mouse_move(const MouseEvent& e) {
  if (scroller_.pressing()) scroller_.drag({e.x, e.y});
}

void TreeView::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  if (e.button != 1) return;
  // A bar press ends here without any click notice.
  if (scroller_.pressing()) {
    scroller_.release();
    return;
  }
  // drop() clears held_ when the pressed node is removed in the meantime.
  if (!held_) return;
  held_ = false;
  NodeId node_id = pressed_;
  pressed_ = 0;
  if (!node_id) return;
  // With button nodes, the selection set on press is cleared on release, so the highlight lasts
  // only while the button is down.
  if ((options_ & tree_option::kButtonNodes) && selected_ == node_id) select(0);
  send(ListNotice::kClick, node_id, e.modifiers);
}

void TreeView::mouse_wheel(const MouseEvent& e) {
  if (enabled()) scroller_.wheel(e);
}

void TreeView::key_down(const KeyEvent& e) {
  check();
  if (!enabled()) return;
  // Home, End and the page keys move the selection; in a tree that never
  // selects they scroll.
  if ((options_ & tree_option::kNoSelection) && scroller_.key(e)) return;
  ensure_layout();
  if (e.code == Key::kReturn || e.code == Key::kKeypadEnter) {
    // Sent even when nothing is selected, with id 0.
    send(ListNotice::kEnter, selected_, e.modifiers);
    return;
  }
  if (options_ & tree_option::kNoSelection || shown_.empty()) return;
  const Shown* at = selected_ ? shown_entry(selected_) : nullptr;
  // Index 0 when nothing is selected; key cases check `at` before trusting it.
  size_t index = at ? static_cast<size_t>(at - shown_.data()) : 0;
  const int64_t page = std::max<int64_t>(1, scroller_.content().height());
  NodeId target = 0;
  // Type-to-select picks the first shown node whose name begins with the typed text, compared
  // folded.
  if (node_name && typing_.selects(e)) {
    const std::string& prefix = typing_.add(e);
    for (const Shown& s : shown_)
      if (starts_with_folded(node_name(s.id), prefix)) {
        target = s.id;
        break;
      }
    if (!target || target == selected_) return;
  } else {
    switch (e.code) {
      // With nothing selected, Up and Down pick the first node; at either end they leave the
      // selection where it is.
      case Key::kUp: target = !at ? shown_.front().id : index > 0 ? shown_[index - 1].id : 0; break;
      case Key::kDown: target = !at ? shown_.front().id : index + 1 < shown_.size() ? shown_[index + 1].id : 0; break;
      case Key::kHome: target = shown_.front().id; break;
      case Key::kEnd: target = shown_.back().id; break;
      case Key::kPageUp: {
        // The first node at most a page above, one above at least.
        if (!at) return;
        size_t j = index;
        while (j > 0 && (j == index || at->top - shown_[j - 1].top <= page)) --j;
        target = shown_[j].id;
        break;
      }
      case Key::kPageDown: {
        // The last node at most a page below, one below at least.
        if (!at) {
          target = shown_.front().id;
          break;
        }
        size_t j = index;
        while (j + 1 < shown_.size() && (j == index || shown_[j + 1].top - at->top <= page)) ++j;
        target = shown_[j].id;
        break;
      }
      case Key::kRight:
        // Right only opens a closed node that has children or is expandable; it never moves the
        // selection.
        if (at && !expanded(selected_) &&
            (!node(selected_).children.empty() || (node(selected_).flags & node_flag::kExpandable)))
          toggle_by_user(selected_, e.modifiers);
        return;
      case Key::kLeft:
        // Left collapses an open node with children; otherwise it moves to the parent unless the
        // node is at the top level.
        if (at && expanded(selected_) && !node(selected_).children.empty()) toggle_by_user(selected_, e.modifiers);
        else if (at && node(selected_).parent != kRootNode) target = node(selected_).parent;
        break;
      default: return;
    }
  }
  if (!target || target == selected_) return;
  select(target);
  reveal_node(target);
  send(ListNotice::kSelectionChanged, target, e.modifiers);
}

void TreeView::bounds_changed(const Rect&, const Rect&) { place_content(); }

void TreeView::state_changed(uint16_t old_flags, uint16_t new_flags) {
  uint16_t look = view_flag::kActive | view_flag::kEnabled | view_flag::kWindowShown;
  // Redraws only when the active, enabled or shown state changes, as these alter the look.
  if ((old_flags ^ new_flags) & look) invalidate();
}

// [SECTION] Drawing

void TreeView::draw_expander(DrawContext& c, const Rect& box, bool open) const {
  unsigned slot = open ? kExpanderOpenSlot : kExpanderClosedSlot;
  // Tries the wanted slot, then the one 74 below it: the open slot 69 falls back to 251.
  for (unsigned s : {slot, (slot + 256 - kSmallerSlotDistance) % 256}) {
    size_t room = 0;
    const uint8_t* picture = control_slot_picture(s, &room);
    // A slot that is missing or holds fewer than 20 bytes is skipped.
    if (!picture || room < 20) continue;
    int32_t w = read_be16(picture), h = read_be16(picture + 2);
    // Only the first slot must fit; the fallback is drawn centred whatever its size.
    if (s == slot && (w > box.width() || h > box.height())) continue;  // too big: the smaller one
    Rect placed = place_picture(w, h, box, place::kCentre);
    draw_control_picture(c, picture, room, placed);
    return;
  }
  // The plain expander: a triangle pointing right when closed, down when
  // open, of four runs of 1, 3, 5 and 7 pixels.
  c.set_theme_colour(theme::kListText);
  int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // Run i spans cx - 3 + i to cx + 4 - i, widest first, so the point is at the bottom when open
  // and at the right when closed.
  for (int32_t i = 0; i < 4; ++i) {
    if (open) c.fill_hrun(cx - 3 + i, cx + 4 - i, cy - 1 + i);
    else c.fill_vrun(cx - 1 + i, cy - 3 + i, cy + 4 - i);
  }
}

void TreeView::draw(DrawContext& c, const Rect& update, uint32_t) {
  check();
  // The frame is drawn outside the content clip; nodes draw clipped to the content, and the bars
  // come last with the outer clip restored.
  DrawStateGuard guard(c);
  Rect outer = c.clip();
  bool usable = enabled() && window_shown();
  scroller_.draw_frame(c, active(), usable);
  Rect content = scroller_.content();
  c.set_clip(outer.intersect(content));
  c.set_theme_colour(theme::kListBody);
  c.fill_rect(content);
  ensure_layout();
  Rect area = update.intersect(content);
  if (!area.empty()) {
    int64_t origin_y = content.top - scroller_.y();
    int64_t from = area.top - origin_y;
    // Finds the last node starting at or above the update top, so a node straddling the top edge
    // is drawn too.
    auto it = std::upper_bound(shown_.begin(), shown_.end(), from, [](int64_t v, const Shown& s) { return v < s.top; });
    if (it != shown_.begin()) --it;
    uint32_t active_bit = active() ? kRowListActive : 0;
    for (; it != shown_.end() && it->top + origin_y < area.bottom; ++it) {
      const Node& n = table_[it->id & kIndexMask];
      Rect r = node_rect(it->id);
      if (r.bottom <= area.top) continue;
      if (!n.children.empty() || (n.flags & node_flag::kExpandable))
        draw_expander(c, {r.left - std::min(indent_, 16), r.top, r.left, r.bottom}, n.flags & node_flag::kExpanded);
      uint32_t state = (it->id == selected_ ? kRowSelected : 0) | active_bit;
      // Node bodies are drawn only through draw_node; without it only expanders show.
      if (draw_node) draw_node(it->id, state, c, r, r.intersect(area));
    }
  }
  c.set_clip(outer);
  scroller_.draw_bars(c, usable);
}

// [SECTION] Creation

std::unique_ptr<TreeView> make_tree(const Rect& bounds, uint32_t creation_flags, uint32_t command,
                                    uint32_t scroller_options, uint32_t tree_options) {
  auto tree = std::make_unique<TreeView>(scroller_options, tree_options);
  tree->view_class = &tree_class();
  tree->bounds = bounds;
  tree->command = command;
  // The low byte becomes the view options; 0x100 makes the tree visible, and leaving 0x200 clear
  // makes it enabled.
  tree->options = static_cast<uint8_t>(creation_flags & 0xFF);
  tree->flags = view_flag::kWindowHidden | view_flag::kCanFocus;
  if (creation_flags & 0x100) tree->flags |= view_flag::kVisible;
  if (!(creation_flags & 0x200)) tree->flags |= view_flag::kEnabled;
  tree->scroller().moved = nullptr;
  // Lays the scroller out for the new bounds before the tree is returned.
  tree->bounds_changed(bounds, bounds);
  return tree;
}

const ViewClass& tree_class() {
  // A single shared class record whose factory makes a tree with no scroller or tree options.
  static const ViewClass c{four_cc("HLST"), 48, [] { return std::unique_ptr<View>(new TreeView(0, 0)); }};
  return c;
}

}  // namespace vh
