// The splitter.
#include "framework/controls/splitter.h"

#include <algorithm>

#include "framework/windows/window.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/views/resource_container.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {
// Every splitter sets this option bit, both when made by code and when read from a record.
constexpr uint8_t kAlwaysNotify = 0x40;
}  // namespace

// [SECTION] Linked views

void Splitter::link(int side, int index, View* view) {
  // side must be 0 or 1 and index 0 to kSideViews-1. Linking a view directly clears its id, so
  // resolve never replaces it.
  if (side < 0 || side > 1 || index < 0 || index >= kSideViews) ThrowError(err::kInvalidValue);
  views_[static_cast<size_t>(side)][static_cast<size_t>(index)] = view;
  ids_[static_cast<size_t>(side)][static_cast<size_t>(index)] = 0;
}

void Splitter::link_id(int side, int index, uint32_t view_id) {
  if (side < 0 || side > 1 || index < 0 || index >= kSideViews) ThrowError(err::kInvalidValue);
  ids_[static_cast<size_t>(side)][static_cast<size_t>(index)] = view_id;
  views_[static_cast<size_t>(side)][static_cast<size_t>(index)] = nullptr;
  // A nonzero id marks the links unresolved, so the next linked() looks it up in the parent; id 0
  // just empties the slot.
  if (view_id) resolved_ = false;
}

void Splitter::resolve() {
  // Without a parent nothing is looked up, and resolved_ stays false. Once run, an id the parent
  // did not yet hold stays null until link_id is called again.
  if (resolved_ || !parent) return;
  resolved_ = true;
  for (size_t s = 0; s < 2; ++s)
    for (size_t i = 0; i < kSideViews; ++i)
      if (ids_[s][i] && !views_[s][i]) views_[s][i] = parent->find_view(ids_[s][i]);
}

View* Splitter::linked(int side, int index) {
  resolve();
  // Bad indexes here throw std::out_of_range from at(), unlike link, which raises
  // err::kInvalidValue.
  return views_.at(static_cast<size_t>(side)).at(static_cast<size_t>(index));
}

void Splitter::read_record(const uint8_t* data, uint32_t length) {
  options |= kAlwaysNotify;  // a splitter hears of every bounds change
  // Shorter data keeps the defaults. Flags sit at 0, four limits at 4, and the id for side s,
  // index i at 20 + 24s + 4i; e.g. side 1, index 2 is at 52.
  if (length < 68) return;
  splitter_flags = read_be32(data);
  for (int k = 0; k < 4; ++k) limits[k] = read_be16(data + 4 + 2 * k);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < kSideViews; ++i) link_id(s, i, read_be32(data + 20 + 24 * s + 4 * i));
}

// [SECTION] Moving

int32_t Splitter::far_edge(int side) {
  // A side's far edge comes from its first linked view: the left or top for side 0, the right or
  // bottom for side 1. Without one it is 0 or the parent's extent.
  View* first = linked(side, 0);
  if (!first) {
    // No measured view: the parent's edge bounds the side.
    Rect owner = parent ? parent->owner_bounds() : bounds;
    int32_t extent = sideways() ? owner.width() : owner.height();
    return side == 0 ? 0 : extent;
  }
  const Rect& b = first->bounds;
  if (side == 0) return sideways() ? b.left : b.top;
  return sideways() ? b.right : b.bottom;
}

void Splitter::show_first(int side, bool show) {
  View* first = linked(side, 0);
  if (!first) return;
  if (!show) {
    // Hiding happens only while the splitter is visible; showing always happens.
    if (visible()) set_view_visible(first, false);
  } else {
    set_view_visible(first, true);
  }
}

