// The keyboard focus across nested containers (the rules are in focus.h).
#include "framework/views/focus.h"

#include <vector>

#include "framework/views/container.h"
#include "framework/views/resource_container.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

bool usable(const View& v) { return v.visible() && v.enabled() && v.window_shown(); }

// The stops of a subtree in Tab order, through usable plain containers.
void collect_stops(Container& scope, std::vector<View*>& out) {
  for (const auto& child : scope.children()) {
    View* c = child.get();
    if (!usable(*c)) continue;
    if (walks_into(*c)) collect_stops(static_cast<Container&>(*c), out);
    else if (is_tab_stop(*c)) out.push_back(c);
  }
}

// The first view of a subtree that takes the focus from a click.
View* first_click_focusable(Container& scope) {
  for (const auto& child : scope.children()) {
    View* c = child.get();
    if (!usable(*c)) continue;
    if (walks_into(*c)) {
      if (View* inner = first_click_focusable(static_cast<Container&>(*c))) return inner;
    } else if (c->flags & view_flag::kCanFocus) {
      return c;
    }
  }
  return nullptr;
}

// The chain of containers from `scope` down to the parent of `view`, or
// empty when `view` is not in the subtree.
bool path_to(Container& scope, View* view, std::vector<Container*>& path) {
  path.push_back(&scope);
  for (const auto& child : scope.children()) {
    if (child.get() == view) return true;
    if (auto* inner = dynamic_cast<Container*>(child.get()))
      if (path_to(*inner, view, path)) return true;
  }
  path.pop_back();
  return false;
}

}  // namespace

bool is_tab_stop(const View& view) {
  if (!(view.flags & (view_flag::kCanFocus | view_flag::kTabStop))) return false;
  return usable(view) && !walks_into(view);
}

bool walks_into(const View& view) {
  if (!dynamic_cast<const Container*>(&view)) return false;
  // Lists and other kinds built on containers are stops of their own.
  return !view.view_class || view.view_class->type == four_cc("KNTR");
}

View* focused_leaf(Container& container) {
  View* v = container.focused();
  while (v && walks_into(*v)) {
    View* inner = static_cast<Container*>(v)->focused();
    if (!inner) return v;
    v = inner;
  }
  return v;
}

View* tab_to_next(Container& scope, bool backwards) {
  std::vector<View*> stops;
  collect_stops(scope, stops);
  if (stops.empty()) return nullptr;
  View* current = focused_leaf(scope);
  size_t n = stops.size(), at = n;
  for (size_t i = 0; i < n; ++i)
    if (stops[i] == current) at = i;
  size_t next;
  if (at == n) next = backwards ? n - 1 : 0;  // nothing focused yet: from an end
  else next = backwards ? (at + n - 1) % n : (at + 1) % n;
  focus_view(scope, stops[next]);
  return stops[next];
}

void focus_view(Container& scope, View* view) {
  std::vector<Container*> path;
  if (!view || !path_to(scope, view, path)) ThrowError(err::kInvalidValue);
  View* old = focused_leaf(scope);
  // From the bottom up, so that each container's state is passed on once
  // its own focused child is right.
  View* child = view;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    (*it)->set_focused_child(child);
    child = *it;
  }
  if (old && old != view) old->invalidate();
  view->invalidate();
}

void settle_focus(Container& scope) {
  View* leaf = focused_leaf(scope);
  if (leaf && !walks_into(*leaf) && usable(*leaf)) {
    // Every container on the way must be usable too.
    std::vector<Container*> path;
    bool all = path_to(scope, leaf, path);
    for (size_t i = 1; all && i < path.size(); ++i) all = usable(*path[i]);
    if (all) return;
  }
  if (View* first = first_click_focusable(scope)) focus_view(scope, first);
}

void set_view_visible(View* view, bool visible) {
  if (!view) ThrowError(err::kInvalidValue);
  if (view->visible() == visible) return;
  if (!visible) view->invalidate();
  set_view_state(view, view_flag::kVisible, visible ? view_flag::kVisible : 0);
  if (visible) view->invalidate();
  auto* parent = dynamic_cast<Container*>(view->parent);
  if (!parent) return;
  if (!visible && parent->focused() == view) {
    View* next = nullptr;
    for (const auto& sibling : parent->children()) {
      View* s = sibling.get();
      if (s != view && usable(*s) && (s->flags & view_flag::kCanFocus)) {
        next = s;
        break;
      }
    }
    parent->set_focused_child(next);
    if (auto* panel = dynamic_cast<Container*>(next); panel && walks_into(*panel)) settle_focus(*panel);
  } else if (visible && (!parent->focused() || !parent->focused()->visible()) &&
             (view->flags & view_flag::kCanFocus) && view->enabled()) {
    parent->set_focused_child(view);
    if (auto* panel = dynamic_cast<Container*>(view); panel && walks_into(*panel)) settle_focus(*panel);
  }
}

void draw_focus_ring(DrawContext& context, const Rect& rect) {
  // A dotted ring, one pixel wide: it must show on any face colour without
  // hiding the control's own outline.
  context.set_theme_colour(theme::kFocusRing);
  for (int32_t x = rect.left; x < rect.right; x += 2) {
    context.fill_rect({x, rect.top, x + 1, rect.top + 1});
    context.fill_rect({x, rect.bottom - 1, x + 1, rect.bottom});
  }
  for (int32_t y = rect.top; y < rect.bottom; y += 2) {
    context.fill_rect({rect.left, y, rect.left + 1, y + 1});
    context.fill_rect({rect.right - 1, y, rect.right, y + 1});
  }
}

}  // namespace vh
