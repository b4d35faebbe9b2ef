// Windows and the window layer.
//
// [SECTION] Window: frame, drawing, child list
// [SECTION] Placement
// [SECTION] Events: mouse, keys, focus
// [SECTION] Minimised windows, clipboard, quitting
#include "framework/platform/window.h"

#include <algorithm>

#include "framework/platform/popup_menu.h"
#include "framework/views/controls.h"
#include "framework/views/fonts.h"
#include "framework/views/pictures.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/dropped_data.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {

// [SECTION] Window: frame, drawing, child list

Window::Window(WindowLayer& layer, const Rect& content, uint32_t style, std::string_view title) : layer_(layer) {
  // Only the thin frame gets fixed 4-pixel insets; other frame kinds keep the insets the Insets
  // type starts with. The frame is then the content grown by the insets, handed to the layer for
  // clamping and placement before the native window exists, and the drawing picture covers the
  // whole frame, border included.
  native.style = style;
  if (window_style::frame_kind(style) == window_style::kThinFrame) native.insets = {4, 4, 4, 4};
  set_title(title);
  const Insets& in = native.insets;
  Rect frame{content.left - in.left, content.top - in.top, content.right + in.right, content.bottom + in.bottom};
  native.frame = layer.place_frame(frame, style);
  native.handle = layer.platform().create_window(native.frame, Cp1252ToUtf8(native.title));
  native.picture = std::make_unique<DrawContext>(native.frame.width(), native.frame.height());
}

Window::~Window() { native.mark = 0; }

// Each call replaces any earlier menu. The optional builder fills it, an empty result gets one
// disabled placeholder item, and picked items come back through send_command, so they reach the
// same handlers as keyboard shortcuts.
void Window::open_context_menu(Point at) {
  current_menu = std::make_unique<PopupMenu>();
  if (context_menu_builder) context_menu_builder(this, *current_menu);
  if (current_menu->empty()) current_menu->add_item(MenuItem{0, "(empty)", 0, kMenuItemDisabled, 0, 0, false});
  current_menu->handler = [this](PopupMenu*, const Notice& n) {
    if (n.kind == 1) send_command(n.command, n.modifiers);
  };
  // The menu is anchored at a zero-size rectangle at the given point.
  current_menu->open(layer_, {at.x, at.y, at.x, at.y}, 0);
}

uint32_t Window::list_type() const { return four_cc("WIND"); }

void Window::set_title(std::string_view title) {
  // A leading byte pair 16, 32 is stripped from titles.
  if (title.size() >= 2 && title[0] == 16 && title[1] == 32) title.remove_prefix(2);
  // At most 63 bytes are kept. For example, a 100-byte title keeps its first 63.
  native.title = std::string(title.substr(0, std::min<size_t>(title.size(), 63)));
  // The oversized rectangle is clipped to the content in invalidate_content, so it repaints all of
  // it and schedules an update, which also repaints the frame and title.
  invalidate_content({-10000, -10000, 10000, 10000});
}

// The old root is disposed before the new one takes its place. Passing null leaves the window
// without a root.
void Window::set_root(std::unique_ptr<View> root) {
  if (root_) dispose_view(root_.get());
  root_ = std::move(root);
  if (!root_) return;
  add_child(root_.get());
  // The root always fills the content area, in coordinates relative to the content's top-left
  // corner.
  set_view_bounds(root_.get(), {0, 0, content_bounds().width(), content_bounds().height()});
}

void Window::add_child(View* child) {
  child->parent = this;
  // The window's native state is mapped onto the view's window-state flags, so a new child starts
  // hidden, active or inactive to match its window.
  uint16_t state = native.state == kNativeHidden ? kStateHidden
                   : native.state == kNativeActive ? kStateActive
                                                   : kStateInactive;
  set_view_state(child, view_flag::kWindowStateMask, state);
}

void Window::remove_child(View* child) {
  // Only the root is tracked. release() gives up ownership without deleting, so the caller is left
  // responsible for the removed view.
  if (root_.get() == child) root_.release();
}

// Both the old and the new area are repainted, so nothing is left drawn where the child used to
// be.
void Window::child_bounds_changed(View*, const Rect& old_bounds, const Rect& new_bounds) {
  invalidate_content(old_bounds);
  invalidate_content(new_bounds);
}

void Window::invalidate(const Rect& rect) { invalidate_content(rect); }

void Window::invalidate_content(const Rect& rect) {
  // Rectangles are in content coordinates. Anything outside the content is clipped away before
  // merging.
  Rect content{0, 0, content_bounds().width(), content_bounds().height()};
  Rect r = rect.intersect(content);
  // Pending damage is kept as one bounding rectangle. For example, pending {0,0,10,10} merged with
  // {20,5,30,15} gives {0,0,30,15}.
  if (native.has_pending) {
    native.pending = {std::min(native.pending.left, r.left), std::min(native.pending.top, r.top),
                      std::max(native.pending.right, r.right), std::max(native.pending.bottom, r.bottom)};
  } else {
    native.pending = r;
    native.has_pending = true;
  }
  // Every invalidation asks the layer for an update, and the layer merges these requests into a
  // single posted task.
  layer_.schedule_update();
}

void Window::notify(const Notice& notice) {
  // A handler set on the window takes precedence over the layer's dispatcher. Whichever runs gets
  // a local copy of the notice.
  Notice n = notice;
  if (command_handler) command_handler(this, n);
  else if (layer_.command_dispatcher) layer_.command_dispatcher(this, n);
}

