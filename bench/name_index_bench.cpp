// The name index on a generated catalog: its size per item, how fast it is
// built and opened, and searches for rare words with and without it (best
// of several runs, one core).
//
// Usage: vh_name_index_bench [items]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/synthetic_catalog.h"
#include "engine/indexed_search.h"
#include "engine/name_index.h"
#include "engine/name_index_build.h"

using namespace vh;

namespace {

using Clock = std::chrono::steady_clock;

double best_ms(int runs, const std::function<void()>& work) {
  double best = 1e18;
  for (int r = 0; r < runs; ++r) {
    Clock::time_point start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t items = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1'000'000;
  bench::SyntheticCatalog synthetic = bench::make_synthetic_catalog(items, 10'000, 7);
  const Catalog* catalog = synthetic.catalog.get();
  uint32_t count = catalog_header_count(catalog);
  uint32_t image_length = 0;
  catalog_image(catalog, &image_length);

  std::vector<uint8_t> index_bytes;
  double build = best_ms(3, [&] { index_bytes = build_name_index(catalog); });
  NameIndexView index;
  double open = best_ms(3, [&] { index = open_name_index(index_bytes.data(), index_bytes.size()); });
  bool fits = false;
  double pair = best_ms(3, [&] { fits = name_index_fits(index, catalog); });
  std::printf("catalog: %u items, %.1f MB image\n", count, image_length / 1e6);
  std::printf("index: %zu bytes, %.2f bytes per item, %u trigrams\n", index_bytes.size(),
              static_cast<double>(index_bytes.size()) / count, index.key_count);
  std::printf("build: %.1f ms, %.2f M items/s\n", build, count / build / 1000.0);
  std::printf("open (checksum, key table): %.1f ms; fit check (whole image): %.1f ms%s\n", open, pair,
              fits ? "" : " - DOES NOT FIT");

  const char* queries[] = {"quokka", "Zebra", "1234", "Z\xFCrich 1999", "wedding 777", "na\xEFve_", "sunset"};
  std::printf("%-16s %8s %12s %12s %6s\n", "query", "found", "scan ms", "index ms", "path");
  for (const char* query : queries) {
    SearchCriteria criteria;
    criteria.name_text.assign(query);
    criteria.maximum_results = 100'000'000;
    std::vector<uint32_t> scanned, indexed;
    SearchPath path = SearchPath::kScan;
    double scan = best_ms(5, [&] { scanned = catalog_search(catalog, 0, &criteria); });
    double with_index = best_ms(5, [&] { indexed = indexed_catalog_search(catalog, &index, 0, &criteria, &path); });
    std::printf("%-16s %8zu %12.2f %12.2f %6s%s\n", query, scanned.size(), scan, with_index,
                path == SearchPath::kIndex ? "index" : "scan", scanned == indexed ? "" : "  RESULTS DIFFER");
  }
  return 0;
}
