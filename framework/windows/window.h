// A window: a native window whose frame, title bar and boxes the framework
// draws itself, the root view inside it, and the child-list side that views
// reach the window through. The window layer (window_layer.h) creates,
// places and routes events to windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/windows/frame_geometry.h"
#include "framework/windows/platform.h"
#include "framework/views/view.h"

namespace vh {

// Native states.
inline constexpr uint8_t kNativeHidden = 1, kNativeInactive = 3, kNativeActive = 4;

struct Shortcut {
  uint32_t command;
  uint16_t key;        // a key code with Mod::kShortcutByCode, else a character
  uint16_t modifiers;  // every modifier here must be held
};

struct NativeWindow {
  static constexpr uint32_t kValidMark = 0xF0168873;
  uint32_t mark = kValidMark;
  NativeHandle handle = 0;
  uint32_t style = 0;
  int32_t min_width = 50, min_height = 50, max_width = 4000, max_height = 4000;
  int background = 2;  // theme colour number; 2 the default (window background)
  std::optional<Colour> background_colour;
  Rect pending;
  bool has_pending = false;
  Insets insets;
  std::string title;  // as drawn, at most 63 characters: Windows-1252, or
                      // a name's UTF-8 when title_encoding is 1
  uint16_t title_encoding = 0;
  uint8_t state = kNativeHidden;
  Rect frame;  // on the screen
  std::optional<Rect> zoom_frame;
  std::unique_ptr<DrawContext> picture;  // the whole frame
};

class WindowLayer;
class PopupMenu;

class Window : public ChildList {
 public:
  Window(WindowLayer& layer, const Rect& content, uint32_t style, std::string_view title);
  ~Window() override;

  std::function<void(Window*)> destroy_hook;
  // Minimise box (which = 1) and zoom box (which = 0).
  std::function<void(Window*, uint32_t modifiers, int which)> box_handler;
  // The window's commands; without one they go to the application.
  std::function<void(Window*, const Notice&)> command_handler;
  // Fills the menu of a context-menu request (the window-menu box).
  std::function<void(Window*, PopupMenu&)> context_menu_builder;
  // The menu built for the last context-menu request.
  std::unique_ptr<PopupMenu> current_menu;
  std::vector<Shortcut> shortcuts;
  uint32_t close_command = 0;
  uint32_t second_value = 0;

  NativeWindow native;
  WindowLayer& layer() { return layer_; }

  // The root view (the window's single child).
  View* root() const { return root_.get(); }
  void set_root(std::unique_ptr<View> root);

  void show(bool show);
  bool shown() const { return native.state != kNativeHidden; }
  Rect content_bounds() const;  // on the screen
  // Sets the content rectangle on the screen, within the size limits and
  // moved if need be so that the title bar stays within reach (see
  // WindowLayer::reachable_frame); the root view is laid out again at once.
  void set_content_bounds(const Rect& content);
  void set_size_limits(int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h);
  const std::string& title() const { return native.title; }
  // A title in Windows-1252; a leading byte pair 16, 32 is stripped.
  void set_title(std::string_view title);
  // A stored name as the title (encoding 1: raw bytes, UTF-8 when valid).
  void set_title_name(std::string_view bytes, uint16_t encoding);
  void invalidate_content(const Rect& rect);  // content coordinates
  void invalidate_frame();
  // Draws what is pending (frame and content) and presents it.
  void update();
  FrameLayout frame_layout() const;
  // Frame hit testing, x and y relative to the frame's top-left.
  FramePart hit(int32_t x, int32_t y) const { return frame_layout().hit(x, y); }
  // Screen and content coordinates.
  Point content_to_screen(Point p) const;
  Point screen_to_content(Point p) const;
  // A context-menu request: the builder fills a new menu ("(empty)" when it
  // stays empty), opened at a point of the screen.
  void open_context_menu(Point at);
  // The window's menu from the keys (F10, Alt-Space): the menu of its menu
  // box, opened below the box. False when the window has no menu.
  bool open_window_menu();
  // Sends a command as if a control had.
  void send_command(uint32_t command, uint32_t modifiers = 0);
  // The picture last presented (the whole frame).
  const DrawContext* picture() const { return native.picture.get(); }

  // Child list ('WIND').
  uint32_t list_type() const override;
  void add_child(View* child) override;
  void remove_child(View* child) override;
  void child_bounds_changed(View* child, const Rect& old_bounds, const Rect& new_bounds) override;
  void invalidate(const Rect& rect) override;
  void notify(const Notice& notice) override;
  Point to_window(Point p) const override { return p; }
  Rect owner_bounds() const override;
  void set_focused_child(View*) override {}
  View* find_view(uint32_t id) override;
  Window* window() override { return this; }

  // The box pressed in the title bar, while the button is held, and
  // whether the pointer is over it (it then shows pressed).
  FramePart pressed_box = FramePart::kOutside;
  bool pressed_inside = false;

 private:
  friend class WindowLayer;
  void draw_frame(DrawContext& c);
  void draw_plain_frame(DrawContext& c, const FrameLayout& layout, bool active);
  // The boxes and title of a frame themed by the appearance's control
  // pictures; false when the appearance has no frame picture.
  bool draw_themed_boxes(DrawContext& c, bool active);
  void draw_grip(DrawContext& c, const FrameLayout& layout);
  void draw_title(DrawContext& c, Colour ink, int32_t left_limit, int32_t right_limit, int32_t height);
  void set_native_state(uint8_t state);
  void take_title(std::string_view drawn, uint16_t encoding, const std::string& utf8);

  WindowLayer& layer_;
  std::unique_ptr<View> root_;
};

// A rectangle of a view (in the view's parent's coordinates, like its
// bounds) on the screen; for anchoring menus at a view. Empty when the view
// is not in a window.
Rect view_rect_on_screen(const View& view, const Rect& rect);

}  // namespace vh

#include "framework/windows/window_layer.h"
