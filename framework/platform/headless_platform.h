// The headless back end: windows are pictures in memory, input is injected
// by tests, and the clock moves only when the loop waits (so timers are
// exact and fast). Everything the program shows can be inspected here.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/platform/platform.h"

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
  void wait(int64_t timeout_ms) override;
  void wake() override {}
  void advance(uint64_t ms) { now_ += ms; }

  // Platform.
  NativeHandle create_window(const Rect& frame, const std::string& title) override;
  void destroy_window(NativeHandle window) override;
  void show_window(NativeHandle window, bool show) override;
  void set_window_frame(NativeHandle window, const Rect& frame) override;
  void focus_window(NativeHandle window) override { focused = window; }
  void present(NativeHandle window, const DrawContext& picture) override;
  Rect work_area() override { return area; }
  void put_clipboard(const std::string& text) override { clipboard = text; }
  std::optional<std::string> get_clipboard() override;
  void set_cursor(int number) override { cursor = number; }
  void beep() override { ++beeps; }
  void capture_mouse(bool on) override { captured = on; }

  const ShownWindow* window(NativeHandle handle) const;

  // Input, in frame coordinates of a window.
  void press(NativeHandle w, int32_t x, int32_t y, uint8_t button = 1, uint32_t modifiers = 0);
  void release(NativeHandle w, int32_t x, int32_t y, uint8_t button = 1, uint32_t modifiers = 0);
  void move(NativeHandle w, int32_t x, int32_t y, uint32_t modifiers = 0);
  void key(NativeHandle w, uint16_t code, uint32_t modifiers = 0, uint16_t character = 0, bool repeat = false);
  void send(const PlatformEvent& e);

  Rect area{0, 0, 1280, 800};
  std::string clipboard;
  int beeps = 0;
  int cursor = 0;
  bool captured = false;
  NativeHandle focused = 0;

 private:
  uint64_t now_ = 1'000'000;
  NativeHandle next_ = 1;
  std::map<NativeHandle, ShownWindow> windows_;
};

}  // namespace vh
