// Writes a few small valid catalogs as the catalog fuzzer's starting
// corpus, or their name indexes as the name index fuzzer's:
//   make_seeds DIRECTORY
//   make_seeds --name-index DIRECTORY
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/name_index_build.h"
#include "support/catalog_builder.h"

using namespace vh;

int main(int argc, char** argv) {
  // The flag form needs exactly three arguments with "--name-index" first; any other count, or a
  // different first argument with three, prints the usage and exits with status 2.
  const bool name_index = argc == 3 && std::strcmp(argv[1], "--name-index") == 0;
  if (argc != 2 && !name_index) {
    std::fprintf(stderr, "usage: make_seeds [--name-index] DIRECTORY\n");
    return 2;
  }
  // In both accepted forms the directory is the last argument.
  const char* folder = argv[argc - 1];
  const char* trees[] = {
      "Empty/\n",
      "Disk/\n  a.txt | size=5\n  Sub/\n    b.jpg | size=7\n  link | kind=alias\n",
      "Root/\n  A/\n    B/\n      C/\n        deep.xyz | comment=note\n  z | size=1\n",
      "Photos/\n  beach sunset.JPG\n  caf\xE9.png\n  Readme - Copy of me.txt\n  odd.qq | type=weird/type\n",
      "Scripts/\n  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003 | enc=1\n  \xE6\x97\xA5\xE6\x9C\xAC.txt | enc=1\n"
      "  ab\xFF" "cd | enc=1\n  README.TXT\n",
  };
  int n = 0;
  for (const char* tree : trees) {
    CatalogPtr c = test::build_catalog(tree);
    std::vector<uint8_t> bytes = name_index ? build_name_index(c.get()) : test::image_vector(c.get());
    // Seeds are named seed1, seed2 and onward in the order of the trees, and "wb" overwrites files
    // already there.
    std::string path = std::string(folder) + "/seed" + std::to_string(++n);
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open, short write or failed close names the path with the system's error text and
    // stops with status 1; seeds already written are kept.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
