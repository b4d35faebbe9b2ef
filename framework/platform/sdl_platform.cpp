// The SDL2 back end.
#include "framework/platform/sdl_platform.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <string>
#include <vector>

#include "services/error.h"

namespace vh {
namespace {

// SDL 2.26 on X11 wakes a waiting loop by sending a message, over a second
// connection, to a window; when that window is destroyed meanwhile (a click
// that closes it), the server answers BadWindow and Xlib's default handler
// would end the program (seen when the last window closes and SDL stops).
// That one error is harmless and ignored.
XErrorHandler g_previous_x_handler = nullptr;
int tolerate_wakeup_errors(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return g_previous_x_handler ? g_previous_x_handler(display, e) : 0;
}

uint32_t modifiers_of(uint16_t mod) {
  uint32_t m = 0;
  if (mod & KMOD_CTRL) m |= 0x01;
  if (mod & KMOD_ALT) m |= 0x02;
  if (mod & KMOD_CAPS) m |= 0x04;
  if (mod & KMOD_SHIFT) m |= 0x08;
  if (mod & KMOD_GUI) m |= 0x10;
  return m;
}

// SDL key codes to the framework's key codes.
uint16_t key_code_of(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>(65 + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>(48 + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>(17 + (k - SDLK_KP_1));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(176 + (k - SDLK_F1));
  if (k >= SDLK_F13 && k <= SDLK_F24) return static_cast<uint16_t>(188 + (k - SDLK_F13));
  switch (k) {
    case SDLK_KP_0: return 16;
    case SDLK_KP_CLEAR: return 26;
    case SDLK_KP_EQUALS: return 27;
    case SDLK_KP_DIVIDE: return 28;
    case SDLK_KP_MULTIPLY: return 29;
    case SDLK_KP_MINUS: return 30;
    case SDLK_KP_PLUS: return 31;
    case SDLK_KP_ENTER: return 32;
    case SDLK_KP_PERIOD: return 33;
    case SDLK_MINUS: return 96;
    case SDLK_EQUALS: return 97;
    case SDLK_LEFTBRACKET: return 98;
    case SDLK_RIGHTBRACKET: return 99;
    case SDLK_BACKSLASH: return 100;
    case SDLK_SEMICOLON: return 101;
    case SDLK_QUOTE: return 102;
    case SDLK_COMMA: return 103;
    case SDLK_PERIOD: return 104;
    case SDLK_SLASH: return 105;
    case SDLK_BACKQUOTE: return 106;
    case SDLK_TAB: return 112;
    case SDLK_RETURN: return 113;
    case SDLK_SPACE: return 114;
    case SDLK_HOME: return 128;
    case SDLK_END: return 129;
    case SDLK_PAGEUP: return 130;
    case SDLK_PAGEDOWN: return 131;
    case SDLK_UP: return 132;
    case SDLK_DOWN: return 133;
    case SDLK_LEFT: return 134;
    case SDLK_RIGHT: return 135;
    case SDLK_ESCAPE: return 144;
    case SDLK_BACKSPACE: return 145;
    case SDLK_INSERT: return 146;
    case SDLK_DELETE: return 147;
    case SDLK_POWER: return 148;
    case SDLK_CAPSLOCK: return 160;
    case SDLK_LSHIFT: return 161;
    case SDLK_RSHIFT: return 162;
    case SDLK_LCTRL: return 163;
    case SDLK_RCTRL: return 164;
    case SDLK_LALT: return 165;
    case SDLK_RALT: return 166;
    case SDLK_LGUI: return 167;
    case SDLK_RGUI: return 168;
    default: return 0;
  }
}

// The character a key types as if Control were up.
uint16_t character_of(SDL_Keycode k, uint16_t mod) {
  bool shift = mod & KMOD_SHIFT;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>((shift != bool(mod & KMOD_CAPS)) ? k - 32 : k);
  if (k >= 32 && k < 127) return static_cast<uint16_t>(k);
  if (k == SDLK_RETURN) return 13;
  if (k == SDLK_TAB) return 9;
  if (k == SDLK_ESCAPE) return 27;
  if (k == SDLK_BACKSPACE) return 8;
  return 0;
}

}  // namespace

namespace {
std::string g_start_error;
}  // namespace

std::string SdlPlatform::last_error() { return g_start_error.empty() ? SDL_GetError() : g_start_error; }

SdlPlatform::SdlPlatform() {
  // Present through the window surface; otherwise SDL recreates windows
  // with OpenGL.
  // Installed before SDL starts, so that SDL's own handler passes errors on
  // to it and SDL restores it (not Xlib's default) when it stops.
  if (!g_previous_x_handler) g_previous_x_handler = XSetErrorHandler(tolerate_wakeup_errors);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    g_start_error = SDL_GetError();
    ThrowError(err::kUnknown);
  }
  // Only a desktop display will do: SDL may otherwise settle for a driver
  // that shows nothing (the console's frame buffer, or none at all).
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "x11" && driver != "wayland") {
    g_start_error = "no X11 or Wayland display (SDL found only the \"" + driver + "\" video driver)";
    SDL_Quit();
    ThrowError(err::kUnknown);
  }
}

SdlPlatform::~SdlPlatform() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  for (auto& [n, c] : cursors_) SDL_FreeCursor(c);
  for (auto& [h, w] : windows_) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

uint64_t SdlPlatform::now_ms() { return SDL_GetTicks64(); }

void SdlPlatform::wake() {
  // Everything is posted on the loop's own thread, never while it waits:
  // the loop looks at its queues before waiting, so nothing needs waking.
}

void SdlPlatform::wait(int64_t timeout_ms) {
  SDL_Event e;
  int got = SDL_WaitEventTimeout(&e, timeout_ms < 0 ? 1000 * 60 * 60 : static_cast<int>(timeout_ms));
  if (!got) return;
  handle(e);
  while (SDL_PollEvent(&e)) handle(e);
}

NativeHandle SdlPlatform::handle_of(uint32_t id) const {
  SDL_Window* w = SDL_GetWindowFromID(id);
  for (const auto& [h, n] : windows_)
    if (n.window == w) return h;
  return 0;
}

void SdlPlatform::handle(const SDL_Event& e) {
  if (!on_event) return;
  PlatformEvent p;
  switch (e.type) {
    case SDL_QUIT:
      p.type = PlatformEvent::kQuitRequest;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::kMouseDown : PlatformEvent::kMouseUp;
      p.window = handle_of(e.button.windowID);
      p.x = e.button.x, p.y = e.button.y;
      p.button = e.button.button == SDL_BUTTON_RIGHT ? 2 : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 1;
      p.double_click = e.button.clicks == 2;
      p.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
      break;
    case SDL_MOUSEMOTION:
      p.type = PlatformEvent::kMouseMove;
      p.window = handle_of(e.motion.windowID);
      // Relative to where the window system has the window now; the layer
      // keeps its frames in step with the moves it asks for.
      p.x = e.motion.x, p.y = e.motion.y;
      p.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
      break;
    case SDL_MOUSEWHEEL: {
      p.type = PlatformEvent::kWheel;
      p.window = handle_of(e.wheel.windowID);
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      p.x = x, p.y = y;
      p.wheel = static_cast<int16_t>(e.wheel.y * 120);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      p.type = e.type == SDL_KEYDOWN ? PlatformEvent::kKeyDown : PlatformEvent::kKeyUp;
      p.window = handle_of(e.key.windowID);
      p.code = key_code_of(e.key.keysym.sym);
      p.character = character_of(e.key.keysym.sym, e.key.keysym.mod);
      p.modifiers = modifiers_of(e.key.keysym.mod);
      p.repeat = e.key.repeat != 0;
      if (!p.code && !p.character) return;
      break;
    case SDL_DROPBEGIN:
      dropping_.clear();
      return;
    case SDL_DROPFILE:
      // Files arrive one by one; the drop is delivered when it completes.
      if (e.drop.file) {
        dropping_.push_back(e.drop.file);
        SDL_free(e.drop.file);
      }
      return;
    case SDL_DROPCOMPLETE: {
      p.type = PlatformEvent::kDropFiles;
      p.window = handle_of(e.drop.windowID);
      p.files = std::move(dropping_);
      dropping_.clear();
      // SDL2 reports no drop position: take the pointer's.
      int gx = 0, gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      auto it = windows_.find(p.window);
      if (it != windows_.end()) p.x = gx - it->second.frame.left, p.y = gy - it->second.frame.top;
      if (p.files.empty()) return;
      break;
    }
    case SDL_WINDOWEVENT:
      p.window = handle_of(e.window.windowID);
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: p.type = PlatformEvent::kCloseRequest; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: p.type = PlatformEvent::kFocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: p.type = PlatformEvent::kFocusLost; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: p.type = PlatformEvent::kExposed; break;
        default: return;
      }
      break;
    default:
      return;  // the wake-up event and everything else
  }
  if (!p.window && p.type != PlatformEvent::kQuitRequest) return;
  on_event(p);
}

NativeHandle SdlPlatform::create_window(const Rect& frame, const std::string& title) {
  SDL_Window* w = SDL_CreateWindow(title.c_str(), frame.left, frame.top, frame.width(), frame.height(),
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!w) ThrowError(err::kUnknown);
  NativeHandle h = next_++;
  windows_[h] = {w, frame};
  return h;
}

void SdlPlatform::destroy_window(NativeHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  SDL_DestroyWindow(it->second.window);
  windows_.erase(it);
}

void SdlPlatform::show_window(NativeHandle window, bool show) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  if (show) SDL_ShowWindow(it->second.window);
  else SDL_HideWindow(it->second.window);
}

