// The container view.
#include "framework/views/container.h"

#include <algorithm>

#include "framework/views/focus.h"
#include "framework/views/resource_container.h"
#include "services/alerts.h"
#include "services/big_endian.h"
#include "services/error.h"

namespace vh {

// Every container takes the focus flag, so it can itself become a parent's focused child.
Container::Container() { flags |= view_flag::kCanFocus; }
Container::~Container() = default;

uint32_t Container::list_type() const { return four_cc("KNTR"); }

// The record holds the default command in bytes 0–3, the cancel command in 4–7 and the key options
// in 8–9, all big-endian; a record under 12 bytes leaves all three at zero.
void Container::read_record(const uint8_t* data, uint32_t length) {
  if (length < 12) return;
  default_command = read_be32(data);
  cancel_command = read_be32(data + 4);
  key_options = read_be16(data + 8);
}

// Each child gets dispose_view before the owning list is cleared, then every non-owning pointer is
// reset so none outlives its child.
void Container::dispose() {
  disposing_ = true;
  for (auto& child : children_) dispose_view(child.get());
  children_.clear();
  focused_ = under_mouse_ = drop_target_ = nullptr;
  holders_[0] = holders_[1] = holders_[2] = nullptr;
}

// The returned pointer stays owned by children_; add_child gives the child its parent and state.
View* Container::adopt(std::unique_ptr<View> child) {
  View* v = child.get();
  children_.push_back(std::move(child));
  add_child(v);
  return v;
}

// add_child does not store the child; adopt does. A child joining an active window starts
// inactive, since only the focused child is made active (set_focused_child, state_changed).
void Container::add_child(View* child) {
  if (!child) ThrowError(err::kInvalidValue);
  child->parent = this;
  uint16_t state = window_state() == kStateActive ? kStateInactive : window_state();
  set_view_state(child, view_flag::kWindowStateMask, state);
}

// Focus, hover, drop and every held-button pointer to the child are cleared before the owning
// entry is erased, so no later event reaches a destroyed view.
void Container::remove_child(View* child) {
  if (focused_ == child) focused_ = nullptr;
  if (under_mouse_ == child) under_mouse_ = nullptr;
  if (drop_target_ == child) drop_target_ = nullptr;
  for (View*& h : holders_)
    if (h == child) h = nullptr;
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [child](const std::unique_ptr<View>& c) { return c.get() == child; }),
                  children_.end());
}

// Repaints the union of old and new bounds: a move from (0,0,10,10) to (5,5,20,20) repaints
// (0,0,20,20). Nothing is repainted while this container or the child is hidden.
void Container::child_bounds_changed(View* child, const Rect& old_bounds, const Rect& new_bounds) {
  if (!visible() || !child->visible()) return;
  Rect both{std::min(old_bounds.left, new_bounds.left), std::min(old_bounds.top, new_bounds.top),
            std::max(old_bounds.right, new_bounds.right), std::max(old_bounds.bottom, new_bounds.bottom)};
  invalidate(both);
}

// Child rectangles are in this container's coordinates; offsetting by bounds puts them in the
// parent's before the view is invalidated.
void Container::invalidate(const Rect& rect) { invalidate_view(this, rect.offset(bounds.left, bounds.top)); }

void Container::notify(const Notice& notice) {
  if (parent) parent->notify(notice);
}

// Each container up the parent chain adds its own top-left, giving the point in window
// coordinates.
Point Container::to_window(Point p) const {
  Point q{p.x + bounds.left, p.y + bounds.top};
  return parent ? parent->to_window(q) : q;
}

