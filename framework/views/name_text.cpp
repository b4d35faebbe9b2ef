// Names in their encoding, for drawing and for the window system.
#include "framework/views/name_text.h"

#include "framework/views/text_layout.h"
#include "services/characters.h"
#include "services/encoding.h"
#include "services/message_text.h"

namespace vh {
namespace {

// A control character (a line end, a tab) has no glyph: drawn as it is, it
// would vanish or cut the line, so it is drawn as the mark instead.
bool control_character(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

constexpr char kMark = '?';

// A name of Windows-1252 without control characters is drawn as it is.
bool drawn_as_stored(std::string_view bytes, uint16_t encoding) {
  if (encoding == kNameRawBytes) return false;
  for (char c : bytes)
    if (control_character(c)) return false;
  return true;
}

}  // namespace

std::string name_for_drawing(std::string_view bytes, uint16_t encoding) {
  // Direction controls and every other character outside Windows-1252 are
  // already marks here.
  std::string drawn = encoding == kNameRawBytes ? utf8_to_cp1252_replacing(bytes, kMark) : std::string(bytes);
  for (char& c : drawn)
    if (control_character(c)) c = kMark;
  return drawn;
}

std::string name_as_utf8(std::string_view bytes, uint16_t encoding) {
  // The window system lays titles out itself: a control or a direction
  // control would act there instead of showing.
  return shown_name_utf8(bytes, encoding, 0xFFFD);
}

int32_t measure_name(const Font& font, std::string_view bytes, uint16_t encoding) {
  if (drawn_as_stored(bytes, encoding)) return measure_text(font, bytes);
  return layout_text(font, bytes, encoding).width;
}

void draw_name(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
               std::string_view bytes, uint16_t encoding, Colour colour) {
  if (drawn_as_stored(bytes, encoding)) {
    draw_text_run(context, font, x, top, clip, bytes, colour);
    return;
  }
  draw_layout(context, font, layout_text(font, bytes, encoding), x, top, clip, colour);
}

std::vector<size_t> character_starts(std::string_view bytes, uint16_t encoding) {
  std::vector<size_t> starts;
  starts.reserve(bytes.size() + 1);
  for (size_t i = 0; i < bytes.size(); i = next_character(bytes, encoding, i)) starts.push_back(i);
  starts.push_back(bytes.size());
  return starts;
}

std::vector<int32_t> character_offsets(const Font& font, std::string_view bytes, uint16_t encoding) {
  const TextLayout& layout = layout_text(font, bytes, encoding);
  std::vector<int32_t> offsets;
  offsets.reserve(layout.characters.size() + 1);
  for (const LaidCharacter& c : layout.characters) offsets.push_back(c.right_to_left ? c.right : c.left);
  if (layout.characters.empty()) offsets.push_back(0);
  else offsets.push_back(layout.characters.back().right_to_left ? layout.characters.back().left
                                                                : layout.characters.back().right);
  return offsets;
}

ShownName name_for_showing(std::string_view bytes, uint16_t encoding) {
  if (encoding != kNameRawBytes || utf8_to_cp1252(bytes)) return {name_for_drawing(bytes, encoding), kNameCp1252};
  return {std::string(bytes), kNameRawBytes};
}

}  // namespace vh
