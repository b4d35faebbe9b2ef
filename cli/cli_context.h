// What every command of the command-line companion shares: the catalogs
// folder, the catalog rows loaded from it, the event loop that drives the
// file operations, and terminal output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog_file.h"
#include "engine/catalog_rows.h"
#include "framework/platform/event_loop.h"

namespace vh::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;   // the command could not be carried out
inline constexpr int kUsage = 2;    // the command line was wrong

class Context {
 public:
  // `catalogs_folder`: the folder holding the catalog files, or empty for
  // "Catalogs" beside the program.
  explicit Context(std::string catalogs_folder);

  // Reads every catalog file (warnings for damaged ones go to stderr).
  void load_catalogs();
  CatalogRows& rows() { return rows_; }
  const ItemRef* catalogs_folder() const { return folder_.get(); }
  EventLoop& loop() { return loop_; }
  // A row by name (letter case ignored), or null with a message on stderr.
  CatalogRow* find_catalog(std::string_view name);

 private:
  HeadlessBackend backend_;
  EventLoop loop_;
  std::string base_;
  std::unique_ptr<CatalogLoader> loader_;
  RefPtr folder_;
  CatalogRows rows_;
};

// A stored name as terminal text (UTF-8).
std::string shown(std::string_view name, uint16_t encoding);
// The stored form of a name typed on the command line.
StoredName typed(std::string_view utf8);
// A name padded or cut to a column width, counting characters.
std::string column(const std::string& utf8, size_t width, bool right = false);

}  // namespace vh::cli
