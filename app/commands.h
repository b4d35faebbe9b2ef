// The command table: every command number (windows/command_numbers.h) with
// what it does. The application's
// command handler (application.h) routes each of them; the table is what
// tells a routed command from one that is not ours.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/windows/window.h"
#include "windows/command_numbers.h"

namespace vh {


// A command of the program; every one is routed to its operation.
struct CommandEntry {
  uint32_t number;
};

// Every command number, in ascending order.
std::span<const CommandEntry> command_table();
// The entry of a number, or null for a number that is not a command.
const CommandEntry* find_command(uint32_t number);

// The application-wide shortcuts, checked before the active window sees a
// key: Ctrl+Q quits, Ctrl+F finds, Ctrl+K adds, Ctrl+B starts Batch Add.
std::span<const Shortcut> application_shortcuts();

}  // namespace vh