void Window::send_command(uint32_t command, uint32_t modifiers) {
  // Command 0 means no command and is dropped, so a zero close_command or shortcut command does
  // nothing.
  if (command == 0) return;
  Notice n{nullptr, 0, command, 1, 0, modifiers, 0};
  notify(n);
}

Rect Window::owner_bounds() const { return {0, 0, content_bounds().width(), content_bounds().height()}; }

View* Window::find_view(uint32_t wanted) {
  if (!root_) return nullptr;
  if (root_->id == wanted) return root_.get();
  ChildList* list = root_->child_list();
  return list ? list->find_view(wanted) : nullptr;
}

// The content rectangle is the frame shrunk by the insets, in screen coordinates.
Rect Window::content_bounds() const {
  const Insets& in = native.insets;
  return {native.frame.left + in.left, native.frame.top + in.top, native.frame.right - in.right,
          native.frame.bottom - in.bottom};
}

void Window::set_size_limits(int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h) {
  // The minimum is at least 50 by 40, and the maximum is capped at 4000 but never below the
  // minimum. For example, (10, 10, 5000, 30) gives a minimum of 50x40 and a maximum of 4000x40.
  native.min_width = std::max(min_w, 50);
  native.min_height = std::max(min_h, 40);
  native.max_width = std::max(std::min(max_w, 4000), native.min_width);
  native.max_height = std::max(std::min(max_h, 4000), native.min_height);
}

void Window::set_content_bounds(const Rect& content) {
  const Insets& in = native.insets;
  // Only the left and top of the request are kept. Width and height are clamped to the size
  // limits, so the right and bottom edges follow from them.
  int32_t w = std::clamp(content.width(), native.min_width, native.max_width);
  int32_t h = std::clamp(content.height(), native.min_height, native.max_height);
  Rect frame{content.left - in.left, content.top - in.top, content.left + w + in.right, content.top + h + in.bottom};
  // If the frame is unchanged, the call returns before the picture is rebuilt or anything is
  // repainted.
  if (frame == native.frame) return;
  native.frame = frame;
  // The picture is recreated at the new frame size, so its old contents are gone and the whole
  // content is invalidated below.
  native.picture = std::make_unique<DrawContext>(frame.width(), frame.height());
  layer_.platform().set_window_frame(native.handle, frame);
  if (root_) set_view_bounds(root_.get(), {0, 0, w, h});
  invalidate_content({0, 0, w, h});
}

void Window::set_native_state(uint8_t state) {
  // Repeating the current state does nothing. A real change updates the root's flags and repaints
  // the whole window, because the title bar looks different when active.
  if (native.state == state) return;
  native.state = state;
  if (root_) {
    uint16_t s = state == kNativeHidden ? kStateHidden : state == kNativeActive ? kStateActive : kStateInactive;
    set_view_state(root_.get(), view_flag::kWindowStateMask, s);
  }
  invalidate_content({-10000, -10000, 10000, 10000});
}

void Window::show(bool visible) {
  if (visible) {
    layer_.platform().show_window(native.handle, true);
    // Showing a window removes it from the layer's minimised list before activating it.
    auto& m = const_cast<std::vector<Window*>&>(layer_.minimised());
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    layer_.activate(this);
  } else {
    layer_.platform().show_window(native.handle, false);
    // The active state is recorded before hiding, because set_native_state overwrites it.
    bool was_active = native.state == kNativeActive;
    set_native_state(kNativeHidden);
    // Focus moves to the shown window nearest the end of the layer's list, which is the most
    // recently created.
    if (was_active)
      for (auto it = layer_.windows().rbegin(); it != layer_.windows().rend(); ++it)
        if ((*it)->shown() && it->get() != this) {
          layer_.activate(it->get());
          break;
        }
  }
}

FramePart Window::hit(int32_t x, int32_t y) const {
  // Coordinates are relative to the frame's top-left corner.
  int32_t W = native.frame.width(), H = native.frame.height();
  if (x < 0 || y < 0 || x >= W || y >= H) return FramePart::kOutside;
  const Insets& in = native.insets;
  if (window_style::frame_kind(native.style) == window_style::kThinFrame)
    return (x >= 4 && y >= 4 && x < W - 4 && y < H - 4) ? FramePart::kContent : FramePart::kDrag;
  // The grip, a 21-pixel corner at the bottom right, is tested before content so that it wins
  // where the two overlap.
  if ((native.style & window_style::kResizeGrip) && x >= W - 21 && y >= H - 21) return FramePart::kResizeGrip;
  if (x >= in.left && y >= in.top && x < W - in.right && y < H - in.bottom) return FramePart::kContent;
  // Title-bar boxes are tested only in the top 22 rows. Anything in the frame that matches no box
  // drags the window.
  if (y < 22) {
    if ((native.style & window_style::kCloseBox) && x >= 3 && x <= 18) return FramePart::kCloseBox;
    if ((native.style & window_style::kMenuBox) && x >= 23 && x <= 61) return FramePart::kMenuBox;
    if ((native.style & window_style::kZoomBox) && x >= W - 39 && x <= W - 22) return FramePart::kZoomBox;
    if (!(native.style & window_style::kNoMinimiseBox) && x >= W - 21 && x <= W - 3) return FramePart::kMinimiseBox;
  }
  return FramePart::kDrag;
}

