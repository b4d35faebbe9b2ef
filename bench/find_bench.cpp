// Finding and exporting at scale, through the search results window on the
// headless back end: 100 catalogs of 100,000 items (10 million items), a
// two-word search filling the results window, a one-word search stopped at
// 500,000 results (time until the first page is drawn), sorting the full
// results by every column, and exporting a catalog of 3 million items a
// slice at a time (the longest turn of the loop, the memory it took).
//
// Usage: vh_find_bench [catalogs] [items per catalog] [export items]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/synthetic_catalog.h"
#include "engine/catalog_rows.h"
#include "engine/export_job.h"
#include "engine/search_results.h"
#include "framework/windows/headless_platform.h"
#include "framework/windows/window_layer.h"
#include "windows/export_window.h"
#include "windows/results_window.h"

using namespace vh;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in KiB.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size() + 1);
  return -1;
}

// Starts the peak resident size afresh (Linux: writing 5 to clear_refs).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Timing {
  double best = 1e18, median = 0;
  uint32_t found = 0;
};

// What the Find window does for a search: clear, search every catalog,
// sort, title, show, and draw the first page.
Timing fill(WindowLayer& layer, ResultsWindow& results, const std::vector<CatalogRow*>& scope,
            const std::string& words, int runs) {
  SearchCriteria criteria;
  criteria.name_text.assign(words);
  std::vector<double> times;
  Timing t;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    results.clear();
    FindOutcome outcome = find_in_catalogs(scope, criteria, results.results());
    results.lay_out();
    results.show_in_front();
    layer.update_all();
    times.push_back(ms_since(start));
    t.found = outcome.found;
  }
  // Where the time goes, once: the search alone, then the sort.
  {
    std::vector<uint32_t> all;
    auto search_start = Clock::now();
    uint32_t n = 0;
    for (CatalogRow* row : scope) {
      criteria.maximum_results = kMaximumResults - n;
      if (n >= kMaximumResults) break;
      n += static_cast<uint32_t>(catalog_search(row->catalog.get(), 0, &criteria).size());
    }
    double search = ms_since(search_start);
    auto sort_start = Clock::now();
    results.results().sort_by(results_column::kName);
    std::printf("  (the catalog search alone %.1f ms; sorting by name %.1f ms)\n", search, ms_since(sort_start));
  }
  std::sort(times.begin(), times.end());
  t.best = times.front();
  t.median = times[times.size() / 2];
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t catalogs = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100;
  uint32_t per_catalog = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 100'000;
  uint32_t export_items = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 3'000'000;

  CatalogRows rows;
  auto start = Clock::now();
  uint64_t items = 0;
  for (uint32_t i = 0; i < catalogs; ++i) {
    bench::SyntheticCatalog built = bench::make_synthetic_catalog(per_catalog, 1000, 7000 + i);
    items += catalog_header_count(built.catalog.get());
    char name[32];
    std::snprintf(name, sizeof name, "Disk %03u", i + 1);
    rows.add_row(name, 0, std::move(built.catalog));
  }
  std::printf("built %u catalogs, %llu items, in %.1f s\n", catalogs, static_cast<unsigned long long>(items),
              ms_since(start) / 1000);
  std::vector<CatalogRow*> scope;
  for (const auto& row : rows.rows()) scope.push_back(row.get());

  HeadlessPlatform platform;
  WindowLayer layer(platform);
  ResultsWindow results(layer, rows);

  Timing two = fill(layer, results, scope, "holiday beach", 5);
  std::printf("two-word search \"holiday beach\": %u results, window filled in %.1f ms (best %.1f)\n", two.found,
              two.median, two.best);
  Timing one = fill(layer, results, scope, "jpg", 5);
  std::printf("one-word search \"jpg\": %u results (capped at %u), first page in %.1f ms (best %.1f)\n", one.found,
              kMaximumResults, one.median, one.best);

  const char* names[] = {"icon", "Name", "Size", "Catalog", "Type", "Date Modified"};
  for (int column : {results_column::kName, results_column::kSize, results_column::kCatalog, results_column::kType,
                     results_column::kDate}) {
    auto sort_start = Clock::now();
    results.list()->header()->set_sort_column(column);
    results.list()->sort_changed(results_column::kName, column);
    layer.update_all();
    std::printf("sorted %zu results by %s in %.1f ms\n", results.results().size(), names[column],
                ms_since(sort_start));
  }
  std::printf("results pool: %.1f MB of blocks, %.1f MB of entries\n", results.results().pool().reserved() / 1e6,
              results.results().size() * sizeof(ResultEntry) / 1e6);

  // The export of a large catalog, as the "Exporting..." window runs it.
  results.clear();
  bench::SyntheticCatalog big = bench::make_synthetic_catalog(export_items, 1000, 99);
  uint32_t big_items = catalog_header_count(big.catalog.get());
  uint16_t number = rows.add_row("Large", 0, std::move(big.catalog)).number;
  std::string folder = "/tmp/vh-find-bench";
  std::filesystem::create_directories(folder);
  std::string target = folder + "/export.txt";
  long rss_before = status_kib("VmRSS:");
  reset_peak();
  auto export_start = Clock::now();
  bool ended = false;
  ExportRunner runner(layer, std::make_unique<ExportJob>(rows, number, target, ""),
                      [&](ExportRunner&, const std::optional<SError>& error) {
                        if (error) std::printf("export failed: %u\n", error->code);
                        ended = true;
                      });
  double longest = 0;
  uint64_t turns = 0;
  while (!ended) {
    auto turn = Clock::now();
    layer.loop().run_once(true);
    longest = std::max(longest, ms_since(turn));
    ++turns;
  }
  double took = ms_since(export_start);
  long peak = status_kib("VmHWM:");
  uint64_t size = std::filesystem::file_size(target);
  std::printf("exported %u items (%.1f MB of text) in %.2f s over %llu turns of the loop; longest turn %.1f ms\n",
              big_items, size / 1e6, took / 1000, static_cast<unsigned long long>(turns), longest);
  std::printf("memory during the export: %.1f MB above the %.1f MB before (the text is %.1f MB)\n",
              (peak - rss_before) / 1024.0, rss_before / 1024.0, size / 1e6);
  std::filesystem::remove_all(folder);
  return 0;
}
