// Windows: a native window whose frame, title bar and boxes the framework
// draws itself, a root view, and the events that pass between them; and the
// window layer that places windows, routes platform events, keeps the
// minimised-window list and the application hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/platform.h"
#include "framework/views/view.h"

namespace vh {

// Window style flags.
namespace window_style {
inline constexpr uint32_t kCloseBox = 0x01;
inline constexpr uint32_t kZoomBox = 0x02;
inline constexpr uint32_t kMenuBox = 0x04;
inline constexpr uint32_t kResizeGrip = 0x08;
inline constexpr uint32_t kShowNow = 0x10;
inline constexpr uint32_t kShowNow2 = 0x20;
inline constexpr uint32_t kNoMinimiseBox = 0x40;
inline constexpr uint32_t kPopup = 0x80;
inline constexpr uint32_t kCascade = 0x100;
constexpr uint32_t frame_kind(uint32_t style) { return (style >> 22) & 31; }
constexpr uint32_t placement(uint32_t style) { return style >> 27; }
inline constexpr uint32_t kThinFrame = 10;
}  // namespace window_style

// Native states.
inline constexpr uint8_t kNativeHidden = 1, kNativeInactive = 3, kNativeActive = 4;

// Parts of a frame, by hit testing.
enum class FramePart { kContent, kDrag, kCloseBox, kMenuBox, kZoomBox, kMinimiseBox, kResizeGrip, kOutside };

struct Insets {
  int32_t left = 6, top = 22, right = 6, bottom = 6;
};

struct Shortcut {
  uint32_t command;
  uint16_t key;
  uint16_t modifiers;  // 0x4000: compare the key code, else the character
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
  std::string title;  // Windows-1252, at most 63 characters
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
  void set_content_bounds(const Rect& content);
  void set_size_limits(int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h);
  const std::string& title() const { return native.title; }
  void set_title(std::string_view title);
  void invalidate_content(const Rect& rect);  // content coordinates
  // Draws what is pending (frame and content) and presents it.
  void update();
  // Frame hit testing, x and y relative to the frame's top-left.
  FramePart hit(int32_t x, int32_t y) const;
  // A context-menu request: the builder fills a new menu ("(empty)" when it
  // stays empty), opened at a point of the screen.
  void open_context_menu(Point at);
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

  // The box pressed in the title bar, while the button is held.
  FramePart pressed_box = FramePart::kOutside;
  bool pressed_inside = false;

 private:
  friend class WindowLayer;
  void draw_frame(DrawContext& c);
  // The boxes and title of a frame themed by the appearance's control
  // pictures; false when the appearance has no frame picture.
  bool draw_themed_boxes(DrawContext& c, bool active);
  void draw_title(DrawContext& c, Colour ink, int32_t left_limit, int32_t right_limit, int32_t height);
  void set_native_state(uint8_t state);

  WindowLayer& layer_;
  std::unique_ptr<View> root_;
};

// A command as a window's handler receives it.
using CommandDispatcher = std::function<void(Window* window, const Notice& notice)>;

class WindowLayer {
 public:
  explicit WindowLayer(Platform& platform);
  ~WindowLayer();

  Platform& platform() { return platform_; }
  EventLoop& loop() { return loop_; }

  // Application hooks.
  CommandDispatcher command_dispatcher;
  // Dismisses open popup menus before a press in another window; true when
  // there were any (installed by the popup menus).
  std::function<bool(WindowLayer&, const Window*)> dismiss_popups;
  std::function<void()> quit_handler;
  std::vector<Shortcut> global_shortcuts;

  // Creates a window; the layer keeps it until it is destroyed.
  Window* create_window(const Rect& content, uint32_t style, std::string_view title);
  void destroy_window(Window* window);
  const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
  Window* window_of(NativeHandle handle) const;
  Window* active_window() const;
  void activate(Window* window);

  // Placement of a new frame (work area, size limits, mode, cascade).
  Rect place_frame(const Rect& frame, uint32_t style, const Window* ignore = nullptr) const;

  // The minimised-window list.
  void minimise(Window* window);
  const std::vector<Window*>& minimised() const { return minimised_; }
  Window* dock() const { return dock_; }

  // Text clipboard: carriage returns travel as CR LF.
  void put_clipboard(std::string_view text);
  std::optional<std::string> get_clipboard();
  void set_cursor(int number) { platform_.set_cursor(number); }

  void request_quit();
  bool quit_requested() const { return quit_requested_; }
  // Draws every window that has something pending, now or on the next turn.
  void update_all();
  void schedule_update();
  void redraw_all();

 private:
  void on_event(const PlatformEvent& e);
  void mouse(Window* w, const PlatformEvent& e);
  void key(Window* w, const PlatformEvent& e);
  bool window_keys(Window* w, const KeyEvent& k);

  Platform& platform_;
  EventLoop loop_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<Window*> minimised_;
  Window* dock_ = nullptr;
  Window* content_press_ = nullptr;  // the window whose content holds a button
  Window* box_press_ = nullptr;
  Window* moving_ = nullptr;
  Point move_start_{};
  Rect move_frame_{};
  Window* under_mouse_ = nullptr;
  bool quit_requested_ = false;
  bool update_posted_ = false;
};

// Character of a key code as if Control were up (lower case letters).
uint16_t unshifted_character(uint16_t code);

}  // namespace vh
