// The command table and the application-wide shortcuts.
#include "app/commands.h"

#include <algorithm>
#include <array>
#include <string>

namespace vh {

namespace {

constexpr CommandEntry app(uint32_t number) { return {number}; }

// Sorted by number; find_command bisects.
constexpr std::array kTable{
    app(100),
    app(101),
    app(102),
    app(103),
    app(200),
    app(201),
    app(202),
    app(203),
    app(204),
    app(1001),
    app(1002),
    app(1003),
    app(1004),
    app(1005),
    app(1006),
    app(1007),
    app(1008),
    app(1009),
    app(1010),
    app(1011),
    app(1012),
    app(1013),
    app(1014),
    app(1015),
    app(1016),
    app(1017),
    app(1018),
    app(1019),
    app(1020),
    app(1021),
    app(1022),
    app(1023),
    app(1024),
    app(1025),
    app(1026),
    app(1027),
    app(1028),
    app(1029),
    app(1030),
    app(1031),
    app(1032),
    app(1033),
    app(1034),
    app(1035),
    app(1036),
    app(1037),
    app(1039),
    app(1040),
    app(1041),
};

static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const CommandEntry& a, const CommandEntry& b) { return a.number < b.number; }));

constexpr uint16_t kCommandKey = static_cast<uint16_t>(Mod::kControlOrCommand);

constexpr std::array kShortcuts{
    Shortcut{command::kQuit, 'q', kCommandKey},
    Shortcut{command::kFindEveryCatalog, 'f', kCommandKey},
    Shortcut{command::kAdd, 'k', kCommandKey},
    Shortcut{command::kBatchAdd, 'b', kCommandKey},
};

}  // namespace

std::span<const CommandEntry> command_table() { return kTable; }

const CommandEntry* find_command(uint32_t number) {
  auto it = std::lower_bound(kTable.begin(), kTable.end(), number,
                             [](const CommandEntry& e, uint32_t n) { return e.number < n; });
  return it != kTable.end() && it->number == number ? &*it : nullptr;
}

std::span<const Shortcut> application_shortcuts() { return kShortcuts; }

}  // namespace vh
