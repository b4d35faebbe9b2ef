// The SDL2 back end: one borderless SDL window per framework window; the
// framework draws frames and contents and presents them through the window
// surface. Raises err::kUnknown with SDL's explanation when there is no display.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/sdl/sdl_beep.h"
#include "framework/sdl/sdl_native_window.h"
#include "framework/sdl/sdl_window_drag.h"
#include "framework/windows/platform.h"

struct SDL_Cursor;
union SDL_Event;

namespace vh {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  // Why SDL could not start, when it could not.
  static std::string last_error();

  uint64_t now_ms() override;
  void wait(int64_t timeout_ms) override;
  void wake() override;
  void wake_from_thread() override;
  bool poll_one() override;

  NativeHandle create_window(const Rect& frame, const std::string& title) override;
  void destroy_window(NativeHandle window) override;
  void show_window(NativeHandle window, bool show) override;
  void set_window_frame(NativeHandle window, const Rect& frame) override;
  void set_window_title(NativeHandle window, const std::string& title) override;
  void focus_window(NativeHandle window) override;
  void present(NativeHandle window, const DrawContext& picture) override;
  std::vector<Rect> work_areas() override;
  void put_clipboard(const std::string& text) override;
  std::optional<std::string> get_clipboard() override;
  void set_cursor(Cursor cursor) override;
  // A short tone through SDL audio when a sound device opens; else nothing.
  void beep() override;
  void capture_mouse(bool on) override;
  void set_text_input_spot(NativeHandle window, const Rect& caret) override;

 private:
  using Native = SdlNativeWindow;
  void handle(const SDL_Event& e);
  NativeHandle handle_of(uint32_t sdl_window_id) const;
  // Typed UTF-8 text as key-downs: the first character into `first` when
  // given, the rest queued for flush_text.
  void send_text(NativeHandle window, std::string_view utf8, PlatformEvent* first);
  void flush_text();
  const SdlNativeWindow* native_of(NativeHandle window) const;

  std::map<NativeHandle, Native> windows_;
  bool captured_ = false;
  SdlWindowDrag drag_;  // the window a press is dragging, on X11
  NativeHandle next_ = 1;
  std::map<int, SDL_Cursor*> cursors_;
  std::vector<std::string> dropping_;  // files of a drop in progress
  std::vector<PlatformEvent> pending_text_;
  SdlBeep beep_;
};

}  // namespace vh
