// A window dragged under the pointer, on X11.
//
// X reports a pointer event relative to where the window was when the
// pointer moved. A window being dragged moves on every step, and steps
// still queued were taken relative to where it was before: read against
// the new frame they would throw the window about. X tells, in the same
// stream as the pointer, when each move took place (a configure event at
// the place asked): the events after it are relative to that place.
#pragma once

#include <vector>

#include "framework/sdl/sdl_native_window.h"
#include "framework/windows/platform.h"

struct SDL_SysWMmsg;

namespace vh {

class SdlWindowDrag {
 public:
  // The window being dragged, 0 when none.
  NativeHandle window() const { return window_; }
  // A move to `to` asked for `window` while the pointer is captured; the
  // window was at `from`.
  void asked(NativeHandle window, const SdlNativeWindow& native, Point from, Point to);
  // The pointer is let go: the drag ends.
  void end();
  // An X event, read while a drag goes on; `native` is the dragged window.
  void note_x_event(const SDL_SysWMmsg& m, const SdlNativeWindow* native);
  // A pointer event of the dragged window, made relative to the frame the
  // back end last gave it.
  void pointer_in_window(PlatformEvent& p, const SdlNativeWindow* native) const;
  // The release that ends the drag, at the pointer's place.
  void release_in_window(PlatformEvent& p, const SdlNativeWindow* native) const;

 private:
  NativeHandle window_ = 0;
  Point at_;                  // where X has the window by the events read so far
  std::vector<Point> asked_;  // the places asked for it
};

}  // namespace vh
