// The plain view's operations and the framework's view operations.
#include "framework/views/view.h"

#include <algorithm>

#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {

// The plain view reads nothing from its record and ignores bounds changes; subclasses override
// these to react.
void View::read_record(const uint8_t*, uint32_t) {}
void View::bounds_changed(const Rect&, const Rect&) {}

void View::draw(DrawContext& context, const Rect&, uint32_t) {
  // A plain view: its frame and both diagonals.
  context.set_theme_colour(theme::kPlainViewFrame);
  context.frame_rect(bounds, 1);
  int32_t w = bounds.width(), h = bounds.height();
  // The longer side sets the step count, so each step moves one pixel along it and scales the
  // other coordinate: with w 10 and h 4, step 9 gives x 9 and y 9*3/9 = 3.
  int32_t steps = std::max(w, h);
  for (int32_t i = 0; i < steps; ++i) {
    // The guards against a side of 1 avoid dividing by zero; that coordinate then stays 0.
    int32_t x = w >= h ? i : (h > 1 ? i * (w - 1) / (h - 1) : 0);
    int32_t y = w >= h ? (w > 1 ? i * (h - 1) / (w - 1) : 0) : i;
    context.fill_rect({bounds.left + x, bounds.top + y, bounds.left + x + 1, bounds.top + y + 1});
    // The second diagonal mirrors the first, running from the top-right corner.
    context.fill_rect({bounds.right - 1 - x, bounds.top + y, bounds.right - x, bounds.top + y + 1});
  }
}

namespace {
// Any button number but 2 or 3, 0 included, maps to kButton1.
uint16_t button_flag(uint8_t button) {
  switch (button) {
    case 2: return view_flag::kButton2;
    case 3: return view_flag::kButton3;
    default: return view_flag::kButton1;
  }
}
}  // namespace

void View::mouse_down(const MouseEvent& e) { flags |= button_flag(e.button); }
// The cast is needed because ~ promotes to int; only the pressed button's bit is cleared.
void View::mouse_up(const MouseEvent& e) { flags &= static_cast<uint16_t>(~button_flag(e.button)); }
void View::mouse_enter(const MouseEvent&) { flags |= view_flag::kMouseOver; }
void View::mouse_move(const MouseEvent&) {}
void View::mouse_leave(const MouseEvent&) { flags &= static_cast<uint16_t>(~view_flag::kMouseOver); }
void View::mouse_wheel(const MouseEvent&) {}
void View::key_down(const KeyEvent&) {}
void View::key_up(const KeyEvent&) {}
void View::key_repeat(const KeyEvent&) {}
// The flag is set for drawing, but false is returned, as drag_over and drop also return for the
// plain view.
bool View::drag_enter(const MouseEvent&) {
  flags |= view_flag::kDragOver;
  return false;
}
bool View::drag_over(const MouseEvent&) { return false; }
void View::drag_leave(const MouseEvent&) { flags &= static_cast<uint16_t>(~view_flag::kDragOver); }
bool View::drop(const MouseEvent&) { return false; }
void View::state_changed(uint16_t, uint16_t) {}
bool View::hit_test(Point p) const { return bounds.contains(p); }

void View::invalidate_rect(const Rect& r) { invalidate_view(this, r); }

void set_view_state(View* view, uint16_t mask, uint16_t values) {
  if (!view) ThrowError(err::kInvalidValue);
  uint16_t old = view->flags;
  // Bits outside `mask` keep their old values: old 0x0019 with mask 0x0007 and values 6 gives
  // 0x001E.
  uint16_t next = static_cast<uint16_t>((values & mask) | (old & ~mask));
  // Hidden wins over shown, and active needs shown: values 5 (hidden and active) end as 1.
  if (next & view_flag::kWindowHidden) next &= static_cast<uint16_t>(~(view_flag::kWindowShown | view_flag::kActive));
  if (!(next & view_flag::kWindowShown)) next &= static_cast<uint16_t>(~view_flag::kActive);
  // A change that leaves the flags as they were calls no state_changed.
  if (next == old) return;
  view->flags = next;
  view->state_changed(old, next);
}

void set_view_bounds(View* view, const Rect& bounds) {
  if (!view) ThrowError(err::kInvalidValue);
  Rect old = view->bounds;
  if (old == bounds) {
    // Equal bounds skip the parent, but option bit 0x40 still gets the view its own bounds_changed
    // call.
    if (view->options & 0x40) view->bounds_changed(old, bounds);
    return;
  }
  // The bounds are stored before either call, so the parent and the view both see the new
  // rectangle.
  view->bounds = bounds;
  if (view->parent) view->parent->child_bounds_changed(view, old, bounds);
  view->bounds_changed(old, bounds);
}

void invalidate_view(View* view, const Rect& rect) {
  if (!view) ThrowError(err::kInvalidValue);
  // Hidden views, views in a hidden window and parentless views invalidate nothing.
  if (!view->visible() || !view->window_shown() || !view->parent) return;
  Rect r = rect.intersect(view->bounds);
  // A rectangle that misses the view's bounds never reaches the parent.
  if (r.empty()) return;
  view->parent->invalidate(r);
}

void notify_parent(View* view, uint32_t command, uint32_t kind, uint32_t value, uint32_t modifiers,
                   uint32_t button) {
  if (!view) ThrowError(err::kInvalidValue);
  // A view without a parent drops the notice without an error.
  if (!view->parent) return;
  Notice n{view, view->id, command, kind, value, modifiers, button};
  view->parent->notify(n);
}

View* find_view(ChildList* list, uint32_t id) {
  if (!list) ThrowError(err::kInvalidValue);
  return list->find_view(id);
}

void dispose_view(View* view) {
  // Unlike the other operations here, a null view is not an error.
  if (!view) return;
  view->dispose();
}

namespace {
std::vector<const ViewClass*>& registry() {
  // A function-local static is built on first use, whatever order static initialisers run in.
  static std::vector<const ViewClass*> r;
  return r;
}
}  // namespace

void register_view_class(const ViewClass* view_class) {
  if (!view_class) ThrowError(err::kInvalidValue);
  auto& r = registry();
  // A pointer already present is not added again; two distinct classes with the same type are both
  // kept, and find_view_class returns the one registered first.
  if (std::find(r.begin(), r.end(), view_class) == r.end()) r.push_back(view_class);
}

size_t registered_view_class_count() { return registry().size(); }

const ViewClass* find_view_class(uint32_t type) {
  for (const ViewClass* c : registry())
    if (c->type == type) return c;
  // No registered class has this type.
  return nullptr;
}

}  // namespace vh
