// The catalog-load error window: one for each catalog file that could not
// be read at start-up, naming the file and giving the full error text. Its
// "OK" (also Return, Escape and the close box) sends 1040.
#pragma once

#include "framework/platform/window.h"
#include "services/error.h"
#include "services/names.h"

namespace vh {

namespace load_error_window {
inline constexpr int32_t kWidth = 360, kHeight = 162;
inline constexpr size_t kMaxErrorText = 2048;
}  // namespace load_error_window

// Opens and shows the window (with the system beep).
Window* open_load_error_window(WindowLayer& layer, const StoredName& file_name, const SError& error);

}  // namespace vh
