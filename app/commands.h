// The command table: every command number (windows/command_numbers.h) as
// one entry with what a menu calls it, its application-wide shortcut, when
// it can be chosen and its handler. The application's command handler
// (application.h) routes by it, the application-wide shortcuts and the
// windows' menu items are made from it, and a number not in it is not ours.
#pragma once

#include <cstdint>
#include <span>

#include "framework/windows/popup_menu.h"
#include "framework/windows/window.h"
#include "windows/command_numbers.h"

namespace vh {

class Application;

struct CommandEntry {
  // Whether the command can be chosen, for the window and the notice that
  // sends it (a row command carries its row in the value).
  using Rule = bool (*)(const Application& app, const Window* window, const Notice& notice);
  // What the command does; called only while its rule holds.
  using Handler = void (*)(Application& app, Window* window, const Notice& notice);

  uint32_t number = 0;
  const char* title = nullptr;  // in the menus that show it; null when none does
  char key = 0;                 // with Ctrl, from any window; 0 when none
  Rule enabled = nullptr;       // null: always
  Handler handler = nullptr;
};

// Every command, in ascending order of number (app/command_table.cpp).
std::span<const CommandEntry> command_table();
// The entry of a number, or null for a number that is not a command.
const CommandEntry* find_command(uint32_t number);
// Whether the entry's rule holds for the notice.
bool command_enabled(const CommandEntry& entry, const Application& app, const Window* window, const Notice& notice);

// The application-wide shortcuts, checked before the active window sees a
// key: Ctrl+Q quits, Ctrl+F finds, Ctrl+K adds, Ctrl+B starts Batch Add.
std::span<const Shortcut> application_shortcuts();

// A command's menu item: its title, and disabled when its rule does not
// hold for the row the menu was opened on in `window` (-1: none). A number
// that is not a command, or one no menu shows, gives an untitled item that
// cannot be chosen.
MenuItem command_menu_item(const Application& app, uint32_t command, const Window* window, int32_t row);

}  // namespace vh
