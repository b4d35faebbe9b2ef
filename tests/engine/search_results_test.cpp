// The search results: the pool's blocks, the entries made from catalog
// records, sorting by every column, and searching several catalogs with a
// maximum and a damaged catalog among them.
#include "engine/search_results.h"

#include <gtest/gtest.h>

#include <random>

#include "services/big_endian.h"
#include "services/text_tables.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"

namespace vh {
namespace {

TEST(ResultPool, BlocksGrowAsTheRequestsNeedAndAreFreedTogether) {
  ResultPool pool;
  char* a = pool.allocate(5);
  char* b = pool.allocate(3);
  EXPECT_EQ(b - a, 8);  // rounded up to 8
  EXPECT_EQ(pool.blocks(), 1u);
  EXPECT_EQ(pool.reserved(), 4096u);
  pool.allocate(4096);  // past the first block: a block of 16384
  EXPECT_EQ(pool.blocks(), 2u);
  EXPECT_EQ(pool.reserved(), 4096u + 16384u);
  pool.allocate(20000);  // larger than a block: its own, rounded to 4096
  EXPECT_EQ(pool.reserved(), 4096u + 16384u + 20480u);
  std::string_view copied = pool.copy("beach.jpg");
  EXPECT_EQ(copied, "beach.jpg");
  pool.clear();
  EXPECT_EQ(pool.blocks(), 0u);
  EXPECT_EQ(pool.reserved(), 0u);
}

TEST(ResultPool, NameKeysOrderNamesAsTheFoldedOrderDoes) {
  std::mt19937 random(7);
  const std::string letters = "aAbB .-_09\xE9\xC9";
  auto name = [&] {
    std::string s(1 + random() % 20, ' ');
    for (char& c : s) c = letters[random() % letters.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a = name(), b = name();
    std::pair ka{folded_name_key(a), folded_name_key(a, 8)}, kb{folded_name_key(b), folded_name_key(b, 8)};
    if (ka == kb) continue;
    EXPECT_EQ(ka < kb, folded_compare(a, b) < 0) << a << " | " << b;
  }
}

struct ResultsTest : ::testing::Test {
  CatalogRows rows;
  SearchResults results;
  std::vector<CatalogRow*> scope;

  void SetUp() override {
    add("Zeta",
        "Zeta/\n"
        "  apple.txt | size=10 mod=300\n"
        "  Banana.jpg | size=30 mod=100\n"
        "  data/ | mod=200\n");
    add("alpha",
        "alpha/\n"
        "  banana.txt | size=30 mod=500\n"
        "  Apple.jpg | size=5\n");
  }
  void add(std::string_view name, std::string_view tree) {
    scope.push_back(&rows.add_row(name, 0, test::build_catalog(tree)));
  }
  SearchCriteria any_name() {
    SearchCriteria c;
    c.name_text.assign("a");
    return c;
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const ResultEntry& e : results.entries())
      out.push_back(results.catalog_of(e).name + ":" + std::string(e.name_view()));
    return out;
  }
};

TEST_F(ResultsTest, EntriesCopyWhatTheListShows) {
  FindOutcome outcome = find_in_catalogs(scope, any_name(), results);
  EXPECT_EQ(outcome.found, 5u);
  EXPECT_FALSE(outcome.capped);
  EXPECT_FALSE(outcome.error);
  // In search order before sorting: catalog by catalog, item by item (the
  // catalogued roots are never results).
  EXPECT_EQ(listed(), (std::vector<std::string>{"Zeta:apple.txt", "Zeta:Banana.jpg", "Zeta:data", "alpha:banana.txt",
                                                "alpha:Apple.jpg"}));
  const ResultEntry& banana = results[1];
  EXPECT_EQ(banana.size, 30u);
  EXPECT_EQ(banana.modified, 100);
  EXPECT_EQ(banana.item, 2u);
  EXPECT_EQ(banana.catalog, scope[0]->number);
  EXPECT_EQ(results.type_of(banana), "image/jpeg");
  EXPECT_FALSE(banana.folder);
  EXPECT_TRUE(results[2].folder);
  EXPECT_EQ(results[2].icon, 40);
  EXPECT_EQ(results.type_of(results[2]), "folder");
}

TEST_F(ResultsTest, EveryColumnSortsWithTiesByName) {
  find_in_catalogs(scope, any_name(), results);
  struct Case {
    int column;
    std::vector<std::string> order;
  } cases[] = {
      {results_column::kName,
       {"alpha:Apple.jpg", "Zeta:apple.txt", "Zeta:Banana.jpg", "alpha:banana.txt", "Zeta:data"}},
      // Larger first; equal sizes by name.
      {results_column::kSize,
       {"Zeta:Banana.jpg", "alpha:banana.txt", "Zeta:apple.txt", "alpha:Apple.jpg", "Zeta:data"}},
      // Each catalog's results together, by name within.
      {results_column::kCatalog,
       {"alpha:Apple.jpg", "alpha:banana.txt", "Zeta:apple.txt", "Zeta:Banana.jpg", "Zeta:data"}},
      {results_column::kType,
       {"Zeta:data", "alpha:Apple.jpg", "Zeta:Banana.jpg", "Zeta:apple.txt", "alpha:banana.txt"}},
      // Later first; undated last.
      {results_column::kDate,
       {"alpha:banana.txt", "Zeta:apple.txt", "Zeta:data", "Zeta:Banana.jpg", "alpha:Apple.jpg"}},
  };
  for (const Case& c : cases) {
    results.sort_by(c.column);
    EXPECT_EQ(results.sort_column(), c.column);
    EXPECT_EQ(listed(), c.order) << "column " << c.column;
  }
  // The same results in another order sort the same way.
  results.clear();
  std::vector<CatalogRow*> reversed(scope.rbegin(), scope.rend());
  find_in_catalogs(reversed, any_name(), results);
  results.sort_by(results_column::kCatalog);
  EXPECT_EQ(listed(), cases[2].order);
}

TEST_F(ResultsTest, TheMaximumStopsTheSearchAcrossCatalogs) {
  FindOutcome outcome = find_in_catalogs(scope, any_name(), results, 4);
  EXPECT_EQ(outcome.found, 4u);
  EXPECT_TRUE(outcome.capped);
  // The first four in catalog order, then item order.
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"Zeta:apple.txt", "Zeta:Banana.jpg", "Zeta:data", "alpha:banana.txt"}));
}

