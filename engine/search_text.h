// The text of names and queries as the search compares them: a run of units,
// each one character's simple case folding (CaseFolding statuses C and S,
// accents kept) or one byte that is no character: an invalid UTF-8 byte, or
// one of the five Windows-1252 codes without a character. A byte unit
// matches only the same byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

using SearchUnits = std::u32string;

// The unit of a byte that is no character: above every code point.
inline constexpr char32_t kByteUnit = 0x110000;

// The units of a text of encoding 0 (Windows-1252) or 1 (UTF-8).
SearchUnits search_units(std::string_view text, uint16_t encoding);
// The same into `out` (its old contents go), so a loop over many names
// reuses one buffer.
void search_units_into(std::string_view text, uint16_t encoding, SearchUnits& out);

// For names of encoding 0: the byte standing for each byte's unit (the
// smallest byte with the same unit), so two bytes match exactly when their
// entries are equal.
extern const std::array<uint8_t, 256> kSearchFoldBytes;

// The Windows-1252 bytes whose units are `units` (each the entry of
// kSearchFoldBytes), or nothing when some unit has no such byte: then no
// name of encoding 0 holds them.
std::optional<std::string> search_units_cp1252(const SearchUnits& units);

}  // namespace vh