void Splitter::move_to(int32_t position, int32_t pointer) {
  int32_t f1 = far_edge(0), f2 = far_edge(1), t = thickness();
  // A side collapses when the pointer comes within kCollapseZone of its far edge; the first side
  // is tested first, and the two never collapse together.
  bool collapse1 = (splitter_flags & splitter_flag::kFirstCollapses) && linked(0, 0) && pointer < f1 + kCollapseZone;
  bool collapse2 = !collapse1 && (splitter_flags & splitter_flag::kSecondCollapses) && linked(1, 0) &&
                   pointer >= f2 - kCollapseZone;
  int32_t p = position;
  if (collapse1) {
    p = f1;
  } else if (collapse2) {
    p = f2 - t;
  } else {
    // Without a collapse, limits apply in this order, the first side's minimum last so it wins: f1
    // 0, f2 300, t 4, limits {20,0,30,0}, position 290 gives min(290, 266) = 266, then max(266,
    // 20) = 266.
    if (limits[3]) p = std::max(p, f2 - t - limits[3]);
    p = std::min(p, f2 - t - limits[2]);
    if (limits[1]) p = std::min(p, f1 + limits[1]);
    p = std::max(p, f1 + limits[0]);
  }
  // Visibility changes only when the collapsed state flips, not on every move.
  if (collapse1 != collapsed_[0]) {
    collapsed_[0] = collapse1;
    show_first(0, !collapse1);
  }
  if (collapse2 != collapsed_[1]) {
    collapsed_[1] = collapse2;
    show_first(1, !collapse2);
  }
  Rect bar = bounds;
  // The bar keeps its size across the axis and spans p to p + t along it.
  if (sideways()) bar.left = p, bar.right = p + t;
  else bar.top = p, bar.bottom = p + t;
  set_view_bounds(this, bar);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < kSideViews; ++i) {
      View* v = linked(s, i);
      if (!v) continue;
      Rect b = v->bounds;
      // Side 0 views get their right or bottom set to p, and side 1 views their left or top set to
      // p + t; their other edges stay.
      int32_t edge = s == 0 ? p : p + t;
      if (sideways()) (s == 0 ? b.right : b.left) = edge;
      else (s == 0 ? b.bottom : b.top) = edge;
      set_view_bounds(v, b);
    }
}

// [SECTION] Mouse and drawing

void Splitter::set_cursor(Cursor cursor) {
  if (Window* w = window()) w->layer().set_cursor(cursor);
}

void Splitter::mouse_down(const MouseEvent& e) {
  View::mouse_down(e);
  // Only button 1 on an enabled splitter starts a drag.
  if (e.button != 1 || !enabled()) return;
  pressed_ = true;
  // Keeping the pointer's offset from the bar's near edge stops the bar from jumping under the
  // pointer when the drag starts.
  press_offset_ = along({e.x, e.y}) - near_edge();
  look_bits |= look::kHighlighted;
  set_cursor(sideways() ? Cursor::kResizeSideways : Cursor::kResizeUpDown);
  invalidate();
}

void Splitter::mouse_move(const MouseEvent& e) {
  View::mouse_move(e);
  if (!pressed_) return;
  int32_t pointer = along({e.x, e.y});
  // The bar position is offset from the pointer, but the collapse test uses the pointer itself.
  move_to(pointer - press_offset_, pointer);
}

void Splitter::mouse_up(const MouseEvent& e) {
  View::mouse_up(e);
  if (e.button != 1 || !pressed_) return;
  pressed_ = false;
  look_bits &= static_cast<uint8_t>(~look::kHighlighted);
  set_cursor(Cursor::kArrow);
  invalidate();
}

void Splitter::mouse_enter(const MouseEvent& e) {
  View::mouse_enter(e);
  if (enabled()) set_cursor(sideways() ? Cursor::kResizeSideways : Cursor::kResizeUpDown);
}

void Splitter::mouse_leave(const MouseEvent& e) {
  View::mouse_leave(e);
  // While dragging, the resize cursor stays even after the pointer leaves the bar.
  if (!pressed_) set_cursor(Cursor::kArrow);
}

void Splitter::draw(DrawContext& c, const Rect&, uint32_t) {
  using namespace theme;
  bool highlighted = look_bits & look::kHighlighted;
  c.set_theme_colour(highlighted ? kButtonFacePressed : kWindowBackground);
  c.fill_rect(bounds);
  if (splitter_flags & splitter_flag::kFrame) {
    c.set_theme_colour(kSplitterFrame);
    c.frame_rect(bounds, 2);
  }
  // A grip of three short dashes across the middle of the bar.
  c.set_theme_colour(kButtonBorder);
  int32_t cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
  for (int32_t k = -1; k <= 1; ++k) {
    if (sideways()) c.fill_rect({bounds.left + 1, cy + 3 * k, bounds.right - 1, cy + 3 * k + 1});
    else c.fill_rect({cx + 3 * k, bounds.top + 1, cx + 3 * k + 1, bounds.bottom - 1});
  }
}

// [SECTION] Creation

std::unique_ptr<Splitter> make_splitter(const Rect& bounds, uint32_t creation_flags, uint32_t splitter_flags) {
  auto s = std::make_unique<Splitter>();
  s->view_class = &splitter_class();
  apply_creation(*s, bounds, creation_flags, 0);
  // Look bits start at 0, not dimmed as views loaded from records are.
  s->look_bits = 0;
  s->options |= kAlwaysNotify;
  s->splitter_flags = splitter_flags;
  return s;
}

const ViewClass& splitter_class() {
  static const ViewClass c{four_cc("SPRZ"), 100, [] { return std::unique_ptr<View>(new Splitter); }};
  return c;
}

}  // namespace vh
