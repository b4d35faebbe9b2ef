// The platform under the window layer: bare windows that show a picture,
// input events, the monitors' work areas, the clipboard, cursors and the
// beep. Two back ends implement it: SDL2 for the program, headless (in
// memory) for tests.
//
// Keys and typed text meet in one event: a key press that types text is
// one key-down whose `character` is the typed character in Windows-1252
// (what the user's layout gives: Shift, AltGr, Caps Lock). Characters that
// arrive without a press of their own (the end of a dead-key or compose
// sequence, an input method, the second character of a longer text) are
// key-downs of key code 0 carrying just the character. A press that types
// nothing (arrows, function keys, Control or Command combinations, a dead
// key) leaves `character` 0; the window layer then supplies the key's
// unshifted character when Control or Command is held or the key is one of
// the non-printing keys (Return, Tab, Escape, Backspace, Delete, keypad
// Enter), as if Control were up. `code_point` is the typed character in
// Unicode, of any script: a character Windows-1252 lacks comes with
// `character` 0 and only its code point; malformed text is dropped by the
// back end, which beeps. An input method's text still being composed comes
// as kComposition with the text (UTF-8, empty when composing ended).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/loop/event_loop.h"
#include "framework/views/cursor.h"
#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"

namespace vh {

using NativeHandle = uint32_t;

struct PlatformEvent {
  enum Type {
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kMouseLeave,    // the pointer left the window
    kWheel,
    kKeyDown,
    kKeyUp,
    kCloseRequest,  // the platform asks the window to close
    kFocusGained,
    kFocusLost,
    kExposed,       // the window's picture must be shown again
    kDropFiles,
    kQuitRequest,   // the platform asks the program to quit
    kScreenChanged, // monitors came, went or changed size (no window)
    kComposition,   // an input method's text being composed (text)
    kDropText,      // text dropped on the window (text, UTF-8)
  };
  Type type = kMouseMove;
  NativeHandle window = 0;
  int32_t x = 0, y = 0;  // in the frame of the window reported
  uint8_t button = 1;
  int16_t wheel = 0;
  uint32_t modifiers = 0;
  uint16_t code = 0;       // framework key code, 0 for text alone
  uint16_t character = 0;  // typed, Windows-1252; 0 when the press typed nothing
  uint32_t code_point = 0; // typed, Unicode; 0 when the press typed nothing
  bool repeat = false;
  bool double_click = false;
  std::vector<std::string> files;
  std::string text;  // UTF-8: a composition, dropped text
};

class Platform : public LoopBackend {
 public:
  // The window layer receives every event through this.
  std::function<void(const PlatformEvent&)> on_event;

  virtual NativeHandle create_window(const Rect& frame, const std::string& title) = 0;
  virtual void destroy_window(NativeHandle window) = 0;
  virtual void show_window(NativeHandle window, bool show) = 0;
  virtual void set_window_frame(NativeHandle window, const Rect& frame) = 0;
  // The title the window system shows, UTF-8.
  virtual void set_window_title(NativeHandle window, const std::string& title) = 0;
  virtual void focus_window(NativeHandle window) = 0;
  // Shows a picture of the whole frame.
  virtual void present(NativeHandle window, const DrawContext& picture) = 0;
  // The usable area of every monitor, the primary first; never empty.
  virtual std::vector<Rect> work_areas() = 0;
  // The clipboard's text, UTF-8.
  virtual void put_clipboard(const std::string& text) = 0;
  virtual std::optional<std::string> get_clipboard() = 0;
  virtual void set_cursor(Cursor cursor) = 0;
  virtual void beep() = 0;
  // Mouse capture while a button is held (moving windows, pressed boxes).
  virtual void capture_mouse(bool on) = 0;
  // Where the caret of the text box being typed into stands, in frame
  // coordinates of its window: an input method puts its list of
  // candidates beside it.
  virtual void set_text_input_spot(NativeHandle window, const Rect& caret) = 0;
};

}  // namespace vh
