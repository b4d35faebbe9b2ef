// A window's title for the X window system. SDL gives the window manager
// the title as UTF-8 (_NET_WM_NAME), but when the process runs without a
// locale X can convert with, it stores WM_NAME, which older window managers,
// pagers and tools read, as Latin-1 text holding the UTF-8 bytes: "Слова"
// reads as "Ð¡Ð»Ð¾Ð²Ð°" there. WM_NAME is stored again as UTF-8 text.
#pragma once

#include <string>

namespace vh {

// `display` is the X11 Display, `window` the X11 window; nothing happens
// without them (another video driver) or for a title of ASCII alone, which
// SDL stores right.
void set_x11_title(void* display, unsigned long window, const std::string& utf8);

}  // namespace vh
