// A window: its frame on the screen, its root view and its child-list side.
// Drawing the frame is in window_drawing.cpp.
#include "framework/windows/window.h"

#include <algorithm>

#include "framework/windows/popup_menu.h"
#include "framework/views/name_text.h"
#include "framework/views/resource_container.h"
#include "services/encoding.h"
#include "services/error.h"

namespace vh {

// The frame is the content rectangle grown by the style's insets, so the insets must be set first.
// The layer may move the frame, and the picture covers the whole frame. Because set_title runs
// while the handle is still 0, take_title does not tell the platform; create_window receives the
// title itself.
Window::Window(WindowLayer& layer, const Rect& content, uint32_t style, std::string_view title) : layer_(layer) {
  native.style = style;
  native.insets = insets_for_style(style);
  set_title(title);
  const Insets& in = native.insets;
  Rect frame{content.left - in.left, content.top - in.top, content.right + in.right, content.bottom + in.bottom};
  native.frame = layer.place_frame(frame, style);
  native.handle = layer.platform().create_window(native.frame, name_as_utf8(native.title, native.title_encoding));
  native.picture = std::make_unique<DrawContext>(native.frame.width(), native.frame.height());
}

Window::~Window() { native.mark = 0; }

void Window::open_context_menu(Point at) {
  // A new menu replaces the one from the previous request, which is destroyed here.
  current_menu = std::make_unique<PopupMenu>();
  if (context_menu_builder) context_menu_builder(this, *current_menu);
  // The disabled placeholder keeps an empty builder result from opening an empty menu.
  if (current_menu->empty()) current_menu->add_item(MenuItem{0, "(empty)", 0, kMenuItemDisabled, 0, 0, false});
  current_menu->handler = [this](PopupMenu*, const Notice& n) {
    if (n.kind == notice_kind::kClick) send_command(n.command, n.modifiers);
  };
  // The menu is anchored at a zero-size rectangle at the requested screen point.
  current_menu->open(layer_, {at.x, at.y, at.x, at.y}, 0);
}

bool Window::open_window_menu() {
  // A window with neither a menu box nor a builder has no menu, so the key is left to other
  // handlers.
  if (!(native.style & window_style::kMenuBox) && !context_menu_builder) return false;
  FrameLayout layout = frame_layout();
  // By default the menu opens at the content's top-left on the screen. With a menu box, it opens
  // at the box's bottom-left, which is given in frame coordinates and offset by the frame's screen
  // position.
  Point at{native.frame.left + native.insets.left, native.frame.top + native.insets.top};
  if (const FrameLayout::Box* box = layout.box(FramePart::kMenuBox))
    at = {native.frame.left + box->rect.left, native.frame.top + box->rect.bottom};
  open_context_menu(at);
  return true;
}

uint32_t Window::list_type() const { return four_cc("WIND"); }

void Window::take_title(std::string_view drawn, uint16_t encoding, const std::string& utf8) {
  // At most 63 characters, cut between two.
  std::vector<size_t> starts = character_starts(drawn, encoding);
  // Each entry of starts is a byte offset, so cutting at entry 63 keeps at most 63 characters and
  // never splits a multi-byte character. Shorter titles are cut at the last entry instead.
  native.title = std::string(drawn.substr(0, starts[std::min<size_t>(starts.size() - 1, 63)]));
  native.title_encoding = encoding;
  if (native.handle) layer_.platform().set_window_title(native.handle, utf8);
  invalidate_frame();
}

void Window::set_title(std::string_view title) {
  // A leading byte pair 16, 32 is stripped from titles.
  if (title.size() >= 2 && title[0] == 16 && title[1] == 32) title.remove_prefix(2);
  // Windows-1252 has one byte per character, so this byte cut already keeps at most 63 characters.
  title = title.substr(0, std::min<size_t>(title.size(), 63));
  take_title(title, kNameCp1252, cp1252_to_utf8(title));
}

void Window::set_title_name(std::string_view bytes, uint16_t encoding) {
  // The drawn bytes may differ from the stored name, while the platform title is made from the
  // original bytes.
  ShownName shown = name_for_showing(bytes, encoding);
  take_title(shown.bytes, shown.encoding, name_as_utf8(bytes, encoding));
}

void Window::set_root(std::unique_ptr<View> root) {
  // The old root is disposed before the new one takes its place.
  if (root_) dispose_view(root_.get());
  root_ = std::move(root);
  if (!root_) return;
  add_child(root_.get());
  // The root fills the content, in content coordinates starting at 0, 0.
  set_view_bounds(root_.get(), {0, 0, content_bounds().width(), content_bounds().height()});
}

void Window::add_child(View* child) {
  child->parent = this;
  // This is the same mapping from native state to view state that set_native_state uses.
  uint16_t state = native.state == kNativeHidden ? kStateHidden
                   : native.state == kNativeActive ? kStateActive
                                                   : kStateInactive;
  set_view_state(child, view_flag::kWindowStateMask, state);
}

void Window::remove_child(View* child) {
  // release stops ownership without deleting the view.
  if (root_.get() == child) root_.release();
}

void Window::child_bounds_changed(View*, const Rect& old_bounds, const Rect& new_bounds) {
  // Both rectangles are repainted, so the uncovered area and the newly covered area are both
  // redrawn.
  invalidate_content(old_bounds);
  invalidate_content(new_bounds);
}

void Window::invalidate(const Rect& rect) { invalidate_content(rect); }

void Window::invalidate_content(const Rect& rect) {
  Rect content{0, 0, content_bounds().width(), content_bounds().height()};
  // The area is clipped to the content and merged into the pending bounding box. For example,
  // pending {0,0,10,10} merged with {5,5,20,8} gives {0,0,20,10}.
  Rect r = rect.intersect(content);
  if (native.has_pending) {
    native.pending = {std::min(native.pending.left, r.left), std::min(native.pending.top, r.top),
                      std::max(native.pending.right, r.right), std::max(native.pending.bottom, r.bottom)};
  } else {
    native.pending = r;
    native.has_pending = true;
  }
  // The layer posts at most one update task for all windows.
  layer_.schedule_update();
}

// The frame is drawn whole at every update: an empty pending area is
// enough to get one.
void Window::invalidate_frame() { invalidate_content({0, 0, 0, 0}); }

void Window::notify(const Notice& notice) {
  Notice n = notice;
  // The window's own handler takes precedence. Without one, the layer's dispatcher receives the
  // notice, and with neither the notice is dropped.
  if (command_handler) command_handler(this, n);
  else if (layer_.command_dispatcher) layer_.command_dispatcher(this, n);
}

void Window::send_command(uint32_t command, uint32_t modifiers) {
  // Command 0 means no command, so a window whose close_command is still 0 ignores close requests.
  if (command == 0) return;
  Notice n{nullptr, 0, command, notice_kind::kClick, 0, modifiers, 0};
  notify(n);
}

Rect Window::owner_bounds() const { return {0, 0, content_bounds().width(), content_bounds().height()}; }

View* Window::find_view(uint32_t wanted) {
  if (!root_) return nullptr;
  if (root_->id == wanted) return root_.get();
  ChildList* list = root_->child_list();
  return list ? list->find_view(wanted) : nullptr;
}

Rect Window::content_bounds() const {
  const Insets& in = native.insets;
  return {native.frame.left + in.left, native.frame.top + in.top, native.frame.right - in.right,
          native.frame.bottom - in.bottom};
}

Point Window::content_to_screen(Point p) const {
  return {native.frame.left + native.insets.left + p.x, native.frame.top + native.insets.top + p.y};
}

Point Window::screen_to_content(Point p) const {
  return {p.x - native.frame.left - native.insets.left, p.y - native.frame.top - native.insets.top};
}

FrameLayout Window::frame_layout() const {
  return layout_frame(native.style, native.frame.width(), native.frame.height());
}

void Window::set_size_limits(int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h) {
  // No window is larger than 4000 pixels either way, whatever a description
  // asks for: its picture would need gigabytes.
  native.min_width = std::clamp(min_w, 16, 4000);
  native.min_height = std::clamp(min_h, 16, 4000);
  // The maximum is at most 4000 and never below the minimum. For example, limits (10, 20, 5000, 8)
  // give a minimum of 16x20 and a maximum of 4000x20.
  native.max_width = std::max(std::min(max_w, 4000), native.min_width);
  native.max_height = std::max(std::min(max_h, 4000), native.min_height);
}

void Window::set_content_bounds(const Rect& content) {
  const Insets& in = native.insets;
  int32_t w = std::clamp(content.width(), native.min_width, native.max_width);
  int32_t h = std::clamp(content.height(), native.min_height, native.max_height);
  // Wherever it is asked to go, the title bar stays within reach.
  Rect frame = layer_.reachable_frame(
      {content.left - in.left, content.top - in.top, content.left + w + in.right, content.top + h + in.bottom});
  // A request that leaves the frame unchanged does nothing.
  if (frame == native.frame) return;
  bool resized = frame.width() != native.frame.width() || frame.height() != native.frame.height();
  native.frame = frame;
  // The picture is reallocated only when the size changes; a move keeps the existing picture.
  if (resized) native.picture = std::make_unique<DrawContext>(frame.width(), frame.height());
  layer_.platform().set_window_frame(native.handle, frame);
  // A pure move needs no new layout or repaint, because the picture still holds the drawn frame
  // and content.
  if (!resized) return;
  if (root_) set_view_bounds(root_.get(), {0, 0, w, h});
  invalidate_content({0, 0, w, h});
}

void Window::set_native_state(uint8_t state) {
  if (native.state == state) return;
  native.state = state;
  if (root_) {
    uint16_t s = state == kNativeHidden ? kStateHidden : state == kNativeActive ? kStateActive : kStateInactive;
    set_view_state(root_.get(), view_flag::kWindowStateMask, s);
  }
  // The oversized rectangle is clipped to the whole content, so everything is repainted in the new
  // state.
  invalidate_content({-10000, -10000, 10000, 10000});
}

void Window::show(bool visible) {
  if (visible) {
    layer_.platform().show_window(native.handle, true);
    // A shown window leaves the dock's list before it is activated.
    layer_.forget_minimised(this);
    layer_.activate(this);
    return;
  }
  layer_.platform().show_window(native.handle, false);
  // The state is read before set_native_state overwrites it with hidden.
  bool was_active = native.state == kNativeActive;
  set_native_state(kNativeHidden);
  // The focus passes to the last shown window in the layer's list, searching from the end.
  if (was_active)
    for (auto it = layer_.windows().rbegin(); it != layer_.windows().rend(); ++it)
      if ((*it)->shown() && it->get() != this) {
        layer_.activate(it->get());
        break;
      }
}

Rect view_rect_on_screen(const View& view, const Rect& rect) {
  Window* w = view.window();
  // A view with no window or no parent yields an empty rectangle.
  if (!w || !view.parent) return {};
  // The parent converts the point to content coordinates, which are then moved to the screen; the
  // rectangle keeps its size.
  Point top_left = w->content_to_screen(view.parent->to_window({rect.left, rect.top}));
  return {top_left.x, top_left.y, top_left.x + rect.width(), top_left.y + rect.height()};
}

}  // namespace vh
