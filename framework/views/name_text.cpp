// Names in their encoding, for drawing and for the window system.
#include "framework/views/name_text.h"

#include "services/encoding.h"

namespace vh {

std::string name_for_drawing(std::string_view bytes, uint16_t encoding) {
  if (encoding != kNameRawBytes) return std::string(bytes);
  return Utf8ToCp1252Replacing(bytes, '?');
}

std::string name_as_utf8(std::string_view bytes, uint16_t encoding) {
  if (encoding != kNameRawBytes) return Cp1252ToUtf8(bytes);
  return ValidUtf8(bytes);
}

int32_t measure_name(const Font& font, std::string_view bytes, uint16_t encoding) {
  if (encoding != kNameRawBytes) return measure_text(font, bytes);
  return measure_text(font, name_for_drawing(bytes, encoding));
}

void draw_name(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
               std::string_view bytes, uint16_t encoding, Colour colour) {
  if (encoding != kNameRawBytes) {
    draw_text_run(context, font, x, top, clip, bytes, colour);
    return;
  }
  draw_text_run(context, font, x, top, clip, name_for_drawing(bytes, encoding), colour);
}

}  // namespace vh
