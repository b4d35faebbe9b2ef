// The command table and the application-wide shortcuts.
#include "engine/commands.h"

#include <algorithm>
#include <array>
#include <string>

namespace vh {

namespace {

constexpr std::string_view kFinding = "Finding items";
constexpr std::string_view kResults = "The search results window";
constexpr std::string_view kExport = "Exporting to a text file";
constexpr std::string_view kLocate = "Locating the real item";

constexpr CommandEntry app(uint32_t number) { return {number, Route::kApplication, {}}; }
constexpr CommandEntry later(uint32_t number, std::string_view feature) {
  return {number, Route::kNotYetAvailable, feature};
}

// Sorted by number; find_command bisects.
constexpr std::array kTable{
    app(100),
    app(101),
    app(102),
    app(103),
    app(200),
    app(201),
    app(202),
    later(203, kFinding),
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
    later(1014, kExport),
    later(1015, kExport),
    app(1016),
    app(1017),
    app(1018),
    app(1019),
    app(1020),
    app(1021),
    app(1022),
    app(1023),
    app(1024),
    later(1025, kResults),
    later(1026, kResults),
    later(1027, kResults),
    later(1028, kLocate),
    later(1029, kLocate),
    later(1030, kExport),
    later(1031, kExport),
    app(1032),
    app(1033),
    app(1034),
    app(1035),
    app(1036),
    app(1037),
    app(1039),
    app(1040),
    later(1041, kResults),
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

std::string not_yet_available_text(std::string_view feature) {
  return std::string(feature) + " is not yet available in this version of Vellumhoard.";
}

}  // namespace vh
