// Cutting UTF-8 texts between characters; a byte that is no character
// counts as one character of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace vh {

// The length of the longest start of a UTF-8 text of at most `bytes` bytes
// that ends between characters.
size_t utf8_cut(std::string_view text, size_t bytes);

// The length in bytes of the first `characters` characters of a UTF-8 text,
// or of the whole text when it has fewer.
size_t utf8_prefix_bytes(std::string_view text, size_t characters);

}  // namespace vh
