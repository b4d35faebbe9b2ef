// What the SDL back end keeps of each framework window: the SDL window, the
// frame it was last given and, on X11, the X window under it.
#pragma once

#include "framework/views/geometry.h"

struct SDL_Window;

namespace vh {

struct SdlNativeWindow {
  SDL_Window* window = nullptr;
  Rect frame;
  void* x_display = nullptr;  // on X11
  unsigned long x_window = 0;
};

}  // namespace vh
