// The input vocabulary: the framework's key codes, the modifier bits that
// travel with mouse and key events, the names menus show for keys, and the
// character each key types with no modifier held. Everything about a key is
// one row of VH_KEYS below; the enum, the names and the characters are all
// generated from it, so they cannot disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vh {

// X(enumerator, code, name, unshifted character). Codes below 200; the
// character is 0 for keys that type nothing.
#define VH_KEYS(X)                                                                          \
  X(Keypad0, 16, "nkp0", '0') X(Keypad1, 17, "nkp1", '1') X(Keypad2, 18, "nkp2", '2')      \
  X(Keypad3, 19, "nkp3", '3') X(Keypad4, 20, "nkp4", '4') X(Keypad5, 21, "nkp5", '5')      \
  X(Keypad6, 22, "nkp6", '6') X(Keypad7, 23, "nkp7", '7') X(Keypad8, 24, "nkp8", '8')      \
  X(Keypad9, 25, "nkp9", '9') X(KeypadClear, 26, "nkpClear", 0)                           \
  X(KeypadEquals, 27, "nkpEquals", '=') X(KeypadSlash, 28, "nkpSlash", '/')               \
  X(KeypadAsterisk, 29, "nkpAsterisk", '*') X(KeypadDash, 30, "nkpDash", '-')             \
  X(KeypadPlus, 31, "nkpPlus", '+') X(KeypadEnter, 32, "nkpEnter", '\r')                  \
  X(KeypadPoint, 33, "nkpPoint", '.')                                                     \
  X(Digit0, 48, "0", '0') X(Digit1, 49, "1", '1') X(Digit2, 50, "2", '2')                  \
  X(Digit3, 51, "3", '3') X(Digit4, 52, "4", '4') X(Digit5, 53, "5", '5')                  \
  X(Digit6, 54, "6", '6') X(Digit7, 55, "7", '7') X(Digit8, 56, "8", '8')                  \
  X(Digit9, 57, "9", '9')                                                                 \
  X(A, 65, "A", 'a') X(B, 66, "B", 'b') X(C, 67, "C", 'c') X(D, 68, "D", 'd')              \
  X(E, 69, "E", 'e') X(F, 70, "F", 'f') X(G, 71, "G", 'g') X(H, 72, "H", 'h')              \
  X(I, 73, "I", 'i') X(J, 74, "J", 'j') X(K, 75, "K", 'k') X(L, 76, "L", 'l')              \
  X(M, 77, "M", 'm') X(N, 78, "N", 'n') X(O, 79, "O", 'o') X(P, 80, "P", 'p')              \
  X(Q, 81, "Q", 'q') X(R, 82, "R", 'r') X(S, 83, "S", 's') X(T, 84, "T", 't')              \
  X(U, 85, "U", 'u') X(V, 86, "V", 'v') X(W, 87, "W", 'w') X(X_, 88, "X", 'x')             \
  X(Y, 89, "Y", 'y') X(Z, 90, "Z", 'z')                                                   \
  X(Hyphen, 96, "Hyphen", '-') X(Equals, 97, "Equals", '=')                               \
  X(LeftBracket, 98, "[", '[') X(RightBracket, 99, "]", ']')                              \
  X(Backslash, 100, "\\", '\\') X(Semicolon, 101, ";", ';') X(Quote, 102, "\"", '\'')     \
  X(Comma, 103, ",", ',') X(Period, 104, ".", '.') X(Slash, 105, "/", '/')                \
  X(Grave, 106, "~", '`')                                                                 \
  X(Tab, 112, "Tab", '\t') X(Return, 113, "Return", '\r') X(Space, 114, "Space", ' ')    \
  X(Home, 128, "Home", 0) X(End, 129, "End", 0) X(PageUp, 130, "PageUp", 0)               \
  X(PageDown, 131, "PageDown", 0) X(Up, 132, "Up", 0) X(Down, 133, "Down", 0)             \
  X(Left, 134, "Left", 0) X(Right, 135, "Right", 0)                                       \
  X(Escape, 144, "Escape", 27) X(Backspace, 145, "Backspace", 8)                          \
  X(Insert, 146, "Insert", 0) X(ForwardDelete, 147, "FwdDelete", 127)                     \
  X(Power, 148, "Power", 0) X(Menu, 149, "Menu", 0)                                       \
  X(CapsLock, 160, "CapsLock", 0) X(LeftShift, 161, "LeftShift", 0)                       \
  X(RightShift, 162, "RightShift", 0) X(LeftControl, 163, "LeftControl", 0)               \
  X(RightControl, 164, "RightControl", 0) X(LeftAlt, 165, "LeftAlt", 0)                   \
  X(RightAlt, 166, "RightAlt", 0) X(LeftCommand, 167, "LeftCommand", 0)                   \
  X(RightCommand, 168, "RightCommand", 0)                                                 \
  X(F1, 176, "F1", 0) X(F2, 177, "F2", 0) X(F3, 178, "F3", 0) X(F4, 179, "F4", 0)          \
  X(F5, 180, "F5", 0) X(F6, 181, "F6", 0) X(F7, 182, "F7", 0) X(F8, 183, "F8", 0)          \
  X(F9, 184, "F9", 0) X(F10, 185, "F10", 0) X(F11, 186, "F11", 0) X(F12, 187, "F12", 0)    \
  X(F13, 188, "F13", 0) X(F14, 189, "F14", 0) X(F15, 190, "F15", 0) X(F16, 191, "F16", 0)  \
  X(F17, 192, "F17", 0) X(F18, 193, "F18", 0) X(F19, 194, "F19", 0) X(F20, 195, "F20", 0)  \
  X(F21, 196, "F21", 0) X(F22, 197, "F22", 0) X(F23, 198, "F23", 0) X(F24, 199, "F24", 0)

