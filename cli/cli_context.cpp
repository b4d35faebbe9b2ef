// The command-line companion's shared context.
#include "cli/cli_context.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "cli/cli_output.h"
#include "services/data_folder.h"
#include "services/encoding.h"
#include "services/file_system.h"

namespace vh::cli {

// loop_ is built from backend_, which is declared before it in the class, so the backend already
// exists when the loop is constructed.
Context::Context(std::string catalogs_folder) : loop_(backend_), given_(std::move(catalogs_folder)) {}

const std::string& Context::folder_path(bool create) {
  // The path is worked out once; later calls return the cached string whatever `create` is.
  if (!folder_path_.empty()) return folder_path_;
  std::string path = given_.empty() ? data_folder() + "/Catalogs" : absolute_path(given_);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // The data folder's own catalogs folder is made when missing; one given
    // on the command line only for add, and only inside an existing folder,
    // so a mistyped name is not silently created.
    if (errno != ENOENT || (!given_.empty() && !create)) ThrowLastOsErrorAbout(path);
    if (::mkdir(path.c_str(), 0777) != 0) ThrowLastOsErrorAbout(path);
  } else if (!S_ISDIR(st.st_mode)) {
    ThrowErrorAbout(err::kExpectedFolder, path);
  }
  // Cached only once the path is known to exist as a directory.
  folder_path_ = path;
  return folder_path_;
}

bool Context::load_catalogs(bool create) {
  CatalogLoader::Handlers handlers;
  handlers.add_row = [this](const StoredName& name, CatalogPtr catalog) {
    rows_.add_row(name.text, name.encoding, std::move(catalog));
  };
  handlers.load_failed = [this](const StoredName& name, const SError& error) {
    Damaged failed{name, error};
    std::fprintf(stderr, "warning: %s %s: %s\n", escaped(error.subject).c_str(),
                 failed.unreadable() ? "is unreadable" : "could not be read", cp1252_to_utf8(ErrorText(error)).c_str());
    damaged_.push_back(std::move(failed));
  };
  bool listing_failed = false;
  // Captures the local flag by reference, so the return value reflects listing errors reported
  // while the loop below runs.
  handlers.listing_failed = [&](const SError& error) {
    error_line(error);
    listing_failed = true;
  };
  try {
    loader_ = CatalogLoader::for_existing_folder(folder_path(create), std::move(handlers));
  } catch (const SError& e) {
    error_line(e);
    return false;
  }
  // Blocks until the loader has finished; rows and damaged entries are filled through the handlers
  // meanwhile.
  loop_.run_until([this] { return loader_->finished(); });
  // The folder reference is taken from the loader only after it has finished.
  folder_ = duplicate_ref(loader_->folder());
  return !listing_failed;
}

CatalogRow* Context::find_catalog(std::string_view name) {
  StoredName stored = typed(name);
  // The name is first converted with typed(), so the lookup compares against the stored form.
  CatalogRow* row = rows_.find_by_name(stored.text, stored.encoding);
  if (!row) std::fprintf(stderr, "There is no catalog named \"%s\".\n", escaped(name).c_str());
  return row;
}

StoredName typed(std::string_view utf8) { return name_from_file_system(utf8); }

}  // namespace vh::cli
