// Typing to select: the prefix and the folded comparison.
#include "framework/lists/type_select.h"

#include "services/text_tables.h"

namespace vh {
namespace {

bool printing(uint16_t c) { return c >= 0x20 && c != 0x7F && c <= 0xFF; }

}  // namespace

bool TypeSelect::selects(const KeyEvent& e) const {
  if (!printing(e.character)) return false;
  const bool alt_gr = e.modifiers.has(Mod::kControl) && e.modifiers.has(Mod::kAlt);
  if (e.modifiers.has(Mod::kCommand) || (e.modifiers.has(Mod::kControl) && !alt_gr)) return false;
  // A space on its own is no start of a name (lists leave it to others);
  // within a prefix it is part of the name.
  if (e.character == ' ') return !prefix_.empty() && e.time - last_time_ <= kPauseMs;
  return true;
}

const std::string& TypeSelect::add(const KeyEvent& e) {
  if (prefix_.empty() || e.time - last_time_ > kPauseMs) prefix_.clear();
  last_time_ = e.time;
  prefix_ += static_cast<char>(e.character);
  return prefix_;
}

bool starts_with_folded(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (fold_byte(name[i]) != fold_byte(prefix[i])) return false;
  return true;
}

int32_t first_row_starting_with(std::string_view prefix, int32_t count,
                                const std::function<std::string(int32_t row)>& name_of) {
  if (prefix.empty() || !name_of) return -1;
  for (int32_t row = 0; row < count; ++row)
    if (starts_with_folded(name_of(row), prefix)) return row;
  return -1;
}

}  // namespace vh