namespace {

// A title-bar box: a framed square, with its mark; pressed boxes are filled.
void draw_box(DrawContext& c, const Rect& r, FramePart part, bool pressed, Colour ink, Colour face) {
  c.set_colour(pressed ? ink : face);
  c.fill_rect(r);
  c.set_colour(ink);
  c.frame_rect(r, 1);
  Colour mark = pressed ? face : ink;
  c.set_colour(mark);
  // The mark sits 4 pixels inside the box on each side. In a 16-pixel box that leaves an 8-pixel
  // square, from x0 to x1 inclusive.
  int32_t x0 = r.left + 4, y0 = r.top + 4, x1 = r.right - 5, y1 = r.bottom - 5;
  switch (part) {
    case FramePart::kCloseBox:
      // The close mark is two diagonals drawn one pixel at a time, giving a cross.
      for (int32_t i = 0; i <= x1 - x0; ++i) {
        c.fill_rect({x0 + i, y0 + i, x0 + i + 1, y0 + i + 1});
        c.fill_rect({x1 - i, y0 + i, x1 - i + 1, y0 + i + 1});
      }
      break;
    case FramePart::kMinimiseBox:
      c.fill_rect({x0, y1 - 1, x1 + 1, y1 + 1});
      break;
    case FramePart::kZoomBox:
      c.frame_rect({x0, y0, x1 + 1, y1 + 1}, 1);
      c.fill_rect({x0, y0, x1 + 1, y0 + 2});
      break;
    default:
      // Any other part, which here means the menu box, gets two horizontal bars.
      c.fill_rect({x0, y0 + 1, x1 + 1, y0 + 2});
      c.fill_rect({x0, y0 + 4, x1 + 1, y0 + 5});
      break;
  }
}

}  // namespace

void Window::draw_frame(DrawContext& c) {
  using namespace theme;
  int32_t W = native.frame.width(), H = native.frame.height();
  const Insets& in = native.insets;
  bool active = native.state == kNativeActive;
  Rect whole{0, 0, W, H};
  // Frame drawing uses picture coordinates with the origin at the frame corner.
  c.set_origin({0, 0});
  // Paint only the frame, never the content.
  auto band = [&](const Rect& r) {
    DrawStateGuard guard(c);
    c.set_clip(r);
    // The control slot draws the whole frame when it can. Otherwise the theme's title-bar colour
    // is filled and a 1-pixel border is framed.
    if (!draw_control_slot(active ? 205 : 204, c, whole)) {
      c.set_theme_colour(active ? kTitleBarActive : kTitleBarInactive);
      c.fill_rect(whole);
      c.set_theme_colour(kWindowBorder);
      c.frame_rect(whole, 1);
    }
  };
  // The four calls are the top band, the left and right sides below it, and the bottom strip
  // between the sides. Together they cover exactly the frame outside the content.
  band({0, 0, W, in.top});
  band({0, in.top, in.left, H});
  band({W - in.right, in.top, W, H});
  band({in.left, H - in.bottom, W - in.right, H});
  // Thin frames have no title bar, so they get no boxes and no title.
  if (window_style::frame_kind(native.style) == window_style::kThinFrame) return;

  // If the theme supplies box pictures, they draw the boxes and the title instead.
  if (draw_themed_boxes(c, active)) return;
  Colour ink = theme_colour(active ? kTitleTextActive : kTitleTextInactive);
  Colour face = theme_colour(active ? kTitleBarActive : kTitleBarInactive);
  // Each box present narrows the space left for the title. For example, a close box moves the left
  // limit from 6 to 23.
  int32_t left_limit = 6, right_limit = W - 6;
  auto box = [&](FramePart part, const Rect& r) {
    draw_box(c, r, part, pressed_box == part && pressed_inside, ink, face);
  };
  if (native.style & window_style::kCloseBox) {
    box(FramePart::kCloseBox, {3, 3, 19, 19});
    left_limit = 23;
  }
  if (native.style & window_style::kMenuBox) {
    box(FramePart::kMenuBox, {23, 3, 39, 19});
    left_limit = 43;
  }
  if (!(native.style & window_style::kNoMinimiseBox)) {
    box(FramePart::kMinimiseBox, {W - 19, 3, W - 3, 19});
    right_limit = W - 23;
  }
  if (native.style & window_style::kZoomBox) {
    box(FramePart::kZoomBox, {W - 39, 3, W - 23, 19});
    right_limit = W - 43;
  }
  // 22 is the title-bar height that hit() also uses for the boxes.
  draw_title(c, ink, left_limit, right_limit, 22);
}

void Window::draw_title(DrawContext& c, Colour ink, int32_t left_limit, int32_t right_limit, int32_t height) {
  // Centred between the limits (each 2 pixels in), pushed back inside them
  // when too long, centred in the title height.
  Font f = font_for_number(2);
  // For example, with limits 23 and 277 and a 100-pixel title, x = (300 - 100) / 2 = 100. With a
  // 300-pixel title, x = 0 is raised to 25, and the clip cuts the text at 275.
  int32_t width = measure_text(f, native.title);
  int32_t x = (left_limit + right_limit - width) / 2;
  x = std::max(x, left_limit + 2);
  Rect clip{left_limit + 2, 0, right_limit - 2, height};
  draw_text_run(c, f, x, (height - line_height(f)) / 2, &clip, native.title, ink);
}

