// Incremental item paths against the paths the catalog gives item by item.
#include "engine/item_paths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "engine/catalog_layout.h"
#include "services/big_endian.h"
#include "support/catalog_builder.h"

namespace vh {
namespace {

// The oracle: the item path block, its names joined below the root.
std::optional<std::string> expected_path(const Catalog* c, uint32_t item) {
  // The block holds a big-endian 16-bit name count, then for each name a 16-bit encoding, one
  // length byte and the name bytes; the first name, the root's, is skipped and the rest are joined
  // with slashes.
  std::vector<uint8_t> block = catalog_item_path(c, item);
  if (block.empty()) return std::nullopt;
  std::string out;
  uint16_t count = read_be16(block.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t encoding = read_be16(block.data() + at);
    uint8_t length = block[at + 2];
    if (i > 0) {
      if (i > 1) out += '/';
      append_utf8_name(out, std::string_view(reinterpret_cast<const char*>(block.data()) + at + 3, length), encoding);
    }
    at += 3 + length;
  }
  return out;
}

TEST(ItemPaths, AgreeWithTheCatalogInAnyOrder) {
  std::mt19937 random(3);
  std::string tree = "Root/\n";
  int depth = 1;
  for (int i = 0; i < 600; ++i) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    // Every fifth name is UTF-8 and marked enc=1; the others use the default encoding.
    std::string name = (i % 5 == 0 ? "\xC3\xA9t\xC3\xA9 " : "n\xE9") + std::to_string(i);
    std::string enc = i % 5 == 0 ? " | enc=1" : "";
    // About one item in four opens a folder, up to depth 20, and about one in six closes one,
    // which gives an uneven tree.
    if (random() % 4 == 0 && depth < 20) {
      tree += indent + name + "/" + enc + "\n";
      ++depth;
    } else {
      tree += indent + name + enc + "\n";
    }
    if (depth > 1 && random() % 6 == 0) --depth;
  }
  CatalogPtr c = test::build_catalog(tree);
  uint32_t count = catalog_header_count(c.get());
  std::vector<uint32_t> order(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  // Ascending, reversed and shuffled orders check that a path does not depend on which items the
  // walker has already seen.
  std::vector<std::vector<uint32_t>> orders = {order, order, order};
  std::reverse(orders[1].begin(), orders[1].end());
  std::shuffle(orders[2].begin(), orders[2].end(), random);
  for (const auto& o : orders) {
    ItemPathWalker walker(c.get());
    for (uint32_t item : o) {
      const std::string* path = walker.path_of(item);
      ASSERT_TRUE(path) << item;
      EXPECT_EQ(*path, *expected_path(c.get(), item)) << item;
    }
  }
  ItemPathWalker walker(c.get());
  // One past the last item gives null.
  EXPECT_EQ(walker.path_of(count), nullptr);
}

TEST(ItemPaths, ChainsDeeperThan33NamesAreDamage) {
  std::string tree = "Root/\n";
  for (int i = 1; i <= 34; ++i) tree += std::string(static_cast<size_t>(i) * 2, ' ') + "d" + std::to_string(i) + "/\n";
  CatalogPtr c = test::build_catalog(tree);
  ItemPathWalker walker(c.get());
  // Item 33 is the folder d33, whose chain holds 34 names, one over the limit, so both the walker
  // and the catalog refuse it.
  ASSERT_TRUE(walker.path_of(32));  // 33 names: the root and 32 folders
  EXPECT_EQ(walker.path_of(33), nullptr);
  EXPECT_FALSE(expected_path(c.get(), 33).has_value());
  // After that refusal, shallower items still resolve.
  ASSERT_TRUE(walker.path_of(5));
  EXPECT_EQ(*walker.path_of(5), "d1/d2/d3/d4/d5");
}

}  // namespace
}  // namespace vh
