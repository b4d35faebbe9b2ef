// The catalog search, checked against the cases a user meets and against a
// brute-force oracle over every item.
#include "engine/catalog_search.h"

#include <gtest/gtest.h>

#include <random>

#include "services/big_endian.h"
#include "services/error.h"
#include "services/file_types.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"

namespace vh {
namespace {

using test::build_catalog;

constexpr const char* kTree = R"(
Disk/
  Readme - Copy of me.txt | size=1024 mod=100 created=1000
  README.TXT | size=2048 mod=200 created=2000
  read.me | size=4096 mod=300 created=3000
  Photos/ | mod=400
    beach.JPG | size=1500 mod=500
    caf\xE9.png | size=10 mod=600
    CAF\xC9 menu.png | size=20 mod=700
    cafe.txt | size=30 mod=800
  notes.xyz | size=5
)";

std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}
// 0 Disk, 1 Readme - Copy of me.txt, 2 README.TXT, 3 read.me, 4 Photos,
// 5 beach.JPG, 6 café.png, 7 CAFÉ menu.png, 8 cafe.txt, 9 notes.xyz

class SearchTest : public ::testing::Test {
 protected:
  CatalogPtr catalog = build_catalog(unescape(kTree));
  SearchCriteria criteria;

  std::vector<uint32_t> run(uint32_t start = 0) { return catalog_search(catalog.get(), start, &criteria); }
  void name(std::string_view text, uint32_t options = 0) {
    criteria.name_text.assign(unescape(text));
    criteria.options = options;
  }
};

using Items = std::vector<uint32_t>;

TEST_F(SearchTest, WordsInAnyOrderAndThePhrase) {
  name("read me");
  EXPECT_EQ(run(), (Items{1, 2, 3}));
  name("me read");
  EXPECT_EQ(run(), (Items{1, 2, 3}));
  name("read me", kSearchExactPhrase);
  EXPECT_EQ(run(), Items{});
  name("Copy of", kSearchExactPhrase);
  EXPECT_EQ(run(), Items{1});
  name("  read   me  ");  // extra spaces separate like one
  EXPECT_EQ(run(), (Items{1, 2, 3}));
}

