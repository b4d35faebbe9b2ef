// Writes a drawing context as a PNG picture (tools and tests only).
#pragma once

#include <string>

#include "framework/views/draw_context.h"

namespace vh::tools {

// False when the file cannot be written.
bool write_png(const DrawContext& context, const std::string& path);

}  // namespace vh::tools
