// Export to text: one line per item, four TAB-separated fields (path, size,
// type, date modified) ending in a line feed (or, on request, the carriage
// return older exports ended with), built in one growing buffer and written
// in one piece.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "engine/catalog_rows.h"

namespace vh {

// What ends each line of an export.
enum class LineEnd : uint8_t {
  kLineFeed,        // "\n", as every Linux tool reads lines
  kCarriageReturn,  // "\r", the form older exports had
};

// Called every 1000 items with (items done, items in all).
using ExportProgress = std::function<void(uint32_t done, uint32_t total)>;

// A search result as the results window keeps it.
struct ExportResult {
  uint16_t catalog_number = 0;
  uint32_t item_number = 0;
  uint16_t icon = 0;  // 40 marks a folder
};

class DateFormatter;

// What one line of an export says.
struct ExportLineFields {
  std::string_view catalog_name;  // already UTF-8
  std::string_view path;          // below the root, UTF-8, "a/b/c"
  bool folder = false;            // a folder's path ends with "/"
  uint64_t size = 0;
  std::string_view type;       // Windows-1252, or UTF-8 with encoding 1
  uint16_t type_encoding = 0;
  TimeValue modified = 0;
};
// Appends one line: path, size, type and date modified, TAB-separated,
// ended by `end`. `dates` makes the short numeric local form. Tabs and line
// ends inside names are written as spaces, so a line is always one item.
void append_export_line(std::string& out, const ExportLineFields& fields, const DateFormatter& dates,
                        LineEnd end = LineEnd::kLineFeed);
// A catalog name as the export writes it: UTF-8, at most 255 stored bytes.
std::string utf8_catalog_name(std::string_view name, uint16_t encoding);

// Receives the text of an export piece by piece.
using ExportSink = std::function<void(std::string_view chunk)>;

// Every item of a catalog, by item number from 0, as UTF-8 text handed to
// `sink` in pieces of about 1 MB, so a huge catalog is written out without
// its whole text in memory.
void export_catalog(const Catalog* catalog, std::string_view catalog_name, uint16_t name_encoding,
                    const ExportSink& sink, const ExportProgress& progress = {}, LineEnd end = LineEnd::kLineFeed);
// The same text in one string of exactly its size.
std::string export_catalog_text(const Catalog* catalog, std::string_view catalog_name, uint16_t name_encoding = 0,
                                const ExportProgress& progress = {}, LineEnd end = LineEnd::kLineFeed);
// Search results in their order; results whose catalog is gone are left out.
std::string export_results_text(const std::vector<ExportResult>& results, CatalogRows& rows,
                                const ExportProgress& progress = {}, LineEnd end = LineEnd::kLineFeed);

// Writes the text to a file. A plain file is replaced in one step (it is
// complete or, when the write fails, left as it was) and keeps its
// permissions; a link is written through to its target; a device, pipe or
// socket is written into; "-" is standard output. Nothing is ever written
// into `protected_folder` (the catalogs folder: a text file there would be
// taken for a damaged catalog, or replace one).
void write_export_file(const std::string& path, const std::string& text, const std::string& protected_folder = {});
// The same for text that `produce` hands to the sink it is given, piece by
// piece; a plain file still appears whole or not at all.
void write_export(const std::string& path, const std::function<void(const ExportSink&)>& produce,
                  const std::string& protected_folder = {});

}  // namespace vh
