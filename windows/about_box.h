// The About box: the program's name and version, "OK" and "Go To Website".
#pragma once

#include "framework/windows/window.h"

namespace vh {

inline constexpr uint32_t kCommandAboutOk = 1036;
inline constexpr uint32_t kCommandAboutWebsite = 1037;
inline constexpr const char* kVersionText = "1.300";
inline constexpr const char* kWebsite = "https://vellumhoard.org/";

// Opens the About box; its buttons send 1036 and 1037 to the application.
Window* open_about_box(WindowLayer& layer);

}  // namespace vh
