// Opening items, folders and addresses through xdg-open.
#include "services/launcher.h"

#include "services/error.h"
#include "services/file_system.h"
#include "services/process.h"

namespace vh {
namespace {

XdgLauncher g_xdg;
Launcher* g_launcher = nullptr;

}  // namespace

bool XdgLauncher::open(const std::string& target) {
  // The desktop's answer is not awaited; a missing xdg-open is told.
  return spawn_detached({"xdg-open", target});
}

bool XdgLauncher::available() { return program_available("xdg-open"); }

Launcher& launcher() { return g_launcher ? *g_launcher : g_xdg; }
void set_launcher(Launcher* l) { g_launcher = l; }

void open_item_in_shell(const ItemRef* ref) { launcher().open(checked_ref(ref).path); }

void show_item_folder_in_shell(const ItemRef* ref) {
  const std::string& path = checked_ref(ref).path;
  PathParts parts = split_path(path);
  if (!parts.has_folder || path == "/") return;
  launcher().open(parts.folder);
}

void open_address_in_shell(std::string_view address) {
  if (address.size() > 1023) ThrowError(err::kLimitExceeded);
  launcher().open(std::string(address));
}

}  // namespace vh
