// Fills a data folder with synthetic catalogs, for measuring how the
// program starts with many catalogs: COUNT catalog files of about ITEMS
// items each, named "Disk 001", "Disk 002", ... in FOLDER/Catalogs.
//   vh_make_catalogs FOLDER COUNT ITEMS
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_catalog.h"
#include "engine/catalog_file.h"
#include "services/file_system.h"

using namespace vh;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vh_make_catalogs FOLDER COUNT ITEMS\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/Catalogs";
  int count = std::atoi(argv[2]);
  auto items = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  ::mkdir(argv[1], 0755);
  ::mkdir(folder.c_str(), 0755);
  try {
    RefPtr catalogs(open_by_full_path(folder, 0));
    uint64_t total = 0;
    for (int i = 1; i <= count; ++i) {
      bench::SyntheticCatalog s = bench::make_synthetic_catalog(items, 1000, static_cast<uint32_t>(i));
      uint32_t length = 0;
      const uint8_t* image = catalog_image(s.catalog.get(), &length);
      char name[32];
      std::snprintf(name, sizeof name, "Disk %03d", i);
      write_catalog_file(catalogs.get(), name, 0, image, length, NameClash::kReplace);
      total += catalog_summary(s.catalog.get()).item_count;
    }
    std::printf("%d catalogs, %llu items in %s\n", count, static_cast<unsigned long long>(total), folder.c_str());
  } catch (const SError& e) {
    std::fprintf(stderr, "vh_make_catalogs: %s\n", ErrorTextAbout(e).c_str());
    return 1;
  }
  return 0;
}
