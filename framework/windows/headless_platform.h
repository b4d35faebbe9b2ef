// The headless back end: windows are pictures in memory, input is injected
// by tests, and the clock moves only when the loop waits (so timers are
// exact and fast). Everything the program shows can be inspected here.
//
// Input is either sent at once (press, release, key...: delivered
// synchronously, as a test script reads) or queued for a moment of the
// virtual clock (queue): queued input is delivered the way the real
// platform delivers it, from the loop's wait and from its non-blocking poll
// after each deferred wake-up, so tests see when the loop would handle it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/windows/platform.h"

namespace vh {

class HeadlessPlatform : public Platform {
 public:
  struct ShownWindow {
    Rect frame;
    bool visible = false;
    std::string title;  // UTF-8
    std::unique_ptr<DrawContext> picture;  // the last presented
  };

  // LoopBackend.
  uint64_t now_ms() override { return now_; }
  // Advances the clock to the first queued input due within the timeout
  // and delivers what is due then, or to the timeout.
  void wait(int64_t timeout_ms) override;
  // While background tasks are out, the clock moves on only when they did
  // not report within a moment of the real clock.
  void wait_beside_threads(int64_t timeout_ms) override;
  void wake() override {}
  bool poll_one() override;
  void advance(uint64_t ms) { now_ += ms; }

  // Platform.
  NativeHandle create_window(const Rect& frame, const std::string& title) override;
  void destroy_window(NativeHandle window) override;
  void show_window(NativeHandle window, bool show) override;
  void set_window_frame(NativeHandle window, const Rect& frame) override;
  void set_window_title(NativeHandle window, const std::string& title) override;
  void focus_window(NativeHandle window) override { focused = window; }
  void present(NativeHandle window, const DrawContext& picture) override;
  std::vector<Rect> work_areas() override { return areas; }
  void put_clipboard(const std::string& text) override { clipboard = text; }
  std::optional<std::string> get_clipboard() override;
  void set_cursor(Cursor shape) override { cursor = shape; }
  void beep() override { ++beeps; }
  void capture_mouse(bool on) override { captured = on; }
  void set_text_input_spot(NativeHandle window, const Rect& caret) override { text_input_spot = {window, caret}; }

  const ShownWindow* window(NativeHandle handle) const;

  // Input now, in frame coordinates of a window.
  void press(NativeHandle w, int32_t x, int32_t y, uint8_t button = 1, uint32_t modifiers = 0);
  void release(NativeHandle w, int32_t x, int32_t y, uint8_t button = 1, uint32_t modifiers = 0);
  void move(NativeHandle w, int32_t x, int32_t y, uint32_t modifiers = 0);
  void leave(NativeHandle w);
  void key(NativeHandle w, uint16_t code, uint32_t modifiers = 0, uint16_t character = 0, bool repeat = false);
  // Typed text alone (no key of its own), one key-down per character.
  void text(NativeHandle w, std::string_view cp1252);
  // Typed text in any script, one key-down per character, as the real back
  // end sends it.
  void type_utf8(NativeHandle w, std::string_view utf8);
  // An input method's composition (empty: composing ended).
  void compose(NativeHandle w, std::string_view utf8);
  // Text dropped at a point of the window's frame.
  void drop_text(NativeHandle w, int32_t x, int32_t y, std::string_view utf8);
  void send(const PlatformEvent& e);
  // Input that arrives at a moment of the clock.
  void queue(uint64_t at_ms, const PlatformEvent& e);
  size_t queued() const { return queue_.size(); }

  // Work areas of the monitors, the primary first.
  std::vector<Rect> areas{{0, 0, 1280, 800}};
  std::string clipboard;
  int beeps = 0;
  Cursor cursor = Cursor::kArrow;
  bool captured = false;
  // The last caret a text box reported, and its window.
  std::pair<NativeHandle, Rect> text_input_spot{};
  NativeHandle focused = 0;

 private:
  struct Queued {
    uint64_t at;
    PlatformEvent event;
  };
  uint64_t now_ = 1'000'000;
  NativeHandle next_ = 1;
  std::map<NativeHandle, ShownWindow> windows_;
  std::deque<Queued> queue_;  // in order of time
};

// A mouse event of the platform, for tests that send or queue their own.
PlatformEvent platform_mouse(PlatformEvent::Type type, NativeHandle w, int32_t x, int32_t y, uint8_t button = 1,
                             uint32_t modifiers = 0);

}  // namespace vh