TEST_F(SearchTest, SpacesOnlyMatchEveryItem) {
  name("   ");
  EXPECT_EQ(run(), (Items{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  name("");
  EXPECT_EQ(run().size(), 9u);
}

TEST_F(SearchTest, AccentsCountButCaseDoesNot) {
  name("\\xE9");
  EXPECT_EQ(run(), (Items{6, 7}));  // é and É, never a plain e
  name("CAFE");
  EXPECT_EQ(run(), Items{8});
}

TEST_F(SearchTest, SizeRangeEitherWayRoundInclusive) {
  criteria.size_from = 1024;
  criteria.size_to = 2048;
  Items forward = run();
  EXPECT_EQ(forward, (Items{1, 2, 4, 5}));  // Photos holds 1,560 bytes
  criteria.size_from = 2048;
  criteria.size_to = 1024;
  EXPECT_EQ(run(), forward);
}

TEST_F(SearchTest, RangesWithBothBoundsZeroAreOff) {
  criteria.modified_from = 150;
  criteria.modified_to = 450;
  EXPECT_EQ(run(), (Items{2, 3, 4}));
  criteria.created_from = 0;
  criteria.created_to = 0;
  EXPECT_EQ(run(), (Items{2, 3, 4}));
  criteria.created_from = 2500;  // now on: only read.me was created in range
  criteria.created_to = 9999;
  EXPECT_EQ(run(), Items{3});
}

TEST_F(SearchTest, TypeTextThroughTheTypeCode) {
  criteria.type_text.assign("JPEG");
  EXPECT_EQ(run(), Items{5});
  criteria.type_text.assign("image/");
  EXPECT_EQ(run(), (Items{5, 6, 7}));
  criteria.type_text.assign("WINTYPE");  // stored type texts: wintype/me, wintype/xyz
  EXPECT_EQ(run(), (Items{3, 9}));
  criteria.type_text.assign("folder");
  name("photos");
  EXPECT_EQ(run(), Items{4});
}

TEST_F(SearchTest, MaximumResults) {
  name("e");
  criteria.maximum_results = 3;
  EXPECT_EQ(run(), (Items{1, 2, 3}));
  criteria.maximum_results = 0;  // 1000
  EXPECT_EQ(run(), (Items{1, 2, 3, 5, 7, 8, 9}));
}

TEST_F(SearchTest, StartsBelowTheStartItem) {
  name("a");
  EXPECT_EQ(run(4), (Items{5, 6, 7, 8}));  // Photos itself is not a result
  EXPECT_EQ(run(5), Items{});              // a file has nothing below it
}

TEST_F(SearchTest, Errors) {
  EXPECT_EQ(test::error_code_of([&] { run(10); }), err::kNoSuchItem);
  EXPECT_EQ(test::error_code_of([&] { catalog_search(catalog.get(), 0, nullptr); }), err::kInvalidValue);
  EXPECT_EQ(test::error_code_of([&] { catalog_search(nullptr, 0, &criteria); }), err::kInvalidValue);

  // The start item's record outside the image.
  std::vector<uint8_t> bytes = test::image_vector(catalog.get());
  uint32_t index = read_be32(&bytes[12]);
  write_be32(&bytes[index + 4 * 10 + 4 * 4], static_cast<uint32_t>(bytes.size()));
  CatalogPtr damaged = test::adopt_copy(bytes);
  EXPECT_EQ(test::error_code_of([&] { catalog_search(damaged.get(), 4, &criteria); }), err::kCorrupt);
  // Damaged records inside the range are skipped silently.
  std::vector<uint32_t> found = catalog_search(damaged.get(), 0, &criteria);
  EXPECT_EQ(found, (Items{1, 2, 3, 5, 6, 7, 8, 9}));
}

TEST(Search, OnlyTheRoot) {
  CatalogPtr c = build_catalog("Lonely/\n");
  SearchCriteria criteria;
  EXPECT_TRUE(catalog_search(c.get(), 0, &criteria).empty());
}

TEST(WordList, SplitsAtSpacesOnly) {
  EXPECT_EQ(word_list("  one two\tthree  "), (std::vector<std::string_view>{"one", "two\tthree"}));
  EXPECT_TRUE(word_list("    ").empty());
  EXPECT_TRUE(word_list("").empty());
}

TEST(Containment, EdgeCases) {
  EXPECT_FALSE(contains_ignoring_case("abc", ""));
  EXPECT_FALSE(contains_ignoring_case("ab", "abc"));
  EXPECT_TRUE(contains_ignoring_case("My Untitled Disk", "untitled"));
  EXPECT_TRUE(contains_ignoring_case("abc", "ABC"));
}

// The oracle: decode every item and apply the criteria literally.
std::vector<uint32_t> brute_force(const Catalog* c, const SearchCriteria& k) {
  std::vector<uint32_t> out;
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  std::vector<std::string_view> words;
  if (k.options & kSearchExactPhrase) {
    if (!k.name_text.empty()) words.push_back(k.name_text.view());
  } else {
    words = word_list(k.name_text.view());
  }
  auto in = [](uint64_t v, uint64_t a, uint64_t b) {
    if (a == 0 && b == 0) return true;
    return v >= std::min(a, b) && v <= std::max(a, b);
  };
  uint32_t maximum = k.maximum_results ? k.maximum_results : 1000;
  for (uint32_t i = 1; catalog_item(c, i, &d); ++i) {
    if (!in(d.size, k.size_from, k.size_to)) continue;
    if (!in(static_cast<uint64_t>(d.modified), static_cast<uint64_t>(k.modified_from), static_cast<uint64_t>(k.modified_to))) continue;
    if (!in(static_cast<uint64_t>(d.created), static_cast<uint64_t>(k.created_from), static_cast<uint64_t>(k.created_to))) continue;
    if (!k.type_text.empty() && !contains_ignoring_case(type.view(), k.type_text.view())) continue;
    bool all = true;
    for (std::string_view w : words) all = all && contains_ignoring_case(name.view(), w);
    if (!all) continue;
    out.push_back(i);
    if (out.size() >= maximum) break;
  }
  return out;
}

TEST(Search, AgreesWithBruteForceOnRandomCatalogs) {
  std::mt19937 random(11);
  const char* syllables[] = {"ka", "Ro", "mi", "\xC9l", "s\xE9", "to", "-", ".", " ", "(1)", "O", "\xDF"};
  const char* extensions[] = {".txt", ".JPG", ".mp3", ".xyz", "", ".doc"};
  auto random_name = [&] {
    std::string n;
    int parts = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < parts; ++i) n += syllables[random() % 12];
    return n + extensions[random() % 6];
  };
  for (int round = 0; round < 20; ++round) {
    std::string tree = "Root/\n";
    int depth = 1;
    for (int i = 0; i < 400; ++i) {
      std::string indent(static_cast<size_t>(depth) * 2, ' ');
      if (random() % 8 == 0) {
        tree += indent + random_name() + "/\n";
        ++depth;
      } else {
        tree += indent + random_name() + " | size=" + std::to_string(random() % 5000) + " mod=" +
                std::to_string(random() % 1000) + " created=" + std::to_string(random() % 1000) + "\n";
      }
      if (depth > 1 && random() % 10 == 0) --depth;
    }
    CatalogPtr c = build_catalog(tree);
    for (int query = 0; query < 50; ++query) {
      SearchCriteria k;
      std::string text;
      for (int w = static_cast<int>(random() % 3); w > 0; --w) text += std::string(syllables[random() % 12]) + " ";
      k.name_text.assign(text);
      if (random() % 3 == 0) k.options = kSearchExactPhrase;
      if (random() % 3 == 0) k.size_from = random() % 5000, k.size_to = random() % 5000;
      if (random() % 4 == 0) k.modified_from = random() % 1000, k.modified_to = random() % 1000;
      if (random() % 4 == 0) k.created_from = random() % 1000, k.created_to = random() % 1000;
      if (random() % 4 == 0) k.type_text.assign(random() % 2 ? "image" : "TEXT/");
      if (random() % 5 == 0) k.maximum_results = 1 + random() % 10;
      ASSERT_EQ(catalog_search(c.get(), 0, &k), brute_force(c.get(), k))
          << "round " << round << " query '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace vh
