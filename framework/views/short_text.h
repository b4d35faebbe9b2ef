// Text too wide for its place, shortened in its middle: its start and its
// end stay, and an ellipsis stands for what was left out. Path lines use it
// so that the last name, which matters most, stays in view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/views/fonts.h"
#include "framework/views/name_text.h"

namespace vh {

// The ellipsis as the fonts draw it (Windows-1252).
inline constexpr char kEllipsis = '\x85';

// `drawn` is text as the fonts draw it (Windows-1252, a byte a character,
// as name_for_drawing gives it). Text that fits `width` is given back as it
// is. Otherwise its middle gives way to one ellipsis: its last `kept_end`
// characters stay whole when they fit beside the ellipsis, the end taking
// at least half the room, and the start takes what room is left. A kept
// end wider than that is itself shortened in its middle, nothing before it
// shown. Never wider than `width` (empty when not even the ellipsis fits).
std::string shorten_middle(const Font& font, std::string_view drawn, int32_t width, size_t kept_end = 0);

// The same for a name in its encoding (name_text.h), measured as it is
// drawn and cut only between characters: `kept_end` counts the name's
// bytes (from a character's start). The result is shown as
// name_for_showing gives it.
ShownName shorten_name_middle(const Font& font, std::string_view bytes, uint16_t encoding, int32_t width,
                              size_t kept_end = 0);

}  // namespace vh
