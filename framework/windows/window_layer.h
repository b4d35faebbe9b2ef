// The window layer: creates, places and destroys windows, routes the
// platform's events to them, keeps the active window, the press the mouse
// holds, the minimised-window list and the application hooks.
//
// The mouse: a press belongs to the window it lands in until its button is
// released, wherever the platform reports the moves and the release (it
// may report them for another window, a menu opened under the pointer for
// example). What the press does is the drag state: moving the window,
// resizing it, holding a title-bar box, pressing the content, or choosing
// in a popup menu that the press opened (a menu opened while a button is
// held takes the press over, so press-drag-release chooses an item).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/loop/event_loop.h"
#include "framework/windows/frame_geometry.h"
#include "framework/windows/platform.h"
#include "framework/views/view.h"

namespace vh {

class DroppedData;
class Window;
struct Shortcut;

// A command as a window's handler receives it.
using CommandDispatcher = std::function<void(Window* window, const Notice& notice)>;

// What the held mouse button is doing.
struct DragState {
  enum class Kind { kNone, kMove, kResize, kBox, kContent, kMenu };
  Kind kind = Kind::kNone;
  Window* window = nullptr;  // the window the press belongs to
  uint8_t button = 0;
  Point start{};            // the press on the screen
  Rect start_frame{};       // the window's frame at the press
  FramePart box = FramePart::kOutside;
  uint8_t edges = 0;        // a resize: the edges that move (frame_edge)
};

class WindowLayer {
 public:
  explicit WindowLayer(Platform& platform);
  ~WindowLayer();
  WindowLayer(const WindowLayer&) = delete;
  WindowLayer& operator=(const WindowLayer&) = delete;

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
  // Runs the window's destroy hook (which may destroy other windows), then
  // disposes its views and takes it away.
  void destroy_window(Window* window);
  const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
  bool alive(const Window* window) const;
  Window* window_of(NativeHandle handle) const;
  Window* active_window() const;
  // Makes a window the active one and asks the window system for the focus.
  void activate(Window* window);
  // Follows a focus the window system gave (asking for nothing).
  void focus_moved(Window* window);

  // Placement of a new frame on the monitor nearest to it (work area, size
  // limits, mode, cascade).
  Rect place_frame(const Rect& frame, uint32_t style, const Window* ignore = nullptr) const;
  // The work area of the monitor nearest to a rectangle: the one it
  // overlaps most, else the one closest to it.
  Rect work_area_near(const Rect& r) const;
  // Puts a window back at a frame saved earlier: on the monitor nearest to
  // it, moved and if need be shrunk to lie wholly inside its work area. A
  // cascading window not shown yet steps off the corners of shown windows.
  void restore_frame(Window* window, const Rect& saved_frame);
  // A frame moved, if need be, so that its title bar can be reached: its
  // height wholly on the work area nearest to it, and at least
  // frame_metric::kTitleReach pixels of its width.
  Rect reachable_frame(const Rect& frame) const;
  // Every window brought back within reach (the monitors changed).
  void keep_windows_reachable();

  // The minimised-window list.
  void minimise(Window* window);
  // Takes a window off the list (when it is shown again or destroyed); the
  // dock shrinks, and hides when its last row goes.
  void forget_minimised(Window* window);
  const std::vector<Window*>& minimised() const { return minimised_; }
  Window* dock() const { return dock_; }

  // Text clipboard: carriage returns travel as CR LF; characters that
  // Windows-1252 lacks come back as "?".
  void put_clipboard(std::string_view text);
  std::optional<std::string> get_clipboard();
  // The same for typed text in every script: UTF-8 both ways; line ends
  // (CR LF, LF or CR) come back as carriage returns.
  void put_clipboard_utf8(std::string_view utf8);
  std::optional<std::string> get_clipboard_utf8();
  void set_cursor(Cursor cursor);

  void request_quit();
  // Draws every window that has something pending, now or on the next turn.
  void update_all();
  void schedule_update();
  // Everything of every window again (a new appearance, for one).
  void redraw_all();

  const DragState& drag() const { return drag_; }
  // A popup opened while a mouse button is held takes the press over.
  void hand_press_to(Window* popup);
  Window* under_mouse() const { return under_mouse_; }

 private:
  void on_event(const PlatformEvent& e);
  // [SECTION] Pointer (window_pointer.cpp)
  void press(Window* w, const PlatformEvent& e);
  void press_frame(Window* w, FramePart part, const PlatformEvent& e, Point screen, bool dismissed);
  void move(Window* w, const PlatformEvent& e);
  void release(Window* w, const PlatformEvent& e);
  void wheel(Window* w, const PlatformEvent& e);
  void pointer_left(Window* w);
  void hover(Window* w, Point screen, const MouseEvent& base);
  void end_content_press(Window* w, uint8_t button);
  void resize_to(const DragState& d, Point screen);
  // [SECTION] Placement (window_placement.cpp)
  // The frame stepped down and right off the corners of shown windows,
  // back to the top-left of `inner` when a step would leave it.
  Rect cascade(const Rect& frame, const Insets& insets, const Rect& inner, const Window* ignore) const;
  // [SECTION] Keys (window_layer.cpp)
  void key(Window* w, const PlatformEvent& e);
  void compose(Window* w, const PlatformEvent& e);
  void drop(Window* w, const PlatformEvent& e, DroppedData& data);
  bool window_keys(Window* w, const KeyEvent& k);

  Platform& platform_;
  EventLoop loop_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<Window*> minimised_;
  Window* dock_ = nullptr;
  DragState drag_;
  bool button_held_ = false;
  Window* cancel_press_in_ = nullptr;  // a content press a menu took over
  Window* under_mouse_ = nullptr;
  Cursor cursor_ = Cursor::kArrow;
  bool update_posted_ = false;
  WindowLayer* previous_redraw_layer_ = nullptr;
};

}  // namespace vh