// A framework key code. Events carry it as a 16-bit number; 0 is no key.
enum class Key : uint16_t {
  kNone = 0,
#define VH_KEY_ENUM(id, code, name, ch) k##id = code,
  VH_KEYS(VH_KEY_ENUM)
#undef VH_KEY_ENUM
};

constexpr uint16_t code_of(Key k) { return static_cast<uint16_t>(k); }

// Modifier bits, as mouse and key events and shortcut entries carry them.
enum class Mod : uint32_t {
  kControl = 0x01,
  kAlt = 0x02,
  kCapsLock = 0x04,
  kShift = 0x08,
  kCommand = 0x10,            // the platform's system key
  kControlOrCommand = 0x20,   // set whenever Control or Command is down
  kAutoRepeat = 0x2000,
  kShortcutByCode = 0x4000,   // shortcut entries: compare the key code
  kRepeatInContainer = 0x8000,
  kDoubleClick = 0x10000,
  kRightButton = 0x40000,     // on right-button presses
};

// A set of modifier bits. Events store the raw 32-bit word (its layout is
// fixed); code reads and builds it through this type.
class Modifiers {
 public:
  constexpr Modifiers() = default;
  constexpr Modifiers(Mod m) : bits_(static_cast<uint32_t>(m)) {}  // NOLINT: a single flag is a set
  constexpr explicit Modifiers(uint32_t bits) : bits_(bits) {}
  constexpr uint32_t bits() const { return bits_; }
  constexpr operator uint32_t() const { return bits_; }  // NOLINT: events keep the raw word
  constexpr bool has(Mod m) const { return bits_ & static_cast<uint32_t>(m); }
  // Whether every bit of `m` is held.
  constexpr bool has_all(Modifiers m) const { return (bits_ & m.bits_) == m.bits_; }
  constexpr Modifiers without(Modifiers m) const { return Modifiers(bits_ & ~m.bits_); }
  constexpr Modifiers operator|(Modifiers o) const { return Modifiers(bits_ | o.bits_); }
  constexpr Modifiers& operator|=(Modifiers o) {
    bits_ |= o.bits_;
    return *this;
  }

 private:
  uint32_t bits_ = 0;
};
constexpr Modifiers operator|(Mod a, Mod b) { return Modifiers(a) | Modifiers(b); }

// The character a key types with no modifier (lower case for letters), or
// 0; shortcuts without kShortcutByCode are matched by it.
uint16_t unshifted_character(uint16_t code);

// Key name flags.
inline constexpr uint32_t kKeyNameShort = 1;      // "Ctl-" instead of "Control-"
inline constexpr uint32_t kKeyNameNoUnknown = 2;  // nothing instead of "Unknown"

// The name of a key code below 200, or null.
const char* key_code_name(unsigned code);
// The modifiers' prefixes ("Command-", "Control-", "Alt-", "Shift-",
// "CapsLock-", in that order) and the key's name, cut to the capacity.
size_t key_name(unsigned code, uint32_t modifiers, char* buffer, size_t capacity, uint32_t flags);
std::string key_name(unsigned code, uint32_t modifiers, uint32_t flags = 0);

}  // namespace vh
