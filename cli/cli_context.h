// What every command of the command-line companion shares: the catalogs
// folder, the catalog rows loaded from it, and the event loop that drives
// the file operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog_file.h"
#include "engine/catalog_rows.h"
#include "framework/loop/event_loop.h"

namespace vh::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;   // the command could not be carried out
inline constexpr int kUsage = 2;    // the command line was wrong

class Context {
 public:
  // `catalogs_folder`: the folder given with --catalogs, or empty for
  // "Catalogs" in the data folder.
  explicit Context(std::string catalogs_folder);

  // The catalogs folder's path. A folder given with --catalogs must exist;
  // with `create`, it is created when its parent exists. The data folder's
  // "Catalogs" is created when missing. Raises with the path.
  const std::string& folder_path(bool create = false);
  // Reads every catalog file; damaged ones are named on standard error (and
  // counted). False, with the error printed, when the folder cannot be read.
  bool load_catalogs(bool create = false);
  CatalogRows& rows() { return rows_; }
  const ItemRef* catalogs_folder() const { return folder_.get(); }
  EventLoop& loop() { return loop_; }
  // A row by name (letter case ignored), or null with a message on stderr.
  CatalogRow* find_catalog(std::string_view name);
  // The catalog files that could not be loaded, with why.
  struct Damaged {
    StoredName name;
    SError error;
    // The system refused to read it (its permissions, a failing disk): the
    // file may be whole. Otherwise what was read is not a catalog.
    bool unreadable() const { return error.platform_error != 0; }
  };
  const std::vector<Damaged>& damaged() const { return damaged_; }

 private:
  HeadlessBackend backend_;
  EventLoop loop_;
  std::string given_;
  std::string folder_path_;
  std::unique_ptr<CatalogLoader> loader_;
  RefPtr folder_;
  CatalogRows rows_;
  std::vector<Damaged> damaged_;
};

// The stored form of a name typed on the command line.
StoredName typed(std::string_view utf8);

}  // namespace vh::cli
