// The SDL2 back end.
//
// [SECTION] X errors and keys
// [SECTION] Starting and stopping
// [SECTION] Waiting and waking
// [SECTION] Events
// [SECTION] Windows
// [SECTION] Clipboard, cursor, sound and the pointer
#include "framework/sdl/sdl_platform.h"
#include "framework/sdl/sdl_window_title.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <string>
#include <vector>

#include "services/encoding.h"
#include "services/error.h"
#include "services/key_names.h"

namespace vh {
namespace {

// [SECTION] X errors and keys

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
  Modifiers m;
  if (mod & KMOD_CTRL) m |= Mod::kControl;
  if (mod & KMOD_ALT) m |= Mod::kAlt;
  if (mod & KMOD_CAPS) m |= Mod::kCapsLock;
  if (mod & KMOD_SHIFT) m |= Mod::kShift;
  if (mod & KMOD_GUI) m |= Mod::kCommand;
  return m.bits();
}

Key key_in_range(SDL_Keycode k, SDL_Keycode first, Key first_key) {
  return static_cast<Key>(code_of(first_key) + (k - first));
}

// SDL key codes to the framework's key codes.
Key key_of(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return key_in_range(k, SDLK_a, Key::kA);
  if (k >= SDLK_0 && k <= SDLK_9) return key_in_range(k, SDLK_0, Key::kDigit0);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key_in_range(k, SDLK_KP_1, Key::kKeypad1);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key_in_range(k, SDLK_F1, Key::kF1);
  if (k >= SDLK_F13 && k <= SDLK_F24) return key_in_range(k, SDLK_F13, Key::kF13);
  switch (k) {
    case SDLK_KP_0: return Key::kKeypad0;
    case SDLK_KP_CLEAR: return Key::kKeypadClear;
    case SDLK_KP_EQUALS: return Key::kKeypadEquals;
    case SDLK_KP_DIVIDE: return Key::kKeypadSlash;
    case SDLK_KP_MULTIPLY: return Key::kKeypadAsterisk;
    case SDLK_KP_MINUS: return Key::kKeypadDash;
    case SDLK_KP_PLUS: return Key::kKeypadPlus;
    case SDLK_KP_ENTER: return Key::kKeypadEnter;
    case SDLK_KP_PERIOD: return Key::kKeypadPoint;
    case SDLK_MINUS: return Key::kHyphen;
    case SDLK_EQUALS: return Key::kEquals;
    case SDLK_LEFTBRACKET: return Key::kLeftBracket;
    case SDLK_RIGHTBRACKET: return Key::kRightBracket;
    case SDLK_BACKSLASH: return Key::kBackslash;
    case SDLK_SEMICOLON: return Key::kSemicolon;
    case SDLK_QUOTE: return Key::kQuote;
    case SDLK_COMMA: return Key::kComma;
    case SDLK_PERIOD: return Key::kPeriod;
    case SDLK_SLASH: return Key::kSlash;
    case SDLK_BACKQUOTE: return Key::kGrave;
    case SDLK_TAB: return Key::kTab;
    case SDLK_RETURN: return Key::kReturn;
    case SDLK_SPACE: return Key::kSpace;
    case SDLK_HOME: return Key::kHome;
    case SDLK_END: return Key::kEnd;
    case SDLK_PAGEUP: return Key::kPageUp;
    case SDLK_PAGEDOWN: return Key::kPageDown;
    case SDLK_UP: return Key::kUp;
    case SDLK_DOWN: return Key::kDown;
    case SDLK_LEFT: return Key::kLeft;
    case SDLK_RIGHT: return Key::kRight;
    case SDLK_ESCAPE: return Key::kEscape;
    case SDLK_BACKSPACE: return Key::kBackspace;
    case SDLK_INSERT: return Key::kInsert;
    case SDLK_DELETE: return Key::kForwardDelete;
    case SDLK_POWER: return Key::kPower;
    case SDLK_CAPSLOCK: return Key::kCapsLock;
    case SDLK_LSHIFT: return Key::kLeftShift;
    case SDLK_RSHIFT: return Key::kRightShift;
    case SDLK_LCTRL: return Key::kLeftControl;
    case SDLK_RCTRL: return Key::kRightControl;
    case SDLK_LALT: return Key::kLeftAlt;
    case SDLK_RALT: return Key::kRightAlt;
    case SDLK_LGUI: return Key::kLeftCommand;
    case SDLK_RGUI: return Key::kRightCommand;
    // The menu key (the "application" key of PC keyboards).
    case SDLK_APPLICATION:
    case SDLK_MENU: return Key::kMenu;
    default: return Key::kNone;
  }
}

}  // namespace