bool Window::draw_themed_boxes(DrawContext& c, bool active) {
  unsigned frame_slot = active ? 205 : 204;
  size_t available = 0;
  const uint8_t* frame = control_slot_picture(frame_slot, &available);
  // Without a frame picture of at least 20 bytes, false is returned and draw_frame falls back to
  // its plain boxes.
  if (!frame || available < 20) return false;
  Colour ink = 0;
  control_slot_text_colour(frame_slot, &ink);
  int32_t W = native.frame.width();
  int32_t left_limit = 0, right_limit = W;
  struct Box {
    FramePart part;
    unsigned base;  // inactive, active, pressed, absent follow
    bool present;
  } boxes[] = {
      {FramePart::kCloseBox, 207, (native.style & window_style::kCloseBox) != 0},
      {FramePart::kMinimiseBox, 212, !(native.style & window_style::kNoMinimiseBox)},
      {FramePart::kZoomBox, 217, (native.style & window_style::kZoomBox) != 0},
      {FramePart::kMenuBox, 222, (native.style & window_style::kMenuBox) != 0},
  };
  for (const Box& b : boxes) {
    // Each box has four consecutive slots. An absent box still uses base + 3, pressed uses base +
    // 2, and otherwise active or inactive chooses + 1 or + 0. For example, a pressed zoom box uses
    // slot 219.
    unsigned slot = b.base + (!b.present ? 3u : (pressed_box == b.part && pressed_inside) ? 2u : active ? 1u : 0u);
    size_t room = 0;
    const uint8_t* p = control_slot_picture(slot, &room);
    // A box whose picture is missing or shorter than 20 bytes is skipped, and it does not narrow
    // the title space.
    if (!p || room < 20) continue;
    // The size is read big-endian from bytes 0 and 2. A zero byte 18 places the box p[16] from the
    // left; otherwise it is placed byte 18's value in from the right edge, at row p[17].
    int32_t w = read_be16(p), h = read_be16(p + 2);
    int32_t x = p[18] == 0 ? p[16] : W - p[18] - w;
    int32_t y = p[17];
    draw_control_picture(c, p, room, {x, y, x + w, y + h});
    // Left-placed boxes push the title's left limit right, and right-placed ones pull its right
    // limit left.
    if (p[18] == 0) left_limit = std::max(left_limit, x + w);
    else right_limit = std::min(right_limit, x);
  }
  // Byte 17 of the frame picture gives the title height, with 22 used when it is zero.
  draw_title(c, ink, left_limit, right_limit, frame[17] ? frame[17] : 22);
  return true;
}

void Window::update() {
  DrawContext& c = *native.picture;
  // The frame is repainted on every update, so an empty invalidation is enough to refresh the
  // boxes and title.
  draw_frame(c);
  if (native.has_pending && root_) {
    const Insets& in = native.insets;
    DrawStateGuard guard(c);
    // The origin moves past the insets so that views draw in content coordinates, matching
    // native.pending.
    c.set_origin({in.left, in.top});
    c.set_clip(native.pending);
    if (native.background_colour) c.set_colour(*native.background_colour);
    else c.set_theme_colour(native.background == 2 ? theme::kWindowBackground : static_cast<unsigned>(native.background));
    c.fill_rect(native.pending);
    root_->draw(c, native.pending, 0);
  }
  // The pending area is cleared even when there is no root, so damage cannot build up on an empty
  // window.
  native.has_pending = false;
  layer_.platform().present(native.handle, c);
}

// [SECTION] Placement

WindowLayer::WindowLayer(Platform& platform) : platform_(platform), loop_(platform) {
  // All platform events enter the layer through on_event.
  platform_.on_event = [this](const PlatformEvent& e) { on_event(e); };
  // A right click or Control-click on a label with its own text offers to
  // copy the text.
  set_label_menu_opener([](View& label, const std::string& text, Point at) {
    Window* w = label.window();
    if (!w) return;
    w->current_menu = std::make_unique<PopupMenu>();
    w->current_menu->add_item(MenuItem{0, "Copy Text To Clipboard", 0, 0, 0, 0, false});
    WindowLayer* layer = &w->layer();
    // The handler holds its own copy of the text, so the copy still works after the label is gone.
    w->current_menu->handler = [layer, text](PopupMenu*, const Notice& n) {
      if (n.kind == 1) layer->put_clipboard(text);
    };
    // The label's point is turned into screen coordinates by adding the frame origin and the
    // insets.
    Point screen{w->native.frame.left + w->native.insets.left + at.x, w->native.frame.top + w->native.insets.top + at.y};
    w->current_menu->open(*layer, {screen.x, screen.y, screen.x, screen.y}, 0);
  });
  set_redraw_hook(nullptr);
}

WindowLayer::~WindowLayer() {
  // The event callback is cleared first so that no event can arrive while windows are being
  // destroyed. Windows are then destroyed from the newest back.
  platform_.on_event = nullptr;
  while (!windows_.empty()) destroy_window(windows_.back().get());
}

Window* WindowLayer::create_window(const Rect& content, uint32_t style, std::string_view title) {
  windows_.push_back(std::make_unique<Window>(*this, content, style, title));
  Window* w = windows_.back().get();
  // Either show flag makes the window visible straight away, and show(true) also activates it.
  if (style & (window_style::kShowNow | window_style::kShowNow2)) w->show(true);
  return w;
}

