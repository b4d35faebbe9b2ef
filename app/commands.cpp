// Finding a command, the application-wide shortcuts and the menu items,
// all from the command table.
#include "app/commands.h"

#include <algorithm>
#include <vector>

namespace vh {

namespace {

// Every shortcut in the table uses this one modifier.
constexpr uint16_t kCommandKey = static_cast<uint16_t>(Mod::kControlOrCommand);

// Only entries with a nonzero key give a shortcut.
std::vector<Shortcut> shortcuts_of_table() {
  std::vector<Shortcut> out;
  for (const CommandEntry& e : command_table())
    if (e.key) out.push_back({e.number, static_cast<uint16_t>(e.key), kCommandKey});
  return out;
}

}  // namespace

const CommandEntry* find_command(uint32_t number) {
  std::span<const CommandEntry> table = command_table();
  // lower_bound needs the ascending order that command_table keeps.
  auto it = std::lower_bound(table.begin(), table.end(), number,
                             [](const CommandEntry& e, uint32_t n) { return e.number < n; });
  // The end of the table, or a different number at the first entry not below the one asked for,
  // means the number is not a command.
  return it != table.end() && it->number == number ? &*it : nullptr;
}

bool command_enabled(const CommandEntry& entry, const Application& app, const Window* window, const Notice& notice) {
  // A null rule counts as always enabled.
  return !entry.enabled || entry.enabled(app, window, notice);
}

std::span<const Shortcut> application_shortcuts() {
  // Built on the first call and kept for the whole run, so the span stays valid.
  static const std::vector<Shortcut> shortcuts = shortcuts_of_table();
  return shortcuts;
}

MenuItem command_menu_item(const Application& app, uint32_t command, const Window* window, int32_t row) {
  MenuItem i;
  i.command = command;
  const CommandEntry* entry = find_command(command);
  if (!entry || !entry->title) {
    i.flags = kMenuItemDisabled;
    return i;
  }
  i.title = entry->title;
  Notice n;
  n.command = command;
  // row goes into value as uint32_t, so -1 becomes 4294967295.
  n.kind = 1;
  n.value = static_cast<uint32_t>(row);
  if (!command_enabled(*entry, app, window, n)) i.flags = kMenuItemDisabled;
  return i;
}

}  // namespace vh
