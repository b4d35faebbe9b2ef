// Character classes, case and folding tables, and the text comparisons built
// on them. Texts are 8-bit Windows-1252.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vh {

// Character class bits.
inline constexpr uint8_t kCharLower = 0x01;
inline constexpr uint8_t kCharUpper = 0x02;
inline constexpr uint8_t kCharDigit = 0x04;
inline constexpr uint8_t kCharPunct = 0x08;
inline constexpr uint8_t kCharOther = 0x10;
inline constexpr uint8_t kCharSpace = 0x20;
inline constexpr uint8_t kCharLineBreak = 0x40;
inline constexpr uint8_t kCharControl = 0x80;

extern const std::array<uint8_t, 256> kCharClass;
extern const std::array<uint8_t, 256> kLowerCase;
extern const std::array<uint8_t, 256> kUpperCase;
// Lower case with accented letters mapped to their base letters.
extern const std::array<uint8_t, 256> kFoldCase;

inline uint8_t lower_byte(char c) { return kLowerCase[static_cast<uint8_t>(c)]; }
inline uint8_t fold_byte(char c) { return kFoldCase[static_cast<uint8_t>(c)]; }
// White space is the space and line-break classes; a line feed is not.
inline bool is_white(char c) { return kCharClass[static_cast<uint8_t>(c)] & (kCharSpace | kCharLineBreak); }

// Equal lengths and encodings; with `fold`, letter case is ignored.
bool text_equal(std::string_view a, uint16_t encoding_a, std::string_view b, uint16_t encoding_b,
                bool fold);

// Position of the first occurrence of `pattern` in `text`, or npos. With
// `fold`, letter case is ignored (accents are not). An empty pattern is
// found at 0.
size_t find_text(std::string_view pattern, std::string_view text, bool fold);
size_t find_char(char c, std::string_view text, bool fold);

// Folded text order: -1, 0 or 1.
int folded_compare(std::string_view a, std::string_view b);
inline bool folded_less(std::string_view a, std::string_view b) { return folded_compare(a, b) < 0; }

// Length of the text without trailing white space.
size_t trim_trailing_white(std::string_view text);

// The run of white or of non-white characters that contains `position`.
struct TextRun {
  size_t start;
  size_t length;
};
TextRun word_around(std::string_view text, size_t position);

}  // namespace vh
