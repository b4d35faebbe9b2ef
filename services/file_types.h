// The file type table: 49 known type strings with their one-byte type codes
// and icon ids, the lookups by text and by code, and the extension rule that
// gives a file its type string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

inline constexpr size_t kFileTypeRows = 49;
inline constexpr uint16_t kUnknownIcon = 17;

struct FileTypeRow {
  const char* type;  // lower case, at most 31 characters
  uint8_t code;      // 1-100
  uint16_t icon;
};

extern const FileTypeRow kFileTypes[kFileTypeRows];
// Row numbers in ascending byte order of their type strings.
extern const std::array<uint8_t, kFileTypeRows> kFileTypesSortedByType;
// Row number for each type code 0-100, 255 for none.
extern const std::array<uint8_t, 101> kFileTypeCodeToRow;

// Row of a type string, or -1 when the table lacks it (letter case matters).
int file_type_row(std::string_view type);
// Type code of a type string, 0 when not in the table.
uint8_t type_code_for_type(std::string_view type);
// Icon id of a type string, 17 when not in the table.
uint16_t icon_for_type(std::string_view type);
// Type string of a type code, cut to `capacity`; empty (icon 17) for a code
// without a row. Codes above 100 count as 0. `icon` may be null.
size_t type_for_code(unsigned code, char* buffer, size_t capacity, uint16_t* icon);
std::string_view type_for_code(unsigned code);
// Type string of a file name by its extension, cut to `capacity`. The type
// code of the string goes to `code_out` when given (0 for "wintype/" types).
size_t type_for_file_name(std::string_view name, char* buffer, size_t capacity, uint8_t* code_out = nullptr);
std::string type_for_file_name(std::string_view name);

// The type of a file name in its name encoding (0 Windows-1252, 1 raw
// bytes). A name of encoding 1 counts its extension in characters; when
// the extension's characters all have Windows-1252 codes the type is the
// one type_for_file_name gives for them, else it is "wintype/" and the
// extension's 1-3 characters, folded (case_fold.h) and padded with spaces
// to three, in UTF-8 with encoding 1, so it shows as itself.
struct TypeText {
  std::string text;
  uint16_t encoding = 0;
  uint8_t code = 0;
};
TypeText type_for_name(std::string_view name, uint16_t encoding);

}  // namespace vh
