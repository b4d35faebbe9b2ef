// The catalog-load error window. For one catalog file that could not be
// read at start-up it names the file and gives the full error text; when
// more fail while it is open, it becomes one list of every such file with
// its reason (scrolling when long), the full text of the selected one below
// it. Its "OK" (also Return, Escape and the close box) sends 1040.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/windows/window.h"
#include "services/error.h"
#include "services/names.h"

namespace vh {

class ListView;

namespace load_error_window {
inline constexpr int32_t kWidth = 360, kHeight = 162;
// The window listing several files.
inline constexpr int32_t kListWidth = 560, kListHeight = 356;
inline constexpr size_t kMaxErrorText = 2048;
}  // namespace load_error_window

// Opens and shows the window for one file (with the system beep).
Window* open_load_error_window(WindowLayer& layer, const StoredName& file_name, const SError& error);

// Adds a file to a window open_load_error_window made: the window then
// lists every file it was given. False when `window` is not such a window.
bool add_load_error(Window* window, const StoredName& file_name, const SError& error);

// The files the window names, in the order they failed (none when it is
// not a load error window), and its list (null while it names only one).
std::vector<StoredName> load_error_files(const Window* window);
ListView* load_error_list(const Window* window);

}  // namespace vh
