// The catalog search, checked against the cases a user meets and against a
// brute-force oracle over every item.
#include "engine/catalog_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "engine/catalog_layout.h"
#include "engine/name_signature.h"
#include "services/big_endian.h"
#include "services/case_fold.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/file_types.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"
#include "support/search_oracle.h"

namespace vh {
namespace {

using test::brute_force;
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

TEST_F(SearchTest, ABoundedSizeRangeOfZeroFindsTheEmptyItems) {
  catalog = build_catalog("Disk/\n  empty.txt | size=0\n  one.txt | size=1\n  empty too.txt | size=0\n");
  EXPECT_EQ(run(), (Items{1, 2, 3}));  // 0 to 0 alone is no range
  criteria.options = kSearchSizeBounded;
  EXPECT_EQ(run(), (Items{1, 3}));
  criteria.size_to = 1;
  EXPECT_EQ(run(), (Items{1, 2, 3}));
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

// The same image as catalogs written before names of raw bytes were signed
// by their folded text: byte 24 is 0 and those names are signed by their
// bytes.
CatalogPtr with_raw_byte_signatures(const Catalog* c) {
  std::vector<uint8_t> image = test::image_vector(c);
  image[catalog_layout::kSignaturesOffset] = catalog_layout::kRawBytesSigned;
  uint32_t count = read_be32(image.data() + catalog_layout::kCountOffset);
  uint32_t index = read_be32(image.data() + catalog_layout::kIndexOffset);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = read_be32(image.data() + index + 4 * count + 4 * i);
    const uint8_t* r = image.data() + offset;
    std::string_view name(reinterpret_cast<const char*>(r) + catalog_layout::kRecordFixedSize,
                          r[catalog_layout::kNameLengthField]);
    write_be32(image.data() + index + 4 * i, name_signature(name));
  }
  return test::adopt_copy(image);
}

// A query and the items it finds, in a catalog as written now and in the
// same catalog as written before names were signed by their folded text;
// the brute-force oracle agrees.
struct ScriptCase {
  const char* query;
  uint16_t encoding;
  uint32_t options;
  std::vector<uint32_t> items;
};

SearchCriteria criteria_of(const ScriptCase& c) {
  SearchCriteria k;
  k.name_text.assign(c.query);
  k.name_encoding = c.encoding;
  k.options = c.options;
  return k;
}

void expect_found(const Catalog* fresh, const Catalog* older, const ScriptCase& c) {
  SearchCriteria k = criteria_of(c);
  EXPECT_EQ(catalog_search(fresh, 0, &k), c.items) << c.query;
  EXPECT_EQ(catalog_search(older, 0, &k), c.items) << "written before: " << c.query;
  EXPECT_EQ(brute_force(fresh, k), c.items) << "oracle: " << c.query;
}

// Names in several scripts, and Latin names with one character Windows-1252
// lacks, found by their text in new catalogs and in those written before.
TEST(Search, NamesInEveryScript) {
  CatalogPtr fresh = build_catalog(
      "Root/\n"
      "  caf\xC3\xA9_\xE6\x97\xA5\xE6\x9C\xAC.txt | enc=1\n"         // 1 café_日本.txt
      "  \xCE\xA9mega.txt | enc=1\n"                                    // 2 Ωmega.txt
      "  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003 | enc=1\n"  // 3 Москва 2003
      "  Stra\xC3\x9F\x65 \xE2\x80\x94 map | enc=1\n"               // 4 Straße — map
      "  \xC5\xBFun \xE2\x84\xAA" "elvin.doc | enc=1\n"                 // 5 ſun Kelvin.doc (long s, Kelvin sign)
      "  caf\xE9 menu.txt\n"                                           // 6 café menu.txt (Windows-1252)
      "  OMEGA.TXT\n"                                                  // 7
      "  \xE1\xBA\x9E" "ER | enc=1\n");                              // 8 ẞER (capital sharp s)
  CatalogPtr older = with_raw_byte_signatures(fresh.get());
  const ScriptCase cases[] = {
      {"caf\xE9", 0, 0, {1, 6}},                        // the Windows-1252 query finds both
      {"CAF\xC3\x89", 1, 0, {1, 6}},                     // "CAFÉ" typed as UTF-8
      {"\xCF\x89mega", 1, 0, {2}},                       // "ωmega" finds "Ωmega", not "OMEGA"
      {"omega", 0, 0, {7}},                              // "Ω" is not "o"
      {"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", 1, 0, {3}},  // "москва"
      {"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003", 1, 0, {3}},
      {"2003 \xD0\x9C\xD0\x9E\xD0\xA1", 1, 0, {3}},    // words in any order, "МОС"
      {"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003", 1, kSearchExactPhrase, {3}},
      {"2003 \xD0\xBC\xD0\xBE\xD1\x81", 1, kSearchExactPhrase, {}},
      {"stra\xDF" "e", 0, 0, {4}},                      // accents and ß kept
      {"strasse", 0, 0, {}},
      {"sun kelvin", 0, 0, {5}},                         // ſ folds to s, the Kelvin sign to k
      {"SUN", 0, 0, {5}},
      {"cafe", 0, 0, {}},                                // accents count
      {"\xE6\x97\xA5\xE6\x9C\xAC", 1, 0, {1}},         // "日本"
      {"\xDF" "er", 0, 0, {8}},                          // "ßer" finds "ẞER"
      {"txt", 0, 0, {1, 2, 6, 7}},
  };
  for (const ScriptCase& c : cases) expect_found(fresh.get(), older.get(), c);
}

TEST(Search, AgreesWithBruteForceOnRandomCatalogs) {
  std::mt19937 random(11);
  // Each syllable in Windows-1252 (null when it has no such form) and UTF-8.
  struct Syllable {
    const char* narrow;
    const char* utf8;
  } syllables[] = {{"ka", "ka"},         {"Ro", "Ro"},   {"mi", "mi"},           {"\xC9l", "\xC3\x89l"},
                   {"s\xE9", "s\xC3\xA9"}, {"to", "to"},   {"-", "-"},             {".", "."},
                   {" ", " "},           {"(1)", "(1)"}, {"O", "O"},             {"\xDF", "\xC3\x9F"},
                   {nullptr, "\xCE\xA9"}, {nullptr, "\xCF\x89"}, {nullptr, "\xC5\xBF"},  {nullptr, "\xE2\x84\xAA"},
                   {nullptr, "\xE6\x97\xA5"}, {nullptr, "\xE1\xBA\x9E"}};
  constexpr size_t kSyllables = sizeof syllables / sizeof syllables[0];
  const char* extensions[] = {".txt", ".JPG", ".mp3", ".xyz", "", ".doc"};
  // A name, as Windows-1252 when every syllable has that form, else UTF-8.
  auto random_text = [&](int parts, bool allow_wide) {
    std::vector<size_t> chosen;
    for (int i = 0; i < parts; ++i) {
      size_t k = random() % kSyllables;
      if (!allow_wide && !syllables[k].narrow) k %= 12;
      chosen.push_back(k);
    }
    bool narrow = true;
    for (size_t k : chosen) narrow = narrow && syllables[k].narrow;
    std::string text;
    for (size_t k : chosen) text += narrow ? syllables[k].narrow : syllables[k].utf8;
    return std::pair<std::string, uint16_t>(text, narrow ? 0 : 1);
  };
  for (int round = 0; round < 20; ++round) {
    std::string tree = "Root/\n";
    int depth = 1;
    for (int i = 0; i < 400; ++i) {
      std::string indent(static_cast<size_t>(depth) * 2, ' ');
      auto [name, encoding] = random_text(1 + static_cast<int>(random() % 4), random() % 3 == 0);
      name += extensions[random() % 6];
      std::string enc = " enc=" + std::to_string(encoding);
      if (random() % 8 == 0) {
        tree += indent + name + "/ |" + enc + "\n";
        ++depth;
      } else {
        tree += indent + name + " | size=" + std::to_string(random() % 5000) + " mod=" +
                std::to_string(random() % 1000) + " created=" + std::to_string(random() % 1000) + enc + "\n";
      }
      if (depth > 1 && random() % 10 == 0) --depth;
    }
    CatalogPtr fresh = build_catalog(tree);
    CatalogPtr older = with_raw_byte_signatures(fresh.get());
    for (int query = 0; query < 50; ++query) {
      SearchCriteria k;
      std::string text;
      uint16_t encoding = 0;
      std::vector<std::pair<std::string, uint16_t>> words;
      for (int w = static_cast<int>(random() % 3); w > 0; --w) words.push_back(random_text(1, random() % 2 == 0));
      for (const auto& [word, e] : words) encoding |= e;
      for (const auto& [word, e] : words)
        text += (encoding == 1 && e == 0 ? cp1252_to_utf8(word) : word) + " ";
      k.name_text.assign(text);
      k.name_encoding = encoding;
      if (random() % 3 == 0) k.options = kSearchExactPhrase;
      if (random() % 3 == 0) k.size_from = random() % 5000, k.size_to = random() % 5000;
      if (random() % 4 == 0) k.modified_from = random() % 1000, k.modified_to = random() % 1000;
      if (random() % 4 == 0) k.created_from = random() % 1000, k.created_to = random() % 1000;
      if (random() % 4 == 0) k.type_text.assign(random() % 2 ? "image" : "TEXT/");
      if (random() % 5 == 0) k.maximum_results = 1 + random() % 10;
      std::vector<uint32_t> expected = brute_force(fresh.get(), k);
      ASSERT_EQ(catalog_search(fresh.get(), 0, &k), expected) << "round " << round << " query '" << text << "'";
      ASSERT_EQ(catalog_search(older.get(), 0, &k), expected)
          << "written before: round " << round << " query '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// Words at every offset of long names, in both cases, with letters whose
// capitals differ in more than one bit (Š š, Œ œ, Ÿ ÿ): the search reads
// names sixteen bytes at a time and must agree with the oracle everywhere,
// also for the last names of the image.
TEST(Search, WordsAtEveryOffsetOfLongNames) {
  const char* words[] = {"ocelot", "OCELOT", "\x8Aki", "\x9Aki", "\x8C" "uvre", "\x9F" "es", "x", "-7", "a-b"};
  std::string tree = "Root/\n";
  int n = 0;
  for (const char* w : words)
    for (int offset = 0; offset < 40; offset += 3) {
      std::string name = std::string(static_cast<size_t>(offset), 'n') + w + std::string(static_cast<size_t>(n % 7), 'z');
      tree += "  " + name + " " + std::to_string(n++) + "\n";
    }
  CatalogPtr c = build_catalog(tree);
  for (const char* query : {"ocelot", "Ocelot", "\x9Aki", "\x8A" "KI", "\x8C" "UVRE", "\xFF" "ES", "x", "-7", "A-B", "nno"}) {
    SearchCriteria k;
    k.name_text.assign(query);
    k.maximum_results = 100000;
    std::vector<uint32_t> expected = brute_force(c.get(), k);
    EXPECT_FALSE(expected.empty()) << query;
    EXPECT_EQ(catalog_search(c.get(), 0, &k), expected) << query;
  }
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// Every name by its text: letter case by simple case folding beyond the
// pairs of the lower-case table, characters Windows-1252 lacks finding the
// Windows-1252 names whose characters fold alike, and bytes that are no
// character matching only themselves; in catalogs signed either way, for
// words and for the phrase.
TEST(Search, EveryNameByItsFoldedText) {
  CatalogPtr fresh = build_catalog(
      "Root/\n"
      "  \x8Aibenik.txt\n"                       // 1 Šibenik.txt (Windows-1252)
      "  \xC5\xA0ibenik.txt | enc=1\n"            // 2 Šibenik.txt (UTF-8)
      "  Stra\xDF" "e.doc\n"                       // 3 Straße.doc
      "  Pak.doc\n"                               // 4
      "  5 \xB5m.doc\n"                            // 5 5 µm.doc
      "  ab\xFF" "cd | enc=1\n"                    // 6 ab, an invalid byte, cd
      "  \xD0\x9F\xD0\xB0\xD0\xBA | enc=1\n"      // 7 Пак
      "  \x8C" "uvre \x9E" "ena\n");               // 8 Œuvre žena
  CatalogPtr older = with_raw_byte_signatures(fresh.get());
  const ScriptCase cases[] = {
      {"\x9A" "ibenik", 0, 0, {1, 2}},                     // "šibenik" in Windows-1252
      {"\xC5\xA1ibenik", 1, 0, {1, 2}},                    // and in UTF-8
      {"\xC5\xA1ibenik.TXT", 1, kSearchExactPhrase, {1, 2}},
      {"\xE1\xBA\x9E" "e", 1, 0, {3}},                     // "ẞe" finds "ße"
      {"stra\xE1\xBA\x9E" "e.doc", 1, kSearchExactPhrase, {3}},
      {"pa\xE2\x84\xAA", 1, 0, {4}},                       // "paK" with the Kelvin sign
      {"\xC5\xBFtra", 1, 0, {3}},                          // "ſtra"
      {"\xCE\xBCm", 1, 0, {5}},                            // "μm" finds "µm"
      {"5 \xCE\x9CM", 1, kSearchExactPhrase, {5}},        // "5 ΜM", capital mu
      {"\xB5", 0, 0, {5}},
      {"\xFF", 1, 0, {6}},                                  // the invalid byte itself
      {"b\xFF" "C", 1, kSearchExactPhrase, {6}},
      {"\xFF", 0, 0, {}},                                   // "ÿ" is a character, not that byte
      {"\xD0", 1, 0, {}},                                   // a lone lead byte is not "П"
      {"\xD0\xBF\xD0\x90", 1, 0, {7}},                    // "пА"
      {"\x9C" "UVRE \x8E" "ENA", 0, kSearchExactPhrase, {8}},  // "œUVRE ŽENA"
      {"\xC5\x93uvre \xC5\xBD", 1, 0, {8}},
  };
  for (const ScriptCase& c : cases) {
    expect_found(fresh.get(), older.get(), c);
    SearchCriteria k = criteria_of(c);
    // The same query in the other encoding, when it has one, finds the same.
    std::optional<std::string> other =
        c.encoding == 1 ? utf8_to_cp1252(c.query) : std::optional<std::string>(cp1252_to_utf8(c.query));
    if (!other) continue;
    k.name_text.assign(*other);
    k.name_encoding = c.encoding == 1 ? 0 : 1;
    EXPECT_EQ(catalog_search(fresh.get(), 0, &k), c.items) << "other encoding: " << c.query;
    EXPECT_EQ(catalog_search(older.get(), 0, &k), c.items) << "other encoding, written before: " << c.query;
  }
}

}  // namespace
}  // namespace vh
