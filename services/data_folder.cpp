// Choosing the data folder.
#include "services/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system.h"

namespace vh {
namespace {

// Creates a folder and its missing parents.
void make_folders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) ThrowLastOsErrorAbout(part);
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string data_folder() {
  if (const char* home = std::getenv("VELLUMHOARD_HOME"); home && *home) {
    // Made when missing, as the usual folder is; when it cannot be, the
    // message names the setting as well as the folder.
    std::string folder = absolute_path(home);
    try {
      make_folders(folder);
    } catch (const SError& e) {
      SError named = e;
      named.subject = "VELLUMHOARD_HOME (" + folder + ")";
      throw named;
    }
    return folder;
  }
  const std::string& program = program_folder();
  if (::access(program.c_str(), W_OK) == 0) return program;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* user_home = std::getenv("HOME"); user_home && *user_home) {
    base = std::string(user_home) + "/.local/share";
  } else {
    ThrowErrorAbout(err::kNoSuchFolder, "$HOME");
  }
  std::string folder = base + "/Vellumhoard";
  make_folders(folder);
  return folder;
}

}  // namespace vh
