// Fuzz target: the settings file. The input is the file's plain bytes; it is
// scrambled as the program writes it and then read back. Checks:
// - reading never crashes or reads outside the bytes, whatever the offsets
//   and lengths say;
// - a file that gives nothing back always says why;
// - settings read back are written and read again unchanged;
// - an appearance block read back is handed to the appearance selection as
//   the program hands it (built-in themes expanded, a named file looked up
//   in the program's "Appearances" folder), which takes it or reports why
//   in an alert; either way the selection stays sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings_file.h"
#include "services/alerts.h"
#include "services/appearance.h"
#include "services/error.h"

using namespace vh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  scramble_settings(bytes);
  std::string problem;
  SettingsFile read = decode_settings(bytes, &problem);
  if (!read.settings && !read.appearance && problem.empty()) std::abort();
  if (read.settings) {
    AppearanceBlock block{};
    std::vector<uint8_t> again = encode_settings(*read.settings, block);
    SettingsFile reread = decode_settings(again);
    if (!reread.settings || !(*reread.settings == *read.settings)) std::abort();
  }
  if (read.appearance) {
    static bool quiet = (set_alert_presenter([](const AlertRequest&) {}), true);
    (void)quiet;
    AppearanceSelection selection;
    selection.load(*read.appearance);
    if (selection.mark() != AppearanceSelection::kValidMark) std::abort();
    selection.save();
    apply_appearance({});
  }
  return 0;
}
