// WM_NAME as UTF-8 text.
#include "framework/sdl/sdl_window_title.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace vh {

// Nothing is done without an X display and window, or for a title of bytes below 0x80 alone; only
// a title holding multibyte UTF-8 gets WM_NAME rewritten.
void set_x11_title(void* display, unsigned long window, const std::string& utf8) {
  if (!display || window == 0) return;
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
  auto* d = static_cast<Display*>(display);
  Atom utf8_string = XInternAtom(d, "UTF8_STRING", False);
  XChangeProperty(d, window, XA_WM_NAME, utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  // Flushes so the property reaches the X server now rather than with the next request.
  XFlush(d);
}

}  // namespace vh