// A non-null child must be one of this container's own children and take the focus or a tab stop,
// else kInvalidValue is thrown; null clears the focus. Views' active state changes only while this
// container is active.
void Container::set_focused_child(View* child) {
  if (child) {
    bool mine = std::any_of(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    bool takes = child->flags & (view_flag::kCanFocus | view_flag::kTabStop);
    if (!mine || !takes) ThrowError(err::kInvalidValue);
  }
  if (child == focused_) return;
  View* old = focused_;
  focused_ = child;
  if (active()) {
    if (old) set_view_state(old, view_flag::kWindowStateMask, kStateInactive);
    if (child) set_view_state(child, view_flag::kWindowStateMask, kStateActive);
  }
}

// Searches depth first in child order: a child's own subtree is searched before the next sibling,
// and the first match wins.
View* Container::find_view(uint32_t wanted) {
  for (auto& child : children_) {
    if (child->id == wanted) return child.get();
    if (ChildList* list = child->child_list())
      if (View* found = list->find_view(wanted)) return found;
  }
  return nullptr;
}

// Only the size change matters. Option bits 0x01 and 0x04 move left and right by the width change,
// 0x02 and 0x08 top and bottom by the height change: with options 0x04 and a container 30 wider, a
// child (10,10,50,20) becomes (10,10,80,20).
void Container::bounds_changed(const Rect& old_bounds, const Rect& new_bounds) {
  int32_t dw = new_bounds.width() - old_bounds.width(), dh = new_bounds.height() - old_bounds.height();
  if (dw == 0 && dh == 0) return;
  for (auto& child : children_) {
    uint8_t o = child->options;
    if (!(o & 0x0F)) continue;
    Rect b = child->bounds;
    if (o & 0x01) b.left += dw;
    if (o & 0x04) b.right += dw;
    if (o & 0x02) b.top += dh;
    if (o & 0x08) b.bottom += dh;
    set_view_bounds(child.get(), b);
  }
}

void Container::draw(DrawContext& context, const Rect& update, uint32_t draw_flags) {
  // The update and the context clip are both brought into this container's coordinates, and only
  // their overlap is drawn.
  Rect area = update.offset(-bounds.left, -bounds.top).intersect(context.clip().offset(-bounds.left, -bounds.top));
  if (area.empty()) return;
  DrawStateGuard guard(context);
  Point o = context.origin();
  // The origin moves by this container's top-left so children draw in its coordinates; the guard
  // puts origin and clip back afterwards.
  context.set_origin({o.x + bounds.left, o.y + bounds.top});
  Rect outer = context.clip();
  // Children draw in list order, so later children paint over earlier ones.
  for (auto& child : children_) {
    if (!child->visible()) continue;
    Rect part = child->bounds.intersect(area);
    if (part.empty()) continue;
    context.set_clip(part.intersect(outer));
    // A child that throws while drawing is reported and skipped; its siblings still draw.
    try {
      child->draw(context, part, draw_flags);
    } catch (...) {
      SError e = current_exception_as_error();
      std::string id_text = ErrorIdText(e);
      // DebugMessageF's %#s takes a length-prefixed string: byte 0 holds the length, at most 255,
      // then the id text.
      unsigned char text[256];
      text[0] = static_cast<unsigned char>(std::min<size_t>(id_text.size(), 255));
      std::copy(id_text.begin(), id_text.begin() + text[0], text + 1);
      DebugMessageF("Error drawing view (%#s)", text);
    }
  }
}

// Searches last to first so the topmost visible child under the point is the one hit.
View* Container::child_at(Point p) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if ((*it)->visible() && (*it)->hit_test(p)) return it->get();
  return nullptr;
}

MouseEvent Container::inside(const MouseEvent& e) const {
  MouseEvent m = e;
  m.x -= bounds.left;
  m.y -= bounds.top;
  return m;
}

// The old child gets mouse_leave before the new one gets mouse_enter; nothing is sent when the
// child is unchanged.
void Container::set_under_mouse(View* child, const MouseEvent& m) {
  if (child == under_mouse_) return;
  if (under_mouse_) under_mouse_->mouse_leave(m);
  under_mouse_ = child;
  if (child) child->mouse_enter(m);
}

namespace {
uint16_t flag_of(uint8_t button) {
  return button == 2 ? view_flag::kButton2 : button == 3 ? view_flag::kButton3 : view_flag::kButton1;
}
}  // namespace

// The child taking the press is remembered per button, so its release and (for button 1) its moves
// go to it even once the pointer has left it.
void Container::mouse_down(const MouseEvent& e) {
  if (!enabled() || !window_shown()) return;
  MouseEvent m = inside(e);
  View* child = child_at({m.x, m.y});
  set_under_mouse(child, m);
  if (!child || !child->enabled()) return;
  int b = std::clamp<int>(e.button, 1, 3);
  holders_[b - 1] = child;
  flags |= flag_of(e.button);
  if (active() && (child->flags & view_flag::kCanFocus)) set_focused_child(child);
  child->mouse_down(m);
}

void Container::mouse_up(const MouseEvent& e) {
  // The holder is cleared before its mouse_up runs, so the release is delivered once and the slot
  // is free for the next press.
  int b = std::clamp<int>(e.button, 1, 3);
  flags &= static_cast<uint16_t>(~flag_of(e.button));
  View* holder = holders_[b - 1];
  holders_[b - 1] = nullptr;
  if (holder) holder->mouse_up(inside(e));
}

void Container::mouse_move(const MouseEvent& e) {
  MouseEvent m = inside(e);
  // While button 1 is held, moves go only to its holder, which gains or loses the hover as the
  // pointer crosses its edge.
  if (View* held = holders_[0]) {
    bool over = held->hit_test({m.x, m.y});
    if (over && under_mouse_ != held) set_under_mouse(held, m);
    else if (!over && under_mouse_ == held) set_under_mouse(nullptr, m);
    held->mouse_move(m);
    return;
  }
  View* child = child_at({m.x, m.y});
  set_under_mouse(child, m);
  if (child) child->mouse_move(m);
}

void Container::mouse_leave(const MouseEvent& e) {
  flags &= static_cast<uint16_t>(~view_flag::kMouseOver);
  set_under_mouse(nullptr, inside(e));
}

