// The menu item of a command. What a command is called in a menu and when it
// can be chosen are the application's (its command table); a window asks here
// for the item of each command its menus show, saying which window and which
// row the menu was opened on (-1: none, and the menus of the window itself).
#pragma once

#include <cstdint>

#include "framework/windows/popup_menu.h"

namespace vh {

class Window;

// Where the items come from: the application, for as long as it runs.
class CommandItemSource {
 public:
  virtual ~CommandItemSource() = default;
  virtual MenuItem item(uint32_t command, const Window* window, int32_t row) const = 0;
};

// Null takes the source away.
void set_command_item_source(const CommandItemSource* source);
const CommandItemSource* command_item_source();

// The command's item as the source gives it; with no source, an untitled
// item that cannot be chosen.
MenuItem command_item(uint32_t command, const Window* window = nullptr, int32_t row = -1);

}  // namespace vh
