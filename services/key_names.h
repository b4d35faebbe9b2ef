// Names of the framework's key codes, as shown in menus and shortcuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vh {

// Modifier bits.
inline constexpr uint32_t kModControl = 0x01;
inline constexpr uint32_t kModAlt = 0x02;
inline constexpr uint32_t kModCapsLock = 0x04;
inline constexpr uint32_t kModShift = 0x08;
inline constexpr uint32_t kModCommand = 0x10;

// Key name flags.
inline constexpr uint32_t kKeyNameShort = 1;      // "Ctl-" instead of "Control-"
inline constexpr uint32_t kKeyNameNoUnknown = 2;  // nothing instead of "Unknown"

// The name of a key code below 200, or null.
const char* key_code_name(unsigned code);
size_t key_name(unsigned code, uint32_t modifiers, char* buffer, size_t capacity, uint32_t flags);
std::string key_name(unsigned code, uint32_t modifiers, uint32_t flags = 0);

}  // namespace vh
