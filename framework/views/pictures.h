// Pictures: small palette images painted into a drawing context. Icons are
// drawn unscaled; control pictures are stretched over frames and controls by
// their four slices.
//
// Icon picture (big-endian): 0 width, 2 height, 4 mask byte (low 4 bits:
// 0 none, 1 transparent index in force, 2/4/8 stored mask depth), 5 pixel
// depth (1, 2, 4, 8), 6 palette size - 1, 7 transparent index, 8 palette
// (0, R, G, B each), then mask rows, then pixel rows. A control picture has
// at 8 its text colour, 12-15 the left, top, right and bottom slices,
// 16-19 unused, 20 the palette, then pixel rows, then mask rows. Rows are
// padded to 4 bytes; the leftmost pixel is in the most significant bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"
#include "services/picture_format.h"

namespace vh {

// Placement flags.
namespace place {
inline constexpr uint32_t kLeft = 0x01, kTop = 0x02, kRight = 0x04, kBottom = 0x08;
inline constexpr uint32_t kCentreX = 0x10, kCentreY = 0x20, kInsideX = 0x40, kInsideY = 0x80;
inline constexpr uint32_t kCentre = kCentreX | kCentreY;
}  // namespace place

// Looks.
inline constexpr int kLookAsStored = 0, kLookLightened = 1, kLookDarkened = 2;


// Where a width x height picture lands in the target.
Rect place_picture(int32_t width, int32_t height, const Rect& target, uint32_t placement);

// Draws an icon picture; nothing when it is not drawable within `available`
// bytes.
void draw_picture(DrawContext& context, const uint8_t* picture, size_t available, const Rect& target,
                  uint32_t placement, int look);
// Stretches a control picture over the target by its slices.
void draw_control_picture(DrawContext& context, const uint8_t* picture, size_t available, const Rect& target);
// Draws icon `id` (0-191) from the installed icon set, or the default one.
void draw_icon(unsigned id, DrawContext& context, const Rect* target, uint32_t placement, int look);
// Draws control picture slot `slot` of the installed appearance stretched
// over the target; false (drawing nothing) when the appearance has none.
bool draw_control_slot(unsigned slot, DrawContext& context, const Rect& target);
// The picture of a control slot of the installed appearance and the bytes
// available from it, or null.
const uint8_t* control_slot_picture(unsigned slot, size_t* available);
// The text colour of a slot's picture, when there is one.
bool control_slot_text_colour(unsigned slot, Colour* colour);

}  // namespace vh