void WindowLayer::destroy_window(Window* w) {
  auto known = std::find_if(windows_.begin(), windows_.end(), [w](const auto& p) { return p.get() == w; });
  // Unknown pointers are ignored, so destroying the same window twice does nothing.
  if (known == windows_.end()) return;
  // The window's menu goes first: closing it destroys the menu's own window.
  w->current_menu.reset();
  // The window is looked up again because closing the menu destroys the menu's window, which
  // erases from windows_ and can leave the first iterator invalid.
  auto it = std::find_if(windows_.begin(), windows_.end(), [w](const auto& p) { return p.get() == w; });
  if (w->destroy_hook) w->destroy_hook(w);
  // Focus is read before teardown, because the window's state is gone afterwards.
  bool had_focus = w->native.state == kNativeActive;
  if (w->root_) dispose_view(w->root_.get());
  w->root_.reset();
  platform_.destroy_window(w->native.handle);
  minimised_.erase(std::remove(minimised_.begin(), minimised_.end(), w), minimised_.end());
  // Every press, move, hover and dock pointer to this window is cleared, so later mouse events
  // cannot reach a freed window.
  if (content_press_ == w) content_press_ = nullptr;
  if (box_press_ == w) box_press_ = nullptr;
  if (moving_ == w) moving_ = nullptr;
  if (under_mouse_ == w) under_mouse_ = nullptr;
  if (dock_ == w) dock_ = nullptr;
  // The window is moved out and erased from the list before it is deleted, so its destructor runs
  // after the list no longer contains it.
  std::unique_ptr<Window> owned = std::move(*it);
  windows_.erase(it);
  owned.reset();
  // Without a window manager a destroyed focused window leaves the focus
  // nowhere: give it to the topmost shown window.
  if (had_focus)
    for (auto r = windows_.rbegin(); r != windows_.rend(); ++r)
      if ((*r)->shown()) {
        activate(r->get());
        break;
      }
}

Window* WindowLayer::window_of(NativeHandle handle) const {
  for (const auto& w : windows_)
    if (w->native.handle == handle) return w.get();
  return nullptr;
}

Window* WindowLayer::active_window() const {
  for (const auto& w : windows_)
    if (w->native.state == kNativeActive) return w.get();
  return nullptr;
}

void WindowLayer::activate(Window* window) {
  for (const auto& w : windows_)
    if (w.get() != window && w->native.state == kNativeActive) w->set_native_state(kNativeInactive);
  if (window && window->native.state != kNativeActive) {
    window->set_native_state(kNativeActive);
    // The platform is focused only on a real change, so activating the active window again sends
    // nothing.
    platform_.focus_window(window->native.handle);
  }
}

Rect WindowLayer::place_frame(const Rect& requested, uint32_t style, const Window* ignore) const {
  Insets in;
  if (window_style::frame_kind(style) == window_style::kThinFrame) in = {4, 4, 4, 4};
  Rect area = platform_.work_area();
  // Windows are kept 10 pixels inside the work area.
  Rect inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
  // The size is clamped first to 4096 and to a minimum of the insets plus 32 by 16, then to the
  // inner area. For example, with a 1000x800 work area the inner area is {10,10,990,790}, and a
  // 2000-wide request becomes 980.
  int32_t w = std::clamp(requested.width(), in.left + in.right + 32, 4096);
  int32_t h = std::clamp(requested.height(), in.top + in.bottom + 16, 4096);
  w = std::min(w, std::max(inner.width(), in.left + in.right + 32));
  h = std::min(h, std::max(inner.height(), in.top + in.bottom + 16));
  int32_t x = requested.left, y = requested.top;
  auto pull_inside = [&] {
    // The upper bound never falls below the lower one, so a window wider than the area is pinned
    // to the inner left edge.
    x = std::clamp(x, inner.left, std::max(inner.left, inner.right - w));
    y = std::clamp(y, inner.top, std::max(inner.top, inner.bottom - h));
  };
  // Style placement 2 centres the window, 3 and 4 centre on one axis only, 5 centres horizontally
  // at a third of the height, and 6 to 9 are the four corners. Case 1 and any other value keep the
  // requested spot, pulled inside.
  switch (window_style::placement(style)) {
    case 1: pull_inside(); break;
    case 2: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 2; break;
    case 3: x = inner.left + (inner.width() - w) / 2; pull_inside(); break;
    case 4: y = inner.top + (inner.height() - h) / 2; pull_inside(); break;
    case 5: x = inner.left + (inner.width() - w) / 2, y = inner.top + (inner.height() - h) / 3; break;
    case 6: x = inner.left, y = inner.top; break;
    case 7: x = inner.right - w, y = inner.top; break;
    case 8: x = inner.left, y = inner.bottom - h; break;
    case 9: x = inner.right - w, y = inner.bottom - h; break;
    default: pull_inside(); break;
  }
  if (style & window_style::kCascade) {
    std::vector<Point> corners;
    // At most 16 corners of shown windows, other than the one being placed, are collected.
    for (const auto& other : windows_) {
      if (other.get() == ignore || !other->shown()) continue;
      corners.push_back({other->native.frame.left, other->native.frame.top});
      if (corners.size() == 16) break;
    }
    // While a corner is already taken, the position steps down and right by the insets, up to 8
    // times. It stops early if the next step would push the window past the inner area.
    for (int moves = 0; moves < 8; ++moves) {
      bool taken = std::any_of(corners.begin(), corners.end(), [&](Point p) { return p.x == x && p.y == y; });
      if (!taken) break;
      if (x + in.left + w > inner.right || y + in.top + h > inner.bottom) break;
      x += in.left;
      y += in.top;
    }
  }
  return {x, y, x + w, y + h};
}

