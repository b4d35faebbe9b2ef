// Conversions between the system's 8-bit Windows-1252 texts and UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

// The Unicode code point of a Windows-1252 byte, or 0 for the five codes
// that have none (0x81, 0x8D, 0x8F, 0x90, 0x9D).
uint32_t cp1252_to_unicode(unsigned char byte);

// Every byte becomes its character; the five undefined codes become U+FFFD.
std::string cp1252_to_utf8(std::string_view text);

// The Windows-1252 form of a UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character that Windows-1252 lacks.
std::optional<std::string> utf8_to_cp1252(std::string_view text);

// The Windows-1252 form of a UTF-8 text with every character Windows-1252
// lacks, and every malformed byte, turned into one "?".
std::string utf8_to_cp1252_lossy(std::string_view text);

// Appends one code point as UTF-8 (one to four bytes).
void append_utf8(std::string& out, uint32_t code_point);

// One UTF-8 character at `i`, advancing `i` past it; nothing (and `i`
// unchanged) when the bytes there are malformed.
std::optional<uint32_t> decode_utf8_char(std::string_view text, size_t& i);

// The Windows-1252 byte of a Unicode code point, or -1 when it has none.
int unicode_to_cp1252(uint32_t code_point);

// The Windows-1252 form of a UTF-8 text in which every character that
// Windows-1252 lacks, and every malformed byte, becomes one `replacement`.
std::string utf8_to_cp1252_replacing(std::string_view text, char replacement = '?');

// The text itself when it is valid UTF-8; otherwise each malformed byte
// becomes U+FFFD.
std::string valid_utf8(std::string_view text);

// The invisible characters that change the direction of the text after them
// (U+200E, U+200F, U+061C, U+202A-U+202E, U+2066-U+2069): a name holding one
// could show the rest of a line reversed, so names never carry them to a
// terminal or a screen unmarked.
bool is_direction_control(uint32_t code_point);

}  // namespace vh
