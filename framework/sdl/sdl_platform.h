// The SDL2 back end: one borderless SDL window per framework window; the
// framework draws frames and contents and presents them through the window
// surface. Raises err::kUnknown with SDL's explanation when there is no display.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/windows/platform.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_SysWMmsg;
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

 private:
  struct Native {
    SDL_Window* window = nullptr;
    Rect frame;
    void* x_display = nullptr;  // on X11
    unsigned long x_window = 0;
  };
  // The window a press is dragging: where X has it by the events read so
  // far, and the places asked for it.
  struct Moving {
    NativeHandle window = 0;
    Point at;
    std::vector<Point> asked;
  };
  void handle(const SDL_Event& e);
  NativeHandle handle_of(uint32_t sdl_window_id) const;
  // Typed UTF-8 text as key-downs: the first character into `first` when
  // given, the rest queued for flush_text.
  void send_text(NativeHandle window, std::string_view utf8, PlatformEvent* first);
  void flush_text();
  void note_x_event(const SDL_SysWMmsg& m);
  // A pointer event of the window being dragged, made relative to the
  // frame this back end last gave it.
  void pointer_in_moving_window(PlatformEvent& p) const;
  // The release that ends the drag, at the pointer's place.
  void release_of_moving_window(PlatformEvent& p) const;

  std::map<NativeHandle, Native> windows_;
  bool captured_ = false;
  Moving moving_;
  NativeHandle next_ = 1;
  std::map<int, SDL_Cursor*> cursors_;
  std::vector<std::string> dropping_;  // files of a drop in progress
  std::vector<PlatformEvent> pending_text_;
  uint32_t audio_ = 0;                  // the sound device, 0 when none
  bool audio_tried_ = false;
};

}  // namespace vh