void SdlPlatform::set_window_frame(NativeHandle window, const Rect& frame) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  Rect& old = it->second.frame;
  if (frame.left != old.left || frame.top != old.top) SDL_SetWindowPosition(it->second.window, frame.left, frame.top);
  if (frame.width() != old.width() || frame.height() != old.height())
    SDL_SetWindowSize(it->second.window, frame.width(), frame.height());
  old = frame;
}

void SdlPlatform::focus_window(NativeHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // Without a window manager every shown window takes the focus and a
  // destroyed one leaves it nowhere: give it explicitly.
  SDL_RaiseWindow(it->second.window);
  SDL_SetWindowInputFocus(it->second.window);
}

void SdlPlatform::present(NativeHandle window, const DrawContext& picture) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(it->second.window);
  if (!surface) return;
  // A pixel's bytes are 0, R, G, B: as a native 32-bit word that is BGRX on
  // a little-endian machine and XRGB on a big-endian one.
  uint32_t source = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_BGRX8888 : SDL_PIXELFORMAT_RGB888;
  int w = std::min(surface->w, picture.width()), h = std::min(surface->h, picture.height());
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  SDL_ConvertPixels(w, h, source, picture.pixels(), picture.row_bytes(), surface->format->format, surface->pixels,
                    surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(it->second.window);
}

