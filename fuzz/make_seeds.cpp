// Writes a few small valid catalogs as the fuzzer's starting corpus:
//   make_seeds DIRECTORY
#include <cstdio>
#include <string>

#include "support/catalog_builder.h"

using namespace vh;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
    return 2;
  }
  const char* trees[] = {
      "Empty/\n",
      "Disk/\n  a.txt | size=5\n  Sub/\n    b.jpg | size=7\n  link | kind=alias\n",
      "Root/\n  A/\n    B/\n      C/\n        deep.xyz | comment=note\n  z | size=1\n",
      "Photos/\n  beach sunset.JPG\n  caf\xE9.png\n  Readme - Copy of me.txt\n  odd.qq | type=weird/type\n",
  };
  int n = 0;
  for (const char* tree : trees) {
    CatalogPtr c = test::build_catalog(tree);
    std::vector<uint8_t> bytes = test::image_vector(c.get());
    std::string path = std::string(argv[1]) + "/seed" + std::to_string(++n);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