// [SECTION] Events: mouse, keys, focus

uint16_t unshifted_character(uint16_t code) {
  // Codes 65 to 90 map to lowercase letters, so 65 gives 'a'. Digits map to themselves, and a code
  // not listed gives 0.
  if (code >= 65 && code <= 90) return static_cast<uint16_t>(code + 32);
  if (code >= 48 && code <= 57) return code;
  switch (code) {
    case 96: return '-';
    case 97: return '=';
    case 98: return '[';
    case 99: return ']';
    case 100: return '\\';
    case 101: return ';';
    case 102: return '\'';
    case 103: return ',';
    case 104: return '.';
    case 105: return '/';
    case 106: return '`';
    case 112: return '\t';
    case 113: return '\r';
    case 114: return ' ';
    case 144: return 27;
    default: return 0;
  }
}

void WindowLayer::on_event(const PlatformEvent& e) {
  // A quit request is handled before the window lookup because it belongs to no window.
  if (e.type == PlatformEvent::kQuitRequest) {
    request_quit();
    return;
  }
  Window* w = window_of(e.window);
  // Events for windows the layer does not know are dropped.
  if (!w) return;
  try {
    switch (e.type) {
      case PlatformEvent::kMouseDown:
      case PlatformEvent::kMouseUp:
      case PlatformEvent::kMouseMove:
      case PlatformEvent::kWheel: mouse(w, e); break;
      case PlatformEvent::kKeyDown:
      case PlatformEvent::kKeyUp: key(w, e); break;
      case PlatformEvent::kCloseRequest: w->send_command(w->close_command); break;
      case PlatformEvent::kFocusGained: activate(w); break;
      case PlatformEvent::kFocusLost:
        if (w->native.state == kNativeActive) w->set_native_state(kNativeInactive);
        break;
      case PlatformEvent::kExposed: platform_.present(w->native.handle, *w->native.picture); break;
      case PlatformEvent::kDropFiles: {
        if (!w->root()) break;
        // The platform reports the drop as a whole: it is entered and
        // dropped at once, and the data released afterwards.
        DroppedData data(e.files);
        // Drop coordinates are made relative to the content. If the root refuses the enter, it
        // gets a leave instead of a drop.
        Point p{e.x - w->native.insets.left, e.y - w->native.insets.top};
        MouseEvent m{0, e.modifiers, p.x, p.y, 1, 0, &data};
        if (w->root()->drag_enter(m)) w->root()->drop(m);
        else w->root()->drag_leave(m);
        break;
      }
      default: break;
    }
  } catch (...) {
    // Exceptions from handlers are reported here and never passed back into the platform.
    ReportError(CurrentExceptionAsError());
  }
}

