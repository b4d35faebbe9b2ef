// Name encodings and the name rules.
#include "services/names.h"

#include "services/encoding.h"

namespace vh {

StoredName name_from_file_system(std::string_view raw) {
  // Plain ASCII is by far the most common case and needs no conversion.
  bool ascii = true;
  for (char c : raw)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  // ASCII bytes are identical in UTF-8 and Windows-1252, so such names are stored unchanged.
  if (ascii) return {std::string(raw), kEncodingCp1252};
  if (std::optional<std::string> cp = utf8_to_cp1252(raw)) return {std::move(*cp), kEncodingCp1252};
  // A name that is not ASCII and has no Windows-1252 form keeps its exact bytes as kEncodingRaw;
  // name_to_file_system returns those bytes untouched.
  return {std::string(raw), kEncodingRaw};
}

std::string name_to_file_system(std::string_view text, uint16_t encoding) {
  if (encoding == kEncodingRaw) return std::string(text);
  return cp1252_to_utf8(text);
}

bool is_valid_new_name(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  // Empty names are rejected first, so front() and back() always have a character to read.
  if (name.front() == '.' || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name)
    if (is_forbidden_in_names(c)) return false;
  return true;
}

bool is_forbidden_in_names(char c) {
  switch (c) {
    case 0: case 10: case 13:
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

bool is_path_component(std::string_view name) {
  // "." and ".." name the folder itself or its parent, never an item, so neither can stand as a
  // component.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == 0) return false;
  return true;
}

}  // namespace vh