TEST_F(ResultsTest, ADamagedCatalogIsToldAboutAndTheOthersAreSearched) {
  // The root's record placed outside the image: the search of that
  // catalog fails.
  std::vector<uint8_t> bytes = test::image_vector(scope[0]->catalog.get());
  uint32_t count = read_be32(&bytes[8]);
  uint32_t index = read_be32(&bytes[12]);
  write_be32(&bytes[index + 4 * count], static_cast<uint32_t>(bytes.size()));
  CatalogRows damaged_rows;
  std::vector<CatalogRow*> damaged{&damaged_rows.add_row("Broken", 0, test::adopt_copy(bytes)), scope[1]};
  FindOutcome outcome = find_in_catalogs(damaged, any_name(), results);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, err::kCorrupt);
  EXPECT_EQ(outcome.error->subject, "Broken");
  EXPECT_EQ(listed(), (std::vector<std::string>{"alpha:banana.txt", "alpha:Apple.jpg"}));
}

TEST_F(ResultsTest, ClearingFreesThePoolAndTheEntries) {
  find_in_catalogs(scope, any_name(), results);
  EXPECT_GT(results.pool().reserved(), 0u);
  results.clear();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(results.pool().reserved(), 0u);
  // And filling again works from scratch.
  find_in_catalogs(scope, any_name(), results);
  EXPECT_EQ(results.size(), 5u);
}

}  // namespace
}  // namespace vh
