// The command table and the application-wide shortcuts.
#include "engine/commands.h"

#include <algorithm>
#include <array>
#include <string>

namespace vh {

namespace {

// The feature names carried by later() entries; not_yet_available_text puts one of them at the
// head of its message, so kBatch yields a sentence beginning "Batch Add is not yet available".
constexpr std::string_view kSettingsWindow = "The Settings window";
constexpr std::string_view kBrowser = "Browsing a catalog";
constexpr std::string_view kBatch = "Batch Add";
constexpr std::string_view kLocate = "Locating the real item";

// app() routes a number to the application with no feature text, while later() routes it to the
// not-yet-available message and records which feature that message names.
constexpr CommandEntry app(uint32_t number) { return {number, Route::kApplication, {}}; }
constexpr CommandEntry later(uint32_t number, std::string_view feature) {
  return {number, Route::kNotYetAvailable, feature};
}

// Sorted by number; find_command bisects.
constexpr std::array kTable{
    later(100, kSettingsWindow),
    later(101, kSettingsWindow),
    later(102, kSettingsWindow),
    later(103, kSettingsWindow),
    app(200),
    app(201),
    app(202),
    app(203),
    app(204),
    app(1001),
    app(1002),
    app(1003),
    later(1004, kBatch),
    later(1005, kBatch),
    later(1006, kBatch),
    app(1007),
    app(1008),
    app(1009),
    app(1010),
    app(1011),
    app(1012),
    later(1013, kBrowser),
    app(1014),
    app(1015),
    later(1016, kBrowser),
    later(1017, kBrowser),
    later(1018, kBrowser),
    later(1019, kBrowser),
    later(1020, kBrowser),
    later(1021, kLocate),
    later(1022, kLocate),
    later(1023, kBrowser),
    later(1024, kBrowser),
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

// Checked at compile time because find_command bisects the table; an entry placed out of order,
// such as 1038 after 1041, fails the build instead of making lookups miss. Equal numbers still
// pass, and lower_bound then finds the first of them.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const CommandEntry& a, const CommandEntry& b) { return a.number < b.number; }));

// All four shortcuts below use this one modifier and differ only by letter.
constexpr uint16_t kCommandKey = static_cast<uint16_t>(Mod::kControlOrCommand);

constexpr std::array kShortcuts{
    Shortcut{command::kQuit, 'q', kCommandKey},
    Shortcut{command::kFindEveryCatalog, 'f', kCommandKey},
    Shortcut{command::kAdd, 'k', kCommandKey},
    Shortcut{command::kBatchAdd, 'b', kCommandKey},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const CommandEntry> command_table() { return kTable; }

// lower_bound gives the first entry numbered at least `number`; only an exact match counts, so a
// gap such as 1038 or a number past 1041 yields null.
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
