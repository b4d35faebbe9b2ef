// The mouse in the window layer: presses, moves and releases, by the drag
// state of the press the mouse holds (moving a window by its title bar,
// resizing it by its edges, corners and grip); hovering; the wheel.
//
// Every pointer event is first turned into a point on the screen (the
// window it was reported for, plus its frame's corner), because a held
// press belongs to one window while the platform may report its moves and
// its release for another.
#include <algorithm>

#include "framework/windows/window.h"

namespace vh {
namespace {

Point screen_point(const Window* reported, const PlatformEvent& e) {
  if (!reported) return {e.x, e.y};
  return {reported->native.frame.left + e.x, reported->native.frame.top + e.y};
}

// The framework's mouse event at a screen point, in a window's content.
MouseEvent content_event(const Window* w, Point screen, const PlatformEvent& e) {
  MouseEvent m;
  m.modifiers = Modifiers(e.modifiers);
  Point p = w->screen_to_content(screen);
  m.x = p.x, m.y = p.y;
  m.button = e.button;
  m.wheel = e.wheel;
  if (e.button == 2 && e.type == PlatformEvent::kMouseDown) m.modifiers |= Mod::kRightButton;
  if (e.double_click) m.modifiers |= Mod::kDoubleClick;
  return m;
}

FramePart part_at(const Window* w, Point screen) {
  return w->hit(screen.x - w->native.frame.left, screen.y - w->native.frame.top);
}

// The cursor over edges that a press would resize.
Cursor cursor_for_edges(uint8_t edges) {
  using namespace frame_edge;
  bool sideways = edges & (kLeft | kRight), up_down = edges & (kTop | kBottom);
  if (sideways && up_down) {
    bool falling = (edges & kLeft) == ((edges & kTop) ? kLeft : 0);  // top-left or bottom-right
    return falling ? Cursor::kResizeDiagonal : Cursor::kResizeOtherDiagonal;
  }
  if (sideways) return Cursor::kResizeSideways;
  if (up_down) return Cursor::kResizeUpDown;
  return Cursor::kArrow;
}

}  // namespace

// A resize drag: the edges held travel with the pointer, within the
// window's size limits (the opposite edges stay); the top edge stays on the
// work area, between its top and a title bar's height above its bottom,
// and the side edges keep a good part of the title bar on it.
void WindowLayer::resize_to(const DragState& d, Point screen) {
  using namespace frame_edge;
  Window* w = d.window;
  const NativeWindow& n = w->native;
  const Insets& in = n.insets;
  const Rect& f = d.start_frame;
  int32_t dx = screen.x - d.start.x, dy = screen.y - d.start.y;
  Rect area = work_area_near({f.left, f.top, f.right, f.top + frame_metric::kTitleHeight});
  Rect c{f.left + in.left, f.top + in.top, f.right - in.right, f.bottom - in.bottom};
  Rect r = c;
  if (d.edges & kLeft) {
    int32_t left = std::min(c.left + dx, area.right - frame_metric::kTitleReach + in.left);
    r.left = std::clamp(left, c.right - n.max_width, c.right - n.min_width);
  }
  if (d.edges & kRight) {
    int32_t right = std::max(c.right + dx, area.left + frame_metric::kTitleReach - in.right);
    r.right = std::clamp(right, c.left + n.min_width, c.left + n.max_width);
  }
  if (d.edges & kTop) {
    int32_t top = std::clamp(f.top + dy, area.top, std::max(area.top, area.bottom - frame_metric::kTitleHeight));
    r.top = std::clamp(top + in.top, c.bottom - n.max_height, c.bottom - n.min_height);
  }
  if (d.edges & kBottom) r.bottom = std::clamp(c.bottom + dy, c.top + n.min_height, c.top + n.max_height);
  w->set_content_bounds(r);
}

void WindowLayer::hand_press_to(Window* popup) {
  if (!button_held_ || !popup) return;
  if (drag_.kind == DragState::Kind::kContent) cancel_press_in_ = drag_.window;
  if (drag_.kind == DragState::Kind::kBox && drag_.window) {
    drag_.window->pressed_box = FramePart::kOutside;
    drag_.window->invalidate_frame();
  }
  drag_.kind = DragState::Kind::kMenu;
  drag_.window = popup;
}

void WindowLayer::end_content_press(Window* w, uint8_t button) {
  // The press ends where no view is, so none acts on it: its holder only
  // learns that the button is up.
  if (!alive(w) || !w->root()) return;
  MouseEvent m;
  m.button = button;
  m.x = m.y = -1'000'000;
  w->root()->mouse_up(m);
}

void WindowLayer::press(Window* w, const PlatformEvent& e) {
  Point screen = screen_point(w, e);
  if (button_held_) {
    // Another button while one is held: the window holding the content
    // press hears of it; anything else is ignored.
    if (drag_.kind == DragState::Kind::kContent && drag_.window == w && w->root())
      w->root()->mouse_down(content_event(w, screen, e));
    return;
  }
  // A press in another window dismisses open popup menus.
  bool dismissed = dismiss_popups && !(w->native.style & window_style::kPopup) && dismiss_popups(*this, w);
  if (!alive(w)) return;
  activate(w);
  button_held_ = true;
  drag_ = {};
  drag_.window = w;
  drag_.button = e.button;
  drag_.start = screen;
  drag_.start_frame = w->native.frame;
  FramePart part = part_at(w, screen);
  if (part != FramePart::kContent) {
    press_frame(w, part, e, screen, dismissed);
    platform_.capture_mouse(drag_.kind != DragState::Kind::kNone);
    return;
  }
  drag_.kind = DragState::Kind::kContent;
  platform_.capture_mouse(true);
  if (under_mouse_ != w) hover(w, screen, content_event(w, screen, e));
  MouseEvent m = content_event(w, screen, e);
  m.dismissed_popup = dismissed;
  if (w->root()) w->root()->mouse_down(m);
  // A menu the press opened has taken it over: the content's press ends.
  if (cancel_press_in_) {
    Window* pressed = cancel_press_in_;
    cancel_press_in_ = nullptr;
    end_content_press(pressed, e.button);
  }
}

void WindowLayer::press_frame(Window* w, FramePart part, const PlatformEvent& e, Point screen, bool dismissed) {
  switch (part) {
    case FramePart::kDrag:
      if (e.double_click && !(w->native.style & window_style::kNoMinimiseBox) && !w->frame_layout().thin) {
        button_held_ = false;
        if (w->box_handler) w->box_handler(w, e.modifiers, 1);
        else minimise(w);
        return;
      }
      drag_.kind = DragState::Kind::kMove;
      return;
    case FramePart::kResizeGrip:
    case FramePart::kResizeEdge:
      drag_.kind = DragState::Kind::kResize;
      drag_.edges = w->frame_layout().resize_edges(screen.x - w->native.frame.left, screen.y - w->native.frame.top);
      set_cursor(cursor_for_edges(drag_.edges));
      return;
    case FramePart::kMenuBox:
      // The menu opens at the pointer and takes the press over; a press
      // that only closed open menus opens nothing.
      if (!dismissed) w->open_context_menu(screen);
      return;
    case FramePart::kCloseBox:
    case FramePart::kZoomBox:
    case FramePart::kMinimiseBox:
      drag_.kind = DragState::Kind::kBox;
      drag_.box = part;
      w->pressed_box = part;
      w->pressed_inside = true;
      w->invalidate_frame();
      return;
    default:
      return;
  }
}

void WindowLayer::move(Window* w, const PlatformEvent& e) {
  Point screen = screen_point(w, e);
  Window* holder = drag_.window;
  int32_t dx = screen.x - drag_.start.x, dy = screen.y - drag_.start.y;
  switch (drag_.kind) {
    case DragState::Kind::kMove: {
      Rect f = reachable_frame(drag_.start_frame.offset(dx, dy));
      if (f == holder->native.frame) return;
      holder->native.frame = f;
      platform_.set_window_frame(holder->native.handle, f);
      return;
    }
    case DragState::Kind::kResize:
      // Live: the content follows the pointer and is laid out again now.
      resize_to(drag_, screen);
      return;
    case DragState::Kind::kBox: {
      bool inside = part_at(holder, screen) == drag_.box;
      if (inside != holder->pressed_inside) {
        holder->pressed_inside = inside;
        holder->invalidate_frame();
      }
      return;
    }
    case DragState::Kind::kContent:
    case DragState::Kind::kMenu:
      if (holder->root()) holder->root()->mouse_move(content_event(holder, screen, e));
      return;
    case DragState::Kind::kNone:
      if (w) hover(w, screen, content_event(w, screen, e));
      return;
  }
}

void WindowLayer::hover(Window* w, Point screen, const MouseEvent& m) {
  FramePart part = part_at(w, screen);
  Cursor cursor = cursor_for_edges(
      w->frame_layout().resize_edges(screen.x - w->native.frame.left, screen.y - w->native.frame.top));
  if (cursor != cursor_) set_cursor(cursor);
  if (part != FramePart::kContent) {
    if (under_mouse_ == w) pointer_left(w);
    return;
  }
  if (under_mouse_ != w) {
    if (under_mouse_) pointer_left(under_mouse_);
    under_mouse_ = w;
    if (w->root()) w->root()->mouse_enter(m);
  }
  if (w->root()) w->root()->mouse_move(m);
}

void WindowLayer::pointer_left(Window* w) {
  // While a press is held its window keeps the pointer's moves.
  if (drag_.kind != DragState::Kind::kNone || under_mouse_ != w) return;
  under_mouse_ = nullptr;
  if (!w->root()) return;
  MouseEvent m;
  m.x = m.y = -1'000'000;
  w->root()->mouse_leave(m);
}

void WindowLayer::release(Window* w, const PlatformEvent& e) {
  Point screen = screen_point(w, e);
  if (!button_held_) return;
  Window* holder = drag_.window;
  if (e.button != drag_.button) {
    // Another button than the one that started the press.
    if (drag_.kind == DragState::Kind::kContent && holder->root())
      holder->root()->mouse_up(content_event(holder, screen, e));
    return;
  }
  DragState d = drag_;
  drag_ = {};
  button_held_ = false;
  platform_.capture_mouse(false);
  switch (d.kind) {
    case DragState::Kind::kNone:
      break;
    case DragState::Kind::kMove: {
      // Where the button comes up counts, whether or not a move reached
      // that point first.
      Rect f = reachable_frame(d.start_frame.offset(screen.x - d.start.x, screen.y - d.start.y));
      if (f != holder->native.frame) {
        holder->native.frame = f;
        platform_.set_window_frame(holder->native.handle, f);
      }
      break;
    }
    case DragState::Kind::kResize:
      resize_to(d, screen);
      set_cursor(Cursor::kArrow);
      break;
    case DragState::Kind::kBox: {
      holder->pressed_box = FramePart::kOutside;
      holder->invalidate_frame();
      if (part_at(holder, screen) != d.box) break;  // released outside the box: nothing
      MouseEvent m = content_event(holder, screen, e);
      if (d.box == FramePart::kCloseBox) {
        holder->send_command(holder->close_command);
      } else if (d.box == FramePart::kMinimiseBox) {
        if (holder->box_handler) holder->box_handler(holder, m.modifiers, 1);
        else minimise(holder);
      } else if (d.box == FramePart::kZoomBox) {
        bool restore = e.button == 2 || m.modifiers.has(Mod::kControl);
        if (restore && holder->native.zoom_frame) {
          Rect f = *holder->native.zoom_frame;
          const Insets& in = holder->native.insets;
          holder->set_content_bounds({f.left + in.left, f.top + in.top, f.right - in.right, f.bottom - in.bottom});
        } else if (!restore) {
          holder->native.zoom_frame = holder->native.frame;
          if (holder->box_handler) holder->box_handler(holder, m.modifiers, 0);
        }
      }
      break;
    }
    case DragState::Kind::kContent:
      if (holder->root()) holder->root()->mouse_up(content_event(holder, screen, e));
      break;
    case DragState::Kind::kMenu: {
      // Released over the menu: the item there is chosen; elsewhere the
      // menu stays open for a click.
      if (part_at(holder, screen) == FramePart::kContent && holder->root())
        holder->root()->mouse_up(content_event(holder, screen, e));
      break;
    }
  }
  // Hover again from where the pointer came to rest: out of the window
  // the hover was in, or into the one it was released over.
  if (under_mouse_ && under_mouse_ != w && part_at(under_mouse_, screen) != FramePart::kContent)
    pointer_left(under_mouse_);
  if (w && alive(w)) hover(w, screen, content_event(w, screen, e));
}

void WindowLayer::wheel(Window* w, const PlatformEvent& e) {
  Point screen = screen_point(w, e);
  if (w->root() && part_at(w, screen) == FramePart::kContent) w->root()->mouse_wheel(content_event(w, screen, e));
}

}  // namespace vh
