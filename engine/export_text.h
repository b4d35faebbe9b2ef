// Export to text: one line per item, four TAB-separated fields (path, size,
// type, date modified) ending in a carriage return, built in one growing
// buffer and written in one piece.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "engine/catalog_rows.h"

namespace vh {

// Called every 1000 items with (items done, items in all).
using ExportProgress = std::function<void(uint32_t done, uint32_t total)>;

// A search result as the results window keeps it.
struct ExportResult {
  uint16_t catalog_number = 0;
  uint32_t item_number = 0;
  uint16_t icon = 0;  // 40 marks a folder
};

// Every item of a catalog, by item number from 0.
std::string export_catalog_text(const Catalog* catalog, std::string_view catalog_name,
                                 const ExportProgress& progress = {});
// Search results in their order; results whose catalog is gone are left out.
std::string export_results_text(const std::vector<ExportResult>& results, CatalogRows& rows,
                                const ExportProgress& progress = {});

// Writes the text to a file, replacing it; the file is complete or, when the
// write fails, left as it was.
void write_export_file(const std::string& path, const std::string& text);

}  // namespace vh
