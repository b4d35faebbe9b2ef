// Typed text in its two forms.
#include "framework/controls/typed_text.h"

#include <optional>

#include "services/encoding.h"

namespace vh {

std::string typed_text_utf8(std::string_view bytes, uint16_t encoding) {
  return encoding == 0 ? cp1252_to_utf8(bytes) : std::string(bytes);
}

TypedText typed_text_from_utf8(std::string_view utf8) {
  if (std::optional<std::string> narrow = utf8_to_cp1252(utf8)) return {std::move(*narrow), 0};
  return {std::string(utf8), 1};
}

TypedText typed_text(std::string_view bytes, uint16_t encoding) {
  if (encoding == 0) return {std::string(bytes), 0};
  return typed_text_from_utf8(bytes);
}

bool is_word_code_point(uint32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  if (c < 0x100) {
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    return c == 0xAA || c == 0xB5 || c == 0xBA;
  }
  if (int byte = unicode_to_cp1252(c); byte >= 0x80) {
    // The letters among Windows-1252's 0x80-0x9F (Œ, Š, Ž, ƒ and the rest).
    switch (byte) {
      case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: return true;
      default: return false;
    }
  }
  // Beyond Latin-1 every script's letters count; the blocks of spaces,
  // punctuation, symbols and pictures do not.
  if (c >= 0x2000 && c <= 0x2BFF) return false;   // punctuation, symbols, arrows, shapes
  if (c >= 0x3000 && c <= 0x303F) return false;   // CJK spaces and punctuation
  if (c >= 0xFE30 && c <= 0xFE4F) return false;   // CJK compatibility forms
  if (c >= 0xFF00 && c <= 0xFF0F) return false;   // full-width punctuation
  if (c >= 0xFF1A && c <= 0xFF20) return false;
  if (c >= 0xFF3B && c <= 0xFF40) return false;
  if (c >= 0xFF5B && c <= 0xFF65) return false;
  if (c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c >= 0x1F000 && c <= 0x1FAFF) return false;  // emoji and pictographs
  return true;
}

std::string one_line(std::string_view text) {
  std::string out;
  bool pending_break = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      pending_break = true;
      continue;
    }
    if (pending_break && !out.empty()) out += ' ';
    pending_break = false;
    out += c;
  }
  return out;
}

}  // namespace vh
