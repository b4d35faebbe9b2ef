// The characters of a stored text in either encoding, as names have them:
// a character is one byte of encoding 0 (Windows-1252), or one UTF-8
// sequence of encoding 1, where a byte that is no character counts as one
// character of its own. Positions are byte offsets; cuts and moves fall
// between characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vh {

// The character boundary after and before a position (the text's ends stay).
size_t next_character(std::string_view bytes, uint16_t encoding, size_t position);
size_t previous_character(std::string_view bytes, uint16_t encoding, size_t position);
// The character starting at a position as a code point (a malformed byte
// gives 0xFFFD).
uint32_t character_at(std::string_view bytes, uint16_t encoding, size_t position);

// How many characters a text holds, and how many bytes its first `count`
// characters take (the whole text when it has fewer).
size_t character_count(std::string_view bytes, uint16_t encoding);
size_t characters_prefix(std::string_view bytes, uint16_t encoding, size_t count);
// The longest start of a text, cut between characters, of at most
// `max_bytes` bytes: its length.
size_t prefix_within(std::string_view bytes, uint16_t encoding, size_t max_bytes);

}  // namespace vh