void WindowLayer::mouse(Window* w, const PlatformEvent& e) {
  // Platform coordinates are relative to the frame, while views get coordinates relative to the
  // content. hit() below still takes the frame coordinates.
  Point content{e.x - w->native.insets.left, e.y - w->native.insets.top};
  MouseEvent m{0, e.modifiers, content.x, content.y, e.button, e.wheel};
  // Button 2 is treated as the right button.
  if (e.button == 2) m.modifiers |= modifier::kRightButton;
  if (e.double_click) m.modifiers |= modifier::kDoubleClick;
  FramePart part = w->hit(e.x, e.y);
  View* root = w->root();
  switch (e.type) {
    case PlatformEvent::kMouseDown: {
      // While a content press is held in one window, presses in other windows are ignored.
      if (content_press_ && content_press_ != w) return;  // another window holds the mouse
      // A press in another window dismisses open popup menus; a press on
      // the window-menu box that did so opens nothing.
      bool dismissed = dismiss_popups && !(w->native.style & window_style::kPopup) && dismiss_popups(*this, w);
      // Any press, even on a box or outside, activates the window first.
      activate(w);
      if (part == FramePart::kContent) {
        content_press_ = w;
        platform_.capture_mouse(true);
        if (root) root->mouse_down(m);
      } else if (part == FramePart::kDrag || part == FramePart::kResizeGrip) {
        moving_ = w;
        // The start point is in screen coordinates, the frame origin plus the pointer's position
        // within the frame.
        move_start_ = {w->native.frame.left + e.x, w->native.frame.top + e.y};
        move_frame_ = w->native.frame;
        platform_.capture_mouse(true);
        // A left edge of INT32_MIN marks the drag as a resize. Moves apply live, while a resize is
        // applied only on release.
        if (part == FramePart::kResizeGrip) move_frame_.left = INT32_MIN;  // marks a resize
      } else if (part == FramePart::kMenuBox) {
        if (!dismissed)
          w->open_context_menu({w->native.frame.left + 23, w->native.frame.top + 22});
      } else if (part != FramePart::kOutside) {
        box_press_ = w;
        w->pressed_box = part;
        w->pressed_inside = true;
        platform_.capture_mouse(true);
        // An empty invalidation is enough to repaint the pressed box, because update always
        // redraws the frame.
        w->invalidate_content({0, 0, 0, 0});
      }
      return;
    }
    case PlatformEvent::kMouseMove:
      if (moving_ == w) {
        Point now{w->native.frame.left + e.x, w->native.frame.top + e.y};
        int32_t dx = now.x - move_start_.x, dy = now.y - move_start_.y;
        if (move_frame_.left == INT32_MIN) return;  // resizing is applied on release
        // The window moves by the pointer's travel from the press. For example, a press at screen
        // (100, 50) followed by the pointer at (130, 45) offsets the start frame by (30, -5).
        Rect f = move_frame_.offset(dx, dy);
        w->native.frame = f;
        platform_.set_window_frame(w->native.handle, f);
        return;
      }
      if (box_press_ == w) {
        // The box shows as pressed only while the pointer is over it, and it repaints only when
        // that changes.
        bool inside = part == w->pressed_box;
        if (inside != w->pressed_inside) {
          w->pressed_inside = inside;
          w->invalidate_content({0, 0, 0, 0});
        }
        return;
      }
      if (!root) return;
      if (content_press_ == w) {
        root->mouse_move(m);
        return;
      }
      if (part == FramePart::kContent) {
        // Entering a new window's content first sends a leave to the window it came from, then an
        // enter to this one.
        if (under_mouse_ != w) {
          if (under_mouse_ && under_mouse_->root()) under_mouse_->root()->mouse_leave(m);
          under_mouse_ = w;
          root->mouse_enter(m);
        }
        root->mouse_move(m);
      } else if (under_mouse_ == w) {
        root->mouse_leave(m);
        under_mouse_ = nullptr;
      }
      return;
    case PlatformEvent::kMouseUp:
      // Capture is released on every button release, whatever was pressed.
      platform_.capture_mouse(false);
      if (moving_ == w) {
        moving_ = nullptr;
        if (move_frame_.left == INT32_MIN) {
          // A resize: the content grows by the pointer's travel.
          Point now{w->native.frame.left + e.x, w->native.frame.top + e.y};
          Rect c = w->content_bounds();
          // The content keeps its top-left corner and grows by the pointer's travel.
          // set_content_bounds then clamps the result to the size limits.
          w->set_content_bounds({c.left, c.top, c.right + now.x - move_start_.x, c.bottom + now.y - move_start_.y});
        }
        return;
      }
      if (box_press_ == w) {
        box_press_ = nullptr;
        FramePart pressed = w->pressed_box;
        w->pressed_box = FramePart::kOutside;
        w->invalidate_content({0, 0, 0, 0});
        // A box acts only when released over the same box it was pressed in.
        if (part != pressed) return;  // released outside the box: nothing
        if (pressed == FramePart::kCloseBox) w->send_command(w->close_command);
        else if (pressed == FramePart::kMinimiseBox) {
          if (w->box_handler) w->box_handler(w, m.modifiers, 1);
          else minimise(w);
        } else if (pressed == FramePart::kZoomBox) {
          // A right-button release or Control restores the saved frame. Without a saved frame
          // nothing happens. A plain release saves the current frame and hands the zoom to
          // box_handler.
          bool restore = e.button == 2 || (m.modifiers & modifier::kControl);
          if (restore && w->native.zoom_frame) {
            Rect f = *w->native.zoom_frame;
            const Insets& in = w->native.insets;
            w->set_content_bounds({f.left + in.left, f.top + in.top, f.right - in.right, f.bottom - in.bottom});
          } else if (!restore) {
            w->native.zoom_frame = w->native.frame;
            if (w->box_handler) w->box_handler(w, m.modifiers, 0);
          }
        }
        return;
      }
      if (content_press_ == w) {
        content_press_ = nullptr;
        if (root) root->mouse_up(m);
      }
      return;
    case PlatformEvent::kWheel:
      if (root && part == FramePart::kContent) root->mouse_wheel(m);
      return;
    default:
      return;
  }
}

bool WindowLayer::window_keys(Window* w, const KeyEvent& k) {
  auto matches = [&](const Shortcut& s) {
    // Bit 0x4000 of a shortcut's modifiers is not a required modifier. It says the key is compared
    // with the raw code rather than with the unshifted character, so 'a' with Control matches code
    // 65.
    uint32_t wanted = s.modifiers & ~0x4000u;
    if ((k.modifiers & wanted) != wanted) return false;
    return (s.modifiers & 0x4000) ? s.key == k.code : s.key == unshifted_character(k.code);
  };
  // Global shortcuts go to the layer's dispatcher and are checked first, before Alt-Escape, then
  // the window's own shortcuts, then Control or Command with 'w' for close. The first match
  // consumes the key.
  for (const Shortcut& s : global_shortcuts)
    if (matches(s)) {
      Notice n{nullptr, 0, s.command, 1, 0, k.modifiers, 0};
      if (command_dispatcher) command_dispatcher(w, n);
      return true;
    }
  if ((k.modifiers & modifier::kAlt) && k.code == key::kEscape) {
    if (w->box_handler) w->box_handler(w, k.modifiers, 1);
    else minimise(w);
    return true;
  }
  for (const Shortcut& s : w->shortcuts)
    if (matches(s)) {
      w->send_command(s.command, k.modifiers);
      return true;
    }
  if ((k.modifiers & (modifier::kControl | modifier::kCommand)) && k.character == 'w') {
    w->send_command(w->close_command, k.modifiers);
    return true;
  }
  return false;
}

