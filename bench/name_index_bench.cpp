// The name index on a generated catalog: its size per item, how fast it is
// built and opened, and searches for rare words with and without it (best
// of several runs, one core). The benchmarks' usual catalog draws its names
// from some eighty words; a second one with names of made-up words from a
// vocabulary of 20,000 shows the size for names that vary more.
//
// Usage: vh_name_index_bench [items]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/synthetic_catalog.h"
#include "engine/indexed_search.h"
#include "engine/name_index.h"
#include "engine/name_index_build.h"
#include "services/item_description.h"

using namespace vh;

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the fastest wall-clock run to cut noise from other work. If runs is zero, it returns 1e18.
double best_ms(int runs, const std::function<void()>& work) {
  double best = 1e18;
  for (int r = 0; r < runs; ++r) {
    Clock::time_point start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// One folder of `items` - 1 files named from made-up words.
CatalogPtr varied_catalog(uint32_t items) {
  // A fixed seed makes the varied catalog the same on every run.
  std::mt19937 random(3);
  const char* consonants = "bcdfghjklmnprstvwz";
  const char* vowels = "aeiou";
  std::vector<std::string> words;
  // Each word has 2 to 4 consonant-vowel syllables, so 4 to 8 letters, as in "kelu". Words can
  // repeat.
  for (int w = 0; w < 20'000; ++w) {
    std::string word;
    for (int s = 2 + static_cast<int>(random() % 3); s > 0; --s) {
      // The moduli 18 and 5 equal the lengths of the consonant and vowel strings.
      word += consonants[random() % 18];
      word += vowels[random() % 5];
    }
    words.push_back(word);
  }
  const char* extensions[] = {".jpg", ".txt", ".mp3", ".pdf", ".doc", ""};
  CatalogPtr c(create_catalog(3));
  catalog_begin_image(c.get(), 2, 4'000'000'000'000);
  ItemDescription folder;
  folder.kind = item_kind::kFolder;
  // The folder is appended first, and then items minus one files, so the catalog holds items
  // entries in all.
  uint32_t root = catalog_append_texts(c.get(), folder, "Varied", "folder", "", 0);
  ItemDescription file;
  file.kind = item_kind::kFile;
  for (uint32_t i = 1; i < items; ++i) {
    std::string name;
    // One to three words joined by spaces. Half the names then get a number below 10,000 and an
    // extension, possibly empty, giving names like "kelu mipa 42.jpg".
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) name += (name.empty() ? "" : " ") + words[random() % words.size()];
    if (random() % 2) name += " " + std::to_string(random() % 10'000);
    name += extensions[random() % 6];
    catalog_append_texts(c.get(), file, name, "", "", 0);
  }
  catalog_finish_folder(c.get(), 0, root, 0);
  catalog_build_index(c.get());
  return c;
}

// The processor time of the best of `runs` runs: the build speed per core,
// whatever else the machine runs meanwhile.
double best_cpu_ms(int runs, const std::function<void()>& work) {
  double best = 1e18;
  for (int r = 0; r < runs; ++r) {
    std::clock_t start = std::clock();
    work();
    // std::clock measures the process's processor time rather than elapsed time, so load from
    // other processes does not inflate the figure.
    best = std::min(best, 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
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
  // Only the image length is used, for the size line.
  catalog_image(catalog, &image_length);

  std::vector<uint8_t> index_bytes;
  // The index is built twice, once for wall time and once for processor time. index_bytes keeps
  // the bytes from the last build.
  double build = best_ms(3, [&] { index_bytes = build_name_index(catalog); });
  double build_cpu = best_cpu_ms(3, [&] { index_bytes = build_name_index(catalog); });
  NameIndexView index;
  double open = best_ms(3, [&] { index = open_name_index(index_bytes.data(), index_bytes.size()); });
  bool fits = false;
  // If the index does not match this catalog, the line below flags DOES NOT FIT.
  double pair = best_ms(3, [&] { fits = name_index_fits(index, catalog); });
  std::printf("catalog: %u items, %.1f MB image\n", count, image_length / 1e6);
  std::printf("index: %zu bytes, %.2f bytes per item, %u trigrams\n", index_bytes.size(),
              static_cast<double>(index_bytes.size()) / count, index.key_count);
  // Items divided by milliseconds, divided by 1000, gives millions per second. For example,
  // 1,000,000 items in 250 ms is 4.00 M items/s.
  std::printf("build: %.1f ms, %.2f M items/s; processor time %.1f ms, %.2f M items/s per core\n", build,
              count / build / 1000.0, build_cpu, count / build_cpu / 1000.0);
  std::printf("open (checksum, key table): %.1f ms; fit check (whole image): %.1f ms%s\n", open, pair,
              fits ? "" : " - DOES NOT FIT");

  const char* queries[] = {"quokka", "Zebra", "1234", "Z\xFCrich 1999", "wedding 777", "na\xEFve_", "sunset"};
  std::printf("%-16s %8s %12s %12s %6s\n", "query", "found", "scan ms", "index ms", "path");
  for (const char* query : queries) {
    SearchCriteria criteria;
    criteria.name_text.assign(query);
    // This limit is above any item count here, so neither path stops early and the two result
    // vectors can be compared whole.
    criteria.maximum_results = 100'000'000;
    std::vector<uint32_t> scanned, indexed;
    // The path starts as kScan and is reported back through the pointer, so the table shows which
    // path the indexed search took.
    SearchPath path = SearchPath::kScan;
    double scan = best_ms(5, [&] { scanned = catalog_search(catalog, 0, &criteria); });
    double with_index = best_ms(5, [&] { indexed = indexed_catalog_search(catalog, &index, 0, &criteria, &path); });
    // The comparison is element by element, so results that differ only in order also show as
    // differing.
    std::printf("%-16s %8zu %12.2f %12.2f %6s%s\n", query, scanned.size(), scan, with_index,
                path == SearchPath::kIndex ? "index" : "scan", scanned == indexed ? "" : "  RESULTS DIFFER");
  }

  CatalogPtr varied = varied_catalog(items);
  std::vector<uint8_t> varied_bytes;
  double varied_build = best_cpu_ms(3, [&] { varied_bytes = build_name_index(varied.get()); });
  NameIndexView varied_index = open_name_index(varied_bytes.data(), varied_bytes.size());
  // Bytes per item here divide by items, not by the catalog's header count.
  std::printf("varied names: %.2f bytes per item, %u trigrams, build %.2f M items/s per core\n",
              static_cast<double>(varied_bytes.size()) / items, varied_index.key_count, items / varied_build / 1000.0);
  for (const char* query : {"bazo", "kelu mipa", "4321"}) {
    SearchCriteria criteria;
    criteria.name_text.assign(query);
    criteria.maximum_results = 100'000'000;
    std::vector<uint32_t> scanned, indexed;
    SearchPath path = SearchPath::kScan;
    double scan = best_ms(5, [&] { scanned = catalog_search(varied.get(), 0, &criteria); });
    double with_index =
        best_ms(5, [&] { indexed = indexed_catalog_search(varied.get(), &varied_index, 0, &criteria, &path); });
    std::printf("%-16s %8zu %12.2f %12.2f %6s%s\n", query, scanned.size(), scan, with_index,
                path == SearchPath::kIndex ? "index" : "scan", scanned == indexed ? "" : "  RESULTS DIFFER");
  }
  return 0;
}