// [SECTION] Starting and stopping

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
  // An input method's composition arrives whole however long it is, and its
  // own candidate list shows.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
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
  // Typed text arrives as SDL_TEXTINPUT, composed by the user's layout.
  SDL_StartTextInput();

}

SdlPlatform::~SdlPlatform() {
  beep_.close();
  for (auto& [n, c] : cursors_) SDL_FreeCursor(c);
  for (auto& [h, w] : windows_) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

uint64_t SdlPlatform::now_ms() { return SDL_GetTicks64(); }

// [SECTION] Waiting and waking

void SdlPlatform::wake() {
  // Everything is posted on the loop's own thread, never while it waits:
  // the loop looks at its queues before waiting, so nothing needs waking.
}

void SdlPlatform::wake_from_thread() {
  // An event of no kind the program handles: SDL_PushEvent may be called
  // from any thread, and it ends the loop's SDL_WaitEventTimeout.
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

void SdlPlatform::wait(int64_t timeout_ms) {
  SDL_Event e;
  int got = SDL_WaitEventTimeout(&e, timeout_ms < 0 ? 1000 * 60 * 60 : static_cast<int>(timeout_ms));
  if (!got) return;
  handle(e);
  while (SDL_PollEvent(&e)) handle(e);
}

bool SdlPlatform::poll_one() {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  handle(e);
  return true;
}

// [SECTION] Events

void SdlPlatform::send_text(NativeHandle window, std::string_view utf8, PlatformEvent* first) {
  // Each character is one key-down; the first may ride on the key press
  // that typed it. Characters Windows-1252 lacks carry only their code
  // point; malformed bytes are dropped, with a beep.
  size_t i = 0;
  bool dropped = false;
  while (i < utf8.size()) {
    std::optional<uint32_t> cp = decode_utf8_char(utf8, i);
    if (!cp) {
      ++i;
      dropped = true;
      continue;
    }
    int byte = unicode_to_cp1252(*cp);
    uint16_t character = byte > 0 ? static_cast<uint16_t>(byte) : 0;
    if (first) {
      first->character = character;
      first->code_point = *cp;
      first = nullptr;
      continue;
    }
    PlatformEvent t;
    t.type = PlatformEvent::kKeyDown;
    t.window = window;
    t.character = character;
    t.code_point = *cp;
    t.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
    pending_text_.push_back(t);
  }
  if (dropped) beep();
}

const SdlNativeWindow* SdlPlatform::native_of(NativeHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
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
    case SDL_SYSWMEVENT:
      if (e.syswm.msg) drag_.note_x_event(*e.syswm.msg, native_of(drag_.window()));
      return;
    case SDL_QUIT:
      p.type = PlatformEvent::kQuitRequest;
      break;
    case SDL_DISPLAYEVENT:
      p.type = PlatformEvent::kScreenChanged;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::kMouseDown : PlatformEvent::kMouseUp;
      p.window = handle_of(e.button.windowID);
      p.x = e.button.x, p.y = e.button.y;
      p.button = e.button.button == SDL_BUTTON_RIGHT ? 2 : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 1;
      // SDL keeps counting clicks made in quick succession near one spot:
      // two double clicks in a row (a folder opened, then the row that
      // came under the pointer) count 2 and 4, and each is a double click.
      p.double_click = e.button.clicks >= 2 && e.button.clicks % 2 == 0;
      p.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
      if (e.type == SDL_MOUSEBUTTONUP) drag_.release_in_window(p, native_of(p.window));
      break;
    case SDL_MOUSEMOTION:
      p.type = PlatformEvent::kMouseMove;
      p.window = handle_of(e.motion.windowID);
      // Relative to where the window system has the window now; the layer
      // keeps its frames in step with the moves it asks for.
      p.x = e.motion.x, p.y = e.motion.y;
      p.modifiers = modifiers_of(static_cast<uint16_t>(SDL_GetModState()));
      drag_.pointer_in_window(p, native_of(p.window));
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
    case SDL_KEYUP: {
      p.type = e.type == SDL_KEYDOWN ? PlatformEvent::kKeyDown : PlatformEvent::kKeyUp;
      p.window = handle_of(e.key.windowID);
      p.code = code_of(key_of(e.key.keysym.sym));
      p.modifiers = modifiers_of(e.key.keysym.mod);
      p.repeat = e.key.repeat != 0;
      // SDL queues the text a press types right after the press: it rides
      // on this key-down.
      SDL_Event next;
      if (e.type == SDL_KEYDOWN && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
          next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        send_text(p.window, next.text.text, &p);
      }
      if (!p.code && !p.code_point) {
        flush_text();
        return;
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Text without a key press of its own (compose, input methods).
      send_text(handle_of(e.text.windowID), e.text.text, nullptr);
      flush_text();
      return;
    case SDL_TEXTEDITING:
      // An input method's text being composed, whole each time.
      p.type = PlatformEvent::kComposition;
      p.window = handle_of(e.edit.windowID);
      p.text = e.edit.text;
      break;
    case SDL_TEXTEDITING_EXT:
      p.type = PlatformEvent::kComposition;
      p.window = handle_of(e.editExt.windowID);
      if (e.editExt.text) {
        p.text = e.editExt.text;
        SDL_free(e.editExt.text);
      }
      break;
    case SDL_DROPTEXT: {
      p.type = PlatformEvent::kDropText;
      p.window = handle_of(e.drop.windowID);
      if (e.drop.file) {
        p.text = e.drop.file;
        SDL_free(e.drop.file);
      }
      int gx = 0, gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      auto it = windows_.find(p.window);
      if (it != windows_.end()) p.x = gx - it->second.frame.left, p.y = gy - it->second.frame.top;
      if (p.text.empty()) return;
      break;
    }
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
        case SDL_WINDOWEVENT_LEAVE: p.type = PlatformEvent::kMouseLeave; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: p.type = PlatformEvent::kExposed; break;
        default: return;
      }
      break;
    default:
      return;  // the wake-up event and everything else
  }
  if (!p.window && p.type != PlatformEvent::kQuitRequest && p.type != PlatformEvent::kScreenChanged) {
    // Pointer events over no window of ours still matter to a held press.
    bool pointer = p.type == PlatformEvent::kMouseUp || p.type == PlatformEvent::kMouseMove;
    if (!pointer) return;
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    p.x = gx, p.y = gy;
  }
  on_event(p);
  flush_text();
}

void SdlPlatform::flush_text() {
  std::vector<PlatformEvent> text;
  text.swap(pending_text_);
  for (const PlatformEvent& t : text)
    if (on_event) on_event(t);
}

// [SECTION] Windows

NativeHandle SdlPlatform::create_window(const Rect& frame, const std::string& title) {
  SDL_Window* w = SDL_CreateWindow(title.c_str(), frame.left, frame.top, frame.width(), frame.height(),
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!w) ThrowError(err::kUnknown);
  NativeHandle h = next_++;
  Native n{w, frame};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) {
    n.x_display = info.info.x11.display;
    n.x_window = info.info.x11.window;
    set_x11_title(n.x_display, n.x_window, title);
  }
  windows_[h] = n;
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
  if (frame.left != old.left || frame.top != old.top) {
    if (captured_) drag_.asked(window, it->second, {old.left, old.top}, {frame.left, frame.top});
    SDL_SetWindowPosition(it->second.window, frame.left, frame.top);
  }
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

std::vector<Rect> SdlPlatform::work_areas() {
  std::vector<Rect> areas;
  int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(d, &r) != 0 && SDL_GetDisplayBounds(d, &r) != 0) continue;
    if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
  }
  if (areas.empty()) areas.push_back({0, 0, 1024, 768});
  return areas;
}

