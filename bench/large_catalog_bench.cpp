// A catalog of a large disk written and read back: 10 million items by
// default (a big network store), or the count given. Prints the file size,
// the time to write it and to load it through the loading pass, and the
// memory the loaded catalog costs: the file is mapped, so its pages are
// shared file pages, not private memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/synthetic_catalog.h"
#include "engine/catalog_check.h"
#include "engine/catalog_file.h"
#include "engine/catalog_search.h"
#include "framework/loop/event_loop.h"
#include "services/file_system.h"

using namespace vh;

namespace {

// A field of /proc/self/status in KiB.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size() + 1);
  return -1;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t items = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 10'000'000;
  std::string folder = argc > 2 ? argv[2] : "/tmp/vh-large-catalog";
  std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/Catalogs'").c_str());

  auto start = std::chrono::steady_clock::now();
  bench::SyntheticCatalog built = bench::make_synthetic_catalog(items, 10'000, 20261212);
  uint32_t length = 0;
  const uint8_t* image = catalog_image(built.catalog.get(), &length);
  std::printf("built %u items in %.2f s: %.1f MB image, %.1f bytes per item\n",
              catalog_header_count(built.catalog.get()), seconds_since(start), length / 1e6,
              double(length) / catalog_header_count(built.catalog.get()));

  RefPtr catalogs(open_by_full_path(folder + "/Catalogs", 0));
  start = std::chrono::steady_clock::now();
  write_catalog_file(catalogs.get(), "Large", 0, image, length);
  std::printf("written in %.2f s (flushed to the disk)\n", seconds_since(start));
  built.catalog.reset();

  long anon_before = status_kib("RssAnon:");
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  CatalogPtr loaded;
  CatalogLoader::Handlers handlers;
  handlers.add_row = [&](const StoredName&, CatalogPtr c) { loaded = std::move(c); };
  handlers.load_failed = [](const StoredName&, const SError& e) {
    std::printf("load failed: %s\n", ErrorTextAbout(e).c_str());
  };
  start = std::chrono::steady_clock::now();
  CatalogLoader loader(folder, handlers);
  loop.run_until([&] { return loader.finished(); });
  double load_seconds = seconds_since(start);
  if (!loaded) return 1;
  std::printf("loaded in %.3f s: %u items; private memory grew by %ld KiB\n", load_seconds,
              catalog_header_count(loaded.get()), status_kib("RssAnon:") - anon_before);

  start = std::chrono::steady_clock::now();
  SearchCriteria criteria;
  criteria.name_text.assign(built.sample_names.empty() ? "report" : built.sample_names[0]);
  criteria.maximum_results = 500000;
  size_t found = catalog_search(loaded.get(), 0, &criteria).size();
  std::printf("first search over the mapped file (cold pages): %zu found in %.3f s\n", found, seconds_since(start));
  start = std::chrono::steady_clock::now();
  std::optional<std::string> problem = check_catalog(loaded.get());
  std::printf("every item checked in %.2f s: %s; file pages resident %ld KiB, private %ld KiB\n",
              seconds_since(start), problem ? problem->c_str() : "sound", status_kib("RssFile:"),
              status_kib("RssAnon:"));
  std::system(("rm -rf '" + folder + "'").c_str());
  return problem ? 1 : 0;
}
