// The key name table and key name texts.
#include "services/key_names.h"

#include "services/ptext.h"

namespace vh {
namespace {

const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kKeypad[10] = {"nkp0", "nkp1", "nkp2", "nkp3", "nkp4",
                                 "nkp5", "nkp6", "nkp7", "nkp8", "nkp9"};
const char* const kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const kFunctionKeys[24] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                       "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                       "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

struct Named {
  unsigned code;
  const char* name;
};
constexpr Named kNamed[] = {
    {26, "nkpClear"},     {27, "nkpEquals"},     {28, "nkpSlash"},       {29, "nkpAsterisk"},
    {30, "nkpDash"},      {31, "nkpPlus"},       {32, "nkpEnter"},       {33, "nkpPoint"},
    {96, "Hyphen"},       {97, "Equals"},        {98, "["},              {99, "]"},
    {100, "\\"},          {101, ";"},            {102, "\""},            {103, ","},
    {104, "."},           {105, "/"},            {106, "~"},             {112, "Tab"},
    {113, "Return"},      {114, "Space"},        {128, "Home"},          {129, "End"},
    {130, "PageUp"},      {131, "PageDown"},     {132, "Up"},            {133, "Down"},
    {134, "Left"},        {135, "Right"},        {144, "Escape"},        {145, "Backspace"},
    {146, "Insert"},      {147, "FwdDelete"},    {148, "Power"},         {160, "CapsLock"},
    {161, "LeftShift"},   {162, "RightShift"},   {163, "LeftControl"},   {164, "RightControl"},
    {165, "LeftAlt"},     {166, "RightAlt"},     {167, "LeftCommand"},   {168, "RightCommand"},
};

}  // namespace

const char* key_code_name(unsigned code) {
  if (code >= 16 && code <= 25) return kKeypad[code - 16];
  if (code >= 48 && code <= 57) return kDigits[code - 48];
  if (code >= 65 && code <= 90) return kLetters[code - 65];
  if (code >= 176 && code <= 199) return kFunctionKeys[code - 176];
  for (const Named& n : kNamed)
    if (n.code == code) return n.name;
  return nullptr;
}

size_t key_name(unsigned code, uint32_t modifiers, char* buffer, size_t capacity, uint32_t flags) {
  bool brief = flags & kKeyNameShort;
  std::string text;
  if (modifiers & kModCommand) text += brief ? "Cmd-" : "Command-";
  if (modifiers & kModControl) text += brief ? "Ctl-" : "Control-";
  if (modifiers & kModAlt) text += "Alt-";
  if (modifiers & kModShift) text += brief ? "Shft-" : "Shift-";
  if (modifiers & kModCapsLock) text += brief ? "Caps-" : "CapsLock-";
  const char* name = code < 200 ? key_code_name(code) : nullptr;
  if (name) text += name;
  else if (!(flags & kKeyNameNoUnknown)) text += "Unknown";
  return copy_cut(text, buffer, capacity);
}

std::string key_name(unsigned code, uint32_t modifiers, uint32_t flags) {
  char buffer[64];
  return std::string(buffer, key_name(code, modifiers, buffer, sizeof buffer, flags));
}

}  // namespace vh