void WindowLayer::key(Window* w, const PlatformEvent& e) {
  // When the platform gives no character, the unshifted character for the code is used instead.
  KeyEvent k{0, e.modifiers, e.character ? e.character : unshifted_character(e.code), e.code};
  // Either Control or Command also sets the combined flag, so handlers can test one bit on every
  // platform.
  if (k.modifiers & (modifier::kControl | modifier::kCommand)) k.modifiers |= modifier::kControlOrCommand;
  if (e.type == PlatformEvent::kKeyUp) {
    // Key releases skip every shortcut and go straight to the root.
    if (w->root()) w->root()->key_up(k);
    return;
  }
  if (e.repeat) k.modifiers |= modifier::kAutoRepeat;
  // Repeats pass through the shortcuts too, so a held shortcut key fires its command again.
  if (window_keys(w, k)) return;
  if (!w->root()) return;
  if (e.repeat) w->root()->key_repeat(k);
  else w->root()->key_down(k);
}

// [SECTION] Minimised windows, clipboard, quitting

namespace {

// The rows of the minimised-window list.
class DockList : public View {
 public:
  explicit DockList(WindowLayer& layer) : layer_(layer) {}
  void draw(DrawContext& c, const Rect&, uint32_t) override {
    c.set_theme_colour(theme::kListBody);
    c.fill_rect(bounds);
    Font f = font_for_number(2);
    int32_t top = bounds.top;
    for (Window* w : layer_.minimised()) {
      // Each minimised window gets a 22-pixel row in list order, which is the order the windows
      // were minimised.
      Rect row{bounds.left, top, bounds.right, top + 22};
      draw_text_run(c, f, row.left + 6, row.top + (22 - line_height(f)) / 2, &row, w->title(),
                    theme_colour(theme::kListText));
      c.set_theme_colour(theme::kListGridLine);
      c.fill_rect({row.left, row.bottom - 1, row.right, row.bottom});
      top += 22;
    }
  }
  void mouse_up(const MouseEvent& e) override {
    View::mouse_up(e);
    size_t row = static_cast<size_t>((e.y - bounds.top) / 22);
    // The y check comes before the row is used, because a point above the list would give a
    // negative row.
    if (e.y >= bounds.top && row < layer_.minimised().size()) {
      Window* w = layer_.minimised()[row];
      // show(true) takes the window out of the minimised list, so the rows below move up and the
      // list is repainted.
      w->show(true);
      invalidate();
    }
  }

 private:
  WindowLayer& layer_;
};

}  // namespace

void WindowLayer::minimise(Window* window) {
  // The dock itself is never minimised.
  if (!window || window == dock_) return;
  window->show(false);
  // A window already in the list is not added twice, but it is still hidden again.
  if (std::find(minimised_.begin(), minimised_.end(), window) == minimised_.end()) minimised_.push_back(window);
  // The dock is 22 pixels per minimised window.
  int32_t height = 22 * static_cast<int32_t>(minimised_.size());
  if (!dock_) {
    // The dock is created on first use, 220 pixels wide.
    dock_ = create_window({0, 0, 220, height}, 0x48000000 | window_style::kNoMinimiseBox, "Vellumhoard Dock");
    auto list = std::make_unique<DockList>(*this);
    list->flags |= view_flag::kVisible | view_flag::kEnabled;
    dock_->set_root(std::move(list));
    dock_->show(true);
  } else {
    Rect c = dock_->content_bounds();
    // Later changes keep the dock's bottom edge and grow or shrink it upward.
    dock_->set_content_bounds({c.left, c.bottom - height, c.right, c.bottom});
  }
  dock_->invalidate_content({0, 0, 10000, 10000});
}

void WindowLayer::put_clipboard(std::string_view text) {
  // Empty text leaves the clipboard unchanged.
  if (text.empty()) return;
  std::string out;
  for (char c : text) {
    out += c;
    // Each CR gains an LF, so "a\rb" goes out as "a\r\nb", converted from CP1252 to UTF-8.
    if (c == '\r') out += '\n';
  }
  platform_.put_clipboard(Cp1252ToUtf8(out));
}

std::optional<std::string> WindowLayer::get_clipboard() {
  std::optional<std::string> text = platform_.get_clipboard();
  if (!text || text->empty()) return std::nullopt;
  // Text is cut at the first NUL and its LFs are removed, so "a\r\nb" comes back as "a\rb".
  std::string cut = text->substr(0, text->find('\0'));
  std::string out;
  for (char c : cut)
    if (c != '\n') out += c;
  std::optional<std::string> cp = Utf8ToCp1252(out);
  // If the text cannot be converted to CP1252, the UTF-8 text is returned as it is.
  return cp ? cp : out;
}

void WindowLayer::request_quit() {
  quit_requested_ = true;
  // A quit handler, if set, replaces ending the loop. The flag is set either way.
  if (quit_handler) quit_handler();
  else loop_.quit();
}

void WindowLayer::schedule_update() {
  // Only one update task is pending at a time, however many invalidations arrive.
  if (update_posted_) return;
  update_posted_ = true;
  loop_.post_task([this] {
    // The flag is cleared before drawing, so invalidations made while drawing schedule another
    // pass.
    update_posted_ = false;
    update_all();
  });
}

void WindowLayer::update_all() {
  for (const auto& w : windows_)
    if (w->native.has_pending) w->update();
}

void WindowLayer::redraw_all() {
  // Each window clips the oversized rectangle to its own content, so every window repaints in full
  // on the next update.
  for (const auto& w : windows_) w->invalidate_content({0, 0, 10000, 10000});
}

}  // namespace vh
