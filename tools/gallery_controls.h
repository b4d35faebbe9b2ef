// The gallery's pictures of the controls and of the windows loaded from
// view descriptions (tools/gallery_controls.cpp).
#pragma once

#include <string>

namespace vh::gallery {

void controls(const std::string& folder);

}  // namespace vh::gallery
