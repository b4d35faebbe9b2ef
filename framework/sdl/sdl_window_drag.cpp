// A window dragged under the pointer, on X11.
#include "framework/sdl/sdl_window_drag.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace vh {

void SdlWindowDrag::asked(NativeHandle window, const SdlNativeWindow& native, Point from, Point to) {
  if (window_ != window) {
    window_ = window;
    at_ = from;
    asked_.clear();
    // X's own events tell when the window has moved (note_x_event); only
    // while it is dragged, since they come between a key and the text it
    // types.
    if (native.x_display) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  asked_.push_back(to);
}

void SdlWindowDrag::end() {
  if (!window_) return;
  window_ = 0;
  at_ = {};
  asked_.clear();
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

void SdlWindowDrag::note_x_event(const SDL_SysWMmsg& m, const SdlNativeWindow* native) {
  if (!window_ || m.subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = m.msg.x11.event;
  if (x.type != ConfigureNotify) return;
  if (!native || native->x_window != x.xconfigure.window) return;
  // Only places that were asked count: a window manager reports others,
  // relative to its own frame.
  for (const Point& asked : asked_)
    if (asked.x == x.xconfigure.x && asked.y == x.xconfigure.y) at_ = asked;
}

void SdlWindowDrag::release_in_window(PlatformEvent& p, const SdlNativeWindow* native) const {
  if (!window_ || p.window != window_) return;
  if (!native || !native->x_display) return;
  // SDL gives a button the point of the last move it reported, and it
  // leaves out a move whose point in the window is unchanged (every move
  // of a window that follows the pointer): ask X where the pointer is.
  ::Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(static_cast<Display*>(native->x_display), native->x_window, &root, &child, &root_x, &root_y,
                     &x, &y, &mask))
    return;
  p.x = root_x - native->frame.left, p.y = root_y - native->frame.top;
}

void SdlWindowDrag::pointer_in_window(PlatformEvent& p, const SdlNativeWindow* native) const {
  if (!window_ || p.window != window_) return;
  if (!native) return;
  p.x += at_.x - native->frame.left, p.y += at_.y - native->frame.top;
}

}  // namespace vh
