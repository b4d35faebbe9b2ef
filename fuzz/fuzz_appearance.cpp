// Fuzz target: applies arbitrary bytes as appearance data and, when they are
// accepted, draws every icon and control picture slot from them; also draws
// the bytes as an icon picture and as a control picture. Nothing may read
// outside the data or crash; refusals must be SError codes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/views/draw_context.h"
#include "framework/views/pictures.h"
#include "services/appearance.h"
#include "services/error.h"

using namespace vh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);  // exactly `size` bytes, so overreads are caught
  DrawContext context(48, 48);
  const Rect targets[] = {{0, 0, 16, 16}, {-5, -7, 40, 40}, {10, 10, 48, 48}};
  for (const Rect& t : targets) {
    draw_picture(context, bytes.data(), bytes.size(), t, place::kCentre, size % 3);
    draw_control_picture(context, bytes.data(), bytes.size(), t);
  }
  try {
    apply_appearance(bytes);
  } catch (const SError&) {
    return 0;
  }
  for (unsigned id = 0; id < 193; ++id)
    for (const Rect& t : targets) draw_icon(id, context, &t, place::kInsideX | place::kInsideY, 0);
  for (unsigned slot = 0; slot < 512; ++slot) draw_control_slot(slot, context, targets[1]);
  for (unsigned n = 0; n < 210; ++n) theme_colour(n);
  apply_appearance({});
  return 0;
}