Rect SdlPlatform::work_area() {
  SDL_Rect r{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

void SdlPlatform::put_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::optional<std::string> SdlPlatform::get_clipboard() {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlPlatform::set_cursor(int number) {
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (number) {
    case 2: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case 3:
    case 4: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case 5: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case 6: id = SDL_SYSTEM_CURSOR_NO; break;
    case 7: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case 8: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case 9: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case 10: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case 11: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    default: break;
  }
  SDL_Cursor*& c = cursors_[id];
  if (!c) c = SDL_CreateSystemCursor(id);
  if (c) SDL_SetCursor(c);
}

void SdlPlatform::beep() {
  if (!audio_tried_) {
    audio_tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
  }
  if (!audio_) return;
  // 120 ms of 880 Hz, fading out so it does not click.
  const int samples = 22050 * 120 / 1000;
  std::vector<int16_t> tone(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    double fade = 1.0 - static_cast<double>(i) / samples;
    tone[static_cast<size_t>(i)] = static_cast<int16_t>(6000 * fade * ((i * 880 * 2 / 22050) % 2 ? 1 : -1));
  }
  SDL_ClearQueuedAudio(audio_);
  SDL_QueueAudio(audio_, tone.data(), static_cast<uint32_t>(tone.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(audio_, 0);
}

void SdlPlatform::capture_mouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

}  // namespace vh