void SdlPlatform::set_window_title(NativeHandle window, const std::string& title) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  SDL_SetWindowTitle(it->second.window, title.c_str());
  set_x11_title(it->second.x_display, it->second.x_window, title);
}

// [SECTION] Clipboard, cursor, sound and the pointer

void SdlPlatform::put_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::optional<std::string> SdlPlatform::get_clipboard() {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlPlatform::set_cursor(Cursor cursor) {
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (cursor) {
    case Cursor::kText: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case Cursor::kCross:
    case Cursor::kCrossFine: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case Cursor::kBusy: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case Cursor::kForbidden: id = SDL_SYSTEM_CURSOR_NO; break;
    case Cursor::kMove: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case Cursor::kResizeSideways: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case Cursor::kResizeUpDown: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case Cursor::kResizeDiagonal: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case Cursor::kResizeOtherDiagonal: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    default: break;
  }
  SDL_Cursor*& c = cursors_[id];
  if (!c) c = SDL_CreateSystemCursor(id);
  if (c) SDL_SetCursor(c);
}

void SdlPlatform::beep() { beep_.play(); }

void SdlPlatform::set_text_input_spot(NativeHandle window, const Rect& caret) {
  // SDL keeps one spot, for the window with the keys; a box draws its caret
  // only while its window has them.
  if (windows_.find(window) == windows_.end()) return;
  SDL_Rect r{caret.left, caret.top, caret.width(), caret.height()};
  SDL_SetTextInputRect(&r);
}

void SdlPlatform::capture_mouse(bool on) {
  captured_ = on;
  if (!on) drag_.end();
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace vh
