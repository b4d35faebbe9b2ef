// The menu item of a command, from the source the application set.
#include "windows/command_items.h"

namespace vh {

namespace {

const CommandItemSource* g_source = nullptr;

}  // namespace

void set_command_item_source(const CommandItemSource* source) { g_source = source; }

const CommandItemSource* command_item_source() { return g_source; }

MenuItem command_item(uint32_t command, const Window* window, int32_t row) {
  if (g_source) return g_source->item(command, window, row);
  MenuItem i;
  i.command = command;
  i.flags = kMenuItemDisabled;
  return i;
}

}  // namespace vh
