// Benchmarks of the catalog engine over a synthetic catalog of 1,000,000
// items: search throughput for the common kinds of query, item lookup,
// listing a large folder and sorting names in folded text order.
//
// Target: a two-word search over 1,000,000 items in under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "bench/synthetic_catalog.h"
#include "engine/catalog_search.h"
#include "services/text_tables.h"

namespace vh::bench {
namespace {

constexpr uint32_t kItems = 1'000'000;

// Built on first call and kept in a function-local static, so the catalog is made and its size
// line printed once for the whole run. Each benchmark calls this before its timed loop, so the
// build time is never measured.
const SyntheticCatalog& synthetic() {
  static SyntheticCatalog s = [] {
    // A fixed seed gives the same catalog on every run, so figures from different runs can be
    // compared.
    SyntheticCatalog built = make_synthetic_catalog(kItems, 10'000, 20261212);
    uint32_t used = 0;
    // Only the image length in used is wanted here; the returned pointer is ignored.
    catalog_image(built.catalog.get(), &used);
    std::fprintf(stderr, "synthetic catalog: %u items, %.1f MB image, %.1f bytes per item\n",
                 catalog_header_count(built.catalog.get()), used / 1e6,
                 static_cast<double>(used) / catalog_header_count(built.catalog.get()));
    return built;
  }();
  return s;
}

// Each iteration runs a full search of the catalog, and found keeps the count from the last one.
// Items processed counts the whole catalog per iteration, not the matches. For example, 8 ms per
// search over 1,000,000 items reports 125 M items/s, and 25,000 matches report match_pct 2.5.
void run_search(benchmark::State& state, const SearchCriteria& criteria) {
  const Catalog* c = synthetic().catalog.get();
  size_t found = 0;
  for (auto _ : state) {
    std::vector<uint32_t> results = catalog_search(c, 0, &criteria);
    found = results.size();
    // Without this, the compiler could drop the result vector and the search with it.
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kItems);
  state.counters["matches"] = static_cast<double>(found);
  state.counters["match_pct"] = 100.0 * static_cast<double>(found) / kItems;
}

// An empty name lets the type and size benchmarks filter on their own field alone.
SearchCriteria criteria_for(const char* name, uint32_t options = 0) {
  SearchCriteria k;
  k.name_text.assign(name);
  k.options = options;
  k.maximum_results = 500'000;  // as many as one Find allows
  return k;
}

void BM_SearchOneWord(benchmark::State& state) { run_search(state, criteria_for("sunset")); }
void BM_SearchTwoWords(benchmark::State& state) { run_search(state, criteria_for("beach wedding")); }
void BM_SearchPhrase(benchmark::State& state) {
  run_search(state, criteria_for("beach sunset", kSearchExactPhrase));
}
void BM_SearchType(benchmark::State& state) {
  SearchCriteria k = criteria_for("");
  k.type_text.assign("jpeg");
  run_search(state, k);
}
void BM_SearchSizeRange(benchmark::State& state) {
  SearchCriteria k = criteria_for("");
  // From 1,048,576 to 1,126,400 bytes, a window of 77,824 bytes just above 1 MiB.
  k.size_from = 1 << 20;
  k.size_to = 1100 * 1024;
  run_search(state, k);
}

void BM_ItemLookup(benchmark::State& state) {
  const Catalog* c = synthetic().catalog.get();
  std::mt19937 random(1);
  // The item numbers are drawn before timing, so the random generator's cost stays out of the
  // loop. Because 4096 is a power of two, i & 4095 cycles through them.
  std::vector<uint32_t> numbers(4096);
  for (uint32_t& n : numbers) n = random() % kItems;
  Str255 name;
  Str63 type;
  ItemDescription d;
  // The description points at name and type, which are locals that outlive the loop.
  d.name = &name;
  d.type_text = &type;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(catalog_item(c, numbers[i++ & 4095], &d));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ListBigFolder(benchmark::State& state) {
  const SyntheticCatalog& s = synthetic();
  Str255 name;
  ItemDescription d;
  d.name = &name;
  uint32_t listed = 0;
  for (auto _ : state) {
    // Reset on each iteration so the entries counter reports one listing, not a sum over all
    // iterations.
    listed = 0;
    // Starting the cursor at zero walks the folder from its first child.
    uint32_t cursor = 0;
    while (catalog_next_child(s.catalog.get(), s.big_folder, cursor, &d)) ++listed;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * listed);
  state.counters["entries"] = listed;
}

void BM_ListRootFolder(benchmark::State& state) {
  const SyntheticCatalog& s = synthetic();
  uint32_t listed = 0;
  for (auto _ : state) {
    listed = 0;
    uint32_t cursor = 0;
    while (catalog_next_child(s.catalog.get(), 0, cursor, nullptr)) ++listed;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * listed);
  state.counters["entries"] = listed;
}

void BM_SortFoldedNames(benchmark::State& state) {
  const std::vector<std::string> names = make_names(100'000, 5);
  // The views point into names, which stays alive until the function returns.
  std::vector<std::string_view> views(names.begin(), names.end());
  for (auto _ : state) {
    // The copy is taken with the timer paused, and it is needed so each sort starts from the same
    // unsorted order instead of already sorted input.
    state.PauseTiming();
    std::vector<std::string_view> work = views;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), folded_less);
    benchmark::DoNotOptimize(work.data());
  }
  // The 100,000 here must match the count given to make_names.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100'000);
}

void BM_BuildCatalog(benchmark::State& state) {
  for (auto _ : state) {
    // A full build of 1,000,000 items happens in every iteration, which is why the count is fixed
    // at three below.
    SyntheticCatalog s = make_synthetic_catalog(kItems, 10'000, 3);
    benchmark::DoNotOptimize(s.catalog.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kItems);
}

BENCHMARK(BM_SearchOneWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPhrase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSizeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemLookup);
BENCHMARK(BM_ListBigFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListRootFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortFoldedNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCatalog)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vh::bench

// The benchmark library supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