// The wheel goes to the child under the pointer, or to the focused child when none is there.
void Container::mouse_wheel(const MouseEvent& e) {
  MouseEvent m = inside(e);
  View* target = child_at({m.x, m.y});
  if (!target) target = focused_;
  if (target) target->mouse_wheel(m);
}

// `which` is 0 for a key down, 1 for a key up, 2 for a repeat. Only downs and repeats trigger the
// default and cancel commands and Tab; the notice kind is 2 with Alt held, else 1.
void Container::key_event(const KeyEvent& e, int which) {
  if (!enabled() || !active()) return;
  if (which != 1) {
    bool enter = e.code == Key::kKeypadEnter || (e.code == Key::kReturn && (key_options & kReturnTriggersDefault));
    bool cancel = e.code == Key::kEscape || (e.character == '.' && e.modifiers.has(Mod::kCommand));
    uint32_t kind = e.modifiers.has(Mod::kAlt) ? 2 : 1;
    if (enter && default_command) {
      notify_parent(this, default_command, kind, 0, e.modifiers, 0);
      return;
    }
    if (cancel && cancel_command) {
      notify_parent(this, cancel_command, kind, 0, e.modifiers, 0);
      return;
    }
    if ((key_options & kTabMovesFocus) && e.code == Key::kTab) {
      // Tab walks the stops of the whole subtree (focus.h).
      tab_to_next(*this, e.modifiers.has(Mod::kShift));
      return;
    }
  }
  // Keys that trigger no command go to the focused child alone.
  if (!focused_) return;
  if (which == 1) focused_->key_up(e);
  else if (which == 2) focused_->key_repeat(e);
  else focused_->key_down(e);
}

void Container::key_down(const KeyEvent& e) { key_event(e, 0); }
void Container::key_up(const KeyEvent& e) { key_event(e, 1); }
void Container::key_repeat(const KeyEvent& e) { key_event(e, 2); }

// Clearing the drop target makes the following drag_over send drag_enter to the child under the
// pointer.
bool Container::drag_enter(const MouseEvent& e) {
  flags |= view_flag::kDragOver;
  drop_target_ = nullptr;
  return drag_over(e);
}

// A child newly under the pointer gets drag_enter after the previous target gets drag_leave; the
// same child gets drag_over.
bool Container::drag_over(const MouseEvent& e) {
  MouseEvent m = inside(e);
  View* child = child_at({m.x, m.y});
  bool accepted = false;
  if (child != drop_target_) {
    if (drop_target_) drop_target_->drag_leave(m);
    drop_target_ = child;
    if (child) accepted = child->drag_enter(m);
  } else if (child) {
    accepted = child->drag_over(m);
  }
  // The focus follows the drag: to the child that accepted it, or to no
  // child when the one under the pointer refused, focused or not.
  if (child && accepted && (child->flags & view_flag::kCanFocus)) set_focused_child(child);
  else if (child && !accepted) set_focused_child(nullptr);
  return accepted;
}

void Container::drag_leave(const MouseEvent& e) {
  flags &= static_cast<uint16_t>(~view_flag::kDragOver);
  if (drop_target_) drop_target_->drag_leave(inside(e));
}

// The drop goes to the current target only; the target and the drag flag are cleared whether or
// not it was taken.
bool Container::drop(const MouseEvent& e) {
  bool taken = drop_target_ && drop_target_->drop(inside(e));
  flags &= static_cast<uint16_t>(~view_flag::kDragOver);
  drop_target_ = nullptr;
  return taken;
}

// Children follow only window-state changes: when this container turns active, just the focused
// child becomes active and the rest inactive; any other state is passed on unchanged.
void Container::state_changed(uint16_t old_flags, uint16_t new_flags) {
  uint16_t state = new_flags & view_flag::kWindowStateMask;
  if (state == (old_flags & view_flag::kWindowStateMask)) return;
  for (auto& child : children_) {
    uint16_t s = state;
    if (state == kStateActive) s = child.get() == focused_ ? kStateActive : kStateInactive;
    else if (state == kStateInactive) s = kStateInactive;
    set_view_state(child.get(), view_flag::kWindowStateMask, s);
  }
}

// The low byte of creation_flags becomes the resize options (see bounds_changed), 0x100 makes the
// container visible and 0x200 leaves it disabled; it starts with its window hidden.
std::unique_ptr<Container> make_container(const Rect& bounds, uint32_t creation_flags) {
  auto c = std::make_unique<Container>();
  c->bounds = bounds;
  c->options = static_cast<uint8_t>(creation_flags & 0xFF);
  c->flags = view_flag::kWindowHidden | view_flag::kCanFocus;
  if (creation_flags & 0x100) c->flags |= view_flag::kVisible;
  if (!(creation_flags & 0x200)) c->flags |= view_flag::kEnabled;
  return c;
}

}  // namespace vh
