// Key names and unshifted characters, from the one key table.
#include "services/key_names.h"

#include <array>

#include "services/ptext.h"

namespace vh {
namespace {

struct KeyRow {
  const char* name = nullptr;
  uint16_t character = 0;
};

// The key table spread over the codes 0-199.
constexpr std::array<KeyRow, 200> build_rows() {
  // Each VH_KEYS row stores its name and character at index `code`. Codes no row names, such as
  // 40, keep {nullptr, 0}. Because the table is built in constant evaluation, a code of 200 or
  // more would not compile.
  std::array<KeyRow, 200> rows{};
#define VH_KEY_ROW(id, code, name, ch) rows[code] = KeyRow{name, static_cast<uint16_t>(ch)};
  VH_KEYS(VH_KEY_ROW)
#undef VH_KEY_ROW
  return rows;
}
constexpr std::array<KeyRow, 200> kRows = build_rows();

}  // namespace

// Codes past 199 and gaps both give null.
const char* key_code_name(unsigned code) { return code < kRows.size() ? kRows[code].name : nullptr; }

uint16_t unshifted_character(uint16_t code) { return code < kRows.size() ? kRows[code].character : 0; }

size_t key_name(unsigned code, uint32_t modifiers, char* buffer, size_t capacity, uint32_t flags) {
  bool brief = flags & kKeyNameShort;
  Modifiers m(modifiers);
  std::string text;
  // The prefixes always come in this order. Example: code 83 with Command and Shift gives
  // "Command-Shift-S", or "Cmd-Shft-S" when short.
  if (m.has(Mod::kCommand)) text += brief ? "Cmd-" : "Command-";
  if (m.has(Mod::kControl)) text += brief ? "Ctl-" : "Control-";
  if (m.has(Mod::kAlt)) text += "Alt-";
  if (m.has(Mod::kShift)) text += brief ? "Shft-" : "Shift-";
  if (m.has(Mod::kCapsLock)) text += brief ? "Caps-" : "CapsLock-";
  const char* name = key_code_name(code);
  if (name) text += name;
  else if (!(flags & kKeyNameNoUnknown)) text += "Unknown";
  return copy_cut(text, buffer, capacity);
}

std::string key_name(unsigned code, uint32_t modifiers, uint32_t flags) {
  // The longest possible text is 47 characters, "Command-Control-Alt-Shift-CapsLock-" plus
  // "RightCommand", so 64 bytes always hold it.
  char buffer[64];
  return std::string(buffer, key_name(code, modifiers, buffer, sizeof buffer, flags));
}

}  // namespace vh
