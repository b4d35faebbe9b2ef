// The platform under the window layer: bare windows that show a picture,
// input events, the work area, the clipboard, cursors and the beep. Two back
// ends implement it: SDL2 for the program, headless (in memory) for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/event_loop.h"
#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"

namespace vh {

using NativeHandle = uint32_t;

struct PlatformEvent {
  enum Type {
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kWheel,
    kKeyDown,
    kKeyUp,
    kCloseRequest,  // the platform asks the window to close
    kFocusGained,
    kFocusLost,
    kExposed,       // the window's picture must be shown again
    kDropFiles,
    kQuitRequest,   // the platform asks the program to quit
  };
  Type type = kMouseMove;
  NativeHandle window = 0;
  int32_t x = 0, y = 0;  // in the window's frame
  uint8_t button = 1;
  int16_t wheel = 0;
  uint32_t modifiers = 0;
  uint16_t code = 0;       // framework key code
  uint16_t character = 0;  // as if Control were up
  bool repeat = false;
  bool double_click = false;
  std::vector<std::string> files;
};

class Platform : public LoopBackend {
 public:
  // The window layer receives every event through this.
  std::function<void(const PlatformEvent&)> on_event;

  virtual NativeHandle create_window(const Rect& frame, const std::string& title) = 0;
  virtual void destroy_window(NativeHandle window) = 0;
  virtual void show_window(NativeHandle window, bool show) = 0;
  virtual void set_window_frame(NativeHandle window, const Rect& frame) = 0;
  virtual void focus_window(NativeHandle window) = 0;
  // Shows a picture of the whole frame.
  virtual void present(NativeHandle window, const DrawContext& picture) = 0;
  virtual Rect work_area() = 0;
  virtual void put_clipboard(const std::string& text) = 0;
  virtual std::optional<std::string> get_clipboard() = 0;
  virtual void set_cursor(int number) = 0;
  virtual void beep() = 0;
  // Mouse capture while a button is held (moving windows, pressed boxes).
  virtual void capture_mouse(bool on) = 0;
};

}  // namespace vh
