// Names as the system keeps them and names as Linux spells them.
//
// Inside the system a name is 8-bit text with a name encoding: encoding 0 is
// Windows-1252, encoding 1 is the file system's raw bytes (UTF-8 when
// valid), used when a name has a character Windows-1252 lacks or is not valid
// UTF-8. Every stored name turns back into the exact bytes of the real name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

inline constexpr uint16_t kEncodingCp1252 = 0;
inline constexpr uint16_t kEncodingRaw = 1;

struct StoredName {
  std::string text;
  uint16_t encoding = kEncodingCp1252;
};

// A name read from the file system, in the form the system stores.
StoredName name_from_file_system(std::string_view raw);
// The file-system bytes of a stored name.
std::string name_to_file_system(std::string_view text, uint16_t encoding);

// The rules for every name the system creates or renames: 1 to 255
// characters, no leading period, no trailing period or space, none of the
// bytes 0, 10, 13 and none of " * / : < > ? \ |.
bool is_valid_new_name(std::string_view name);
// The bytes no new name may hold: 0, 10, 13 and " * / : < > ? \ |.
bool is_forbidden_in_names(char c);

// Whether a name can stand as one component of a path at all (what a
// catalogued item's name must satisfy to be found again): not empty, not "."
// or "..", no "/" and no 0 byte.
bool is_path_component(std::string_view name);

}  // namespace vh
