// The name index: built from catalogs in both encodings, a search with it
// always giving the answer of the search without it, and damaged, foreign
// or stale index bytes refused without a crash.
#include "engine/indexed_search.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include <functional>
#include <random>

#include "engine/image_checksum.h"
#include "engine/name_index.h"
#include "engine/name_index_build.h"
#include "engine/name_index_file.h"
#include "engine/name_index_layout.h"
#include "services/big_endian.h"
#include "services/encoding.h"
#include "services/error.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"
#include "support/search_oracle.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using namespace name_index_layout;
using test::build_catalog;
using Items = std::vector<uint32_t>;

// Pieces of names, each in Windows-1252 (null when it has no such form) and
// in UTF-8: letters in both cases, accents, Cyrillic, CJK, characters that
// fold onto Windows-1252 ones, and bytes that are no character.
struct Syllable {
  const char* narrow;
  const char* utf8;
};
const Syllable kSyllables[] = {
    {"ka", "ka"},          {"KA", "KA"},           {"Ro", "Ro"},
    {"mi", "mi"},          {"\xC9l", "\xC3\x89l"}, {"s\xE9", "s\xC3\xA9"},
    {"to", "to"},          {"-", "-"},             {".", "."},
    {" ", " "},            {"(1)", "(1)"},         {"\xDF", "\xC3\x9F"},
    {"\x8Ai", "\xC5\xA0i"}, {"\x9Ai", "\xC5\xA1i"}, {"z\x81", "z\xC2\x81"},
    {nullptr, "\xD0\x9C\xD0\xBE"},                 // Мо
    {nullptr, "\xD1\x81\xD0\xBA\xD0\xB2"},         // скв
    {nullptr, "\xD0\xA1\xD0\x9A\xD0\x92"},         // СКВ
    {nullptr, "\xE6\x97\xA5\xE6\x9C\xAC"},         // 日本
    {nullptr, "\xE8\xAA\x9E"},                     // 語
    {nullptr, "\xFF"},                             // an invalid byte
    {nullptr, "\xE6\x97"},                         // a cut character
    {nullptr, "\xE2\x84\xAA"},                     // the Kelvin sign
    {nullptr, "\xC5\xBF"},                         // long s
};
constexpr size_t kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
constexpr size_t kNarrowSyllables = 15;

class RandomNames {
 public:
  explicit RandomNames(uint32_t seed) : random_(seed) {}
  uint32_t next(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }

  // A text of `parts` syllables: Windows-1252 when every one has that form,
  // else UTF-8.
  std::pair<std::string, uint16_t> text(int parts, bool allow_wide) {
    std::vector<size_t> chosen;
    bool narrow = true;
    for (int i = 0; i < parts; ++i) {
      size_t k = next(allow_wide ? kSyllableCount : kNarrowSyllables);
      narrow = narrow && kSyllables[k].narrow;
      chosen.push_back(k);
    }
    std::string out;
    for (size_t k : chosen) out += narrow ? kSyllables[k].narrow : kSyllables[k].utf8;
    return {out, narrow ? 0 : 1};
  }

 private:
  std::mt19937 random_;
};

std::string random_tree(RandomNames& r, int items) {
  const char* extensions[] = {".txt", ".JPG", ".mp3", "", ".Doc"};
  std::string tree = "Root/\n";
  int depth = 1;
  for (int i = 0; i < items; ++i) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    auto [name, encoding] = r.text(1 + static_cast<int>(r.next(5)), r.next(3) == 0);
    name = "x" + name + extensions[r.next(5)];
    std::string attributes = " | enc=" + std::to_string(encoding) + " size=" + std::to_string(r.next(5000)) +
                             " mod=" + std::to_string(r.next(1000));
    if (r.next(8) == 0) {
      tree += indent + name + "/" + attributes + "\n";
      ++depth;
    } else {
      tree += indent + name + attributes + "\n";
    }
    if (depth > 1 && r.next(10) == 0) --depth;
  }
  return tree;
}

struct Name {
  std::string text;
  uint16_t encoding;
};

std::vector<Name> names_of(const Catalog* c) {
  std::vector<Name> names;
  Str255 name;
  ItemDescription d;
  d.name = &name;
  for (uint32_t i = 0; catalog_item(c, i, &d); ++i) names.push_back({std::string(name.view()), d.name_encoding});
  return names;
}

// A query made one of the ways a user meets: syllables, a piece of a name
// (cut anywhere, so across syllables and characters), the end of one name
// and the start of the next (found in neither), several words.
SearchCriteria random_query(RandomNames& r, const std::vector<Name>& names) {
  SearchCriteria k;
  std::string text;
  uint16_t encoding = 0;
  const Name& a = names[1 + r.next(static_cast<uint32_t>(names.size() - 1))];
  auto piece = [&](const Name& n, size_t length) {
    size_t at = r.next(static_cast<uint32_t>(n.text.size()));
    return n.text.substr(at, length);
  };
  switch (r.next(5)) {
    case 0: {
      auto [t, e] = r.text(1 + static_cast<int>(r.next(3)), r.next(2) == 0);
      text = t, encoding = e;
      break;
    }
    case 1:
    case 2:
      text = piece(a, 1 + r.next(9)), encoding = a.encoding;
      break;
    case 3: {
      const Name& b = names[1 + r.next(static_cast<uint32_t>(names.size() - 1))];
      if (a.encoding != b.encoding) return random_query(r, names);
      text = a.text.substr(a.text.size() - std::min<size_t>(a.text.size(), 2)) + b.text.substr(0, 2);
      encoding = a.encoding;
      break;
    }
    default: {
      // Two or three words, each in the query's encoding.
      encoding = a.encoding;
      for (int w = 2 + static_cast<int>(r.next(2)); w > 0; --w) {
        const Name& n = names[1 + r.next(static_cast<uint32_t>(names.size() - 1))];
        std::string word = piece(n, 2 + r.next(5));
        if (n.encoding != encoding) {
          if (encoding == 1) word = cp1252_to_utf8(word);
          else continue;
        }
        text += word + " ";
      }
    }
  }
  k.name_text.assign(text);
  k.name_encoding = encoding;
  if (r.next(3) == 0) k.options = kSearchExactPhrase;
  if (r.next(6) == 0) k.size_from = r.next(5000), k.size_to = r.next(5000);
  if (r.next(8) == 0) k.modified_from = r.next(1000), k.modified_to = r.next(1000);
  if (r.next(6) == 0) k.maximum_results = 1 + r.next(5);
  return k;
}

// With and without the index, over random catalogs and queries: the same
// items in the same order, and the oracle agrees.
TEST(NameIndex, SearchesLikeTheScanOnRandomCatalogs) {
  RandomNames r(29);
  int through_index = 0, found_through_index = 0, scanned = 0;
  for (int round = 0; round < 12; ++round) {
    CatalogPtr c = build_catalog(random_tree(r, 500));
    std::vector<uint8_t> bytes = build_name_index(c.get());
    NameIndexView index = open_name_index(bytes.data(), bytes.size());
    ASSERT_TRUE(name_index_fits(index, c.get()));
    std::vector<Name> names = names_of(c.get());
    for (int q = 0; q < 200; ++q) {
      SearchCriteria k = random_query(r, names);
      uint32_t start = r.next(4) == 0 ? r.next(static_cast<uint32_t>(names.size())) : 0;
      Items expected = catalog_search(c.get(), start, &k);
      SearchPath path;
      Items found = indexed_catalog_search(c.get(), &index, start, &k, &path);
      ASSERT_EQ(found, expected) << "round " << round << " query '" << k.name_text.view() << "' start " << start;
      if (start == 0) {
        ASSERT_EQ(test::brute_force(c.get(), k), expected) << "oracle: " << k.name_text.view();
      }
      if (path == SearchPath::kIndex) {
        ++through_index;
        found_through_index += !found.empty();
      } else {
        ++scanned;
      }
    }
  }
  // Both paths were taken, and the index found things, not only nothing.
  EXPECT_GT(through_index, 800);
  EXPECT_GT(found_through_index, 300);
  EXPECT_GT(scanned, 200);
}

// Which queries the index serves and which fall back to reading every item.
TEST(NameIndex, ShortWordsAndNoWordsAreScanned) {
  CatalogPtr c = build_catalog(
      "Root/\n"
      "  Moscow map.txt\n"
      "  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 | enc=1\n"   // Москва
      "  \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt | enc=1\n"             // 日本語.txt
      "  ab\xFF" "cd | enc=1\n");
  std::vector<uint8_t> bytes = build_name_index(c.get());
  NameIndexView index = open_name_index(bytes.data(), bytes.size());
  struct Case {
    const char* query;
    uint16_t encoding;
    uint32_t options;
    SearchPath path;
    Items items;
  } cases[] = {
      {"moscow", 0, 0, SearchPath::kIndex, {1}},
      {"MAP mos", 0, 0, SearchPath::kIndex, {1}},
      {"map mo", 0, 0, SearchPath::kScan, {1}},                     // "mo" has two units
      {"w m", 0, kSearchExactPhrase, SearchPath::kIndex, {1}},       // the phrase has three
      {"\xD0\xBC\xD0\xBE\xD0\xA1", 1, 0, SearchPath::kIndex, {2}},   // "моС"
      {"\xE6\x97\xA5\xE6\x9C\xAC", 1, 0, SearchPath::kScan, {3}},    // "日本": two units
      {"\xE6\x9C\xAC\xE8\xAA\x9E.", 1, 0, SearchPath::kIndex, {3}},  // "本語."
      {"b\xFF" "c", 1, 0, SearchPath::kIndex, {4}},                  // the invalid byte
      {"b\xFF" "c", 0, 0, SearchPath::kIndex, {}},                    // "bÿc" is not it
      {"xyz", 0, 0, SearchPath::kIndex, {}},
      {"", 0, 0, SearchPath::kScan, {1, 2, 3, 4}},
  };
  for (const Case& t : cases) {
    SearchCriteria k;
    k.name_text.assign(t.query);
    k.name_encoding = t.encoding;
    k.options = t.options;
    SearchPath path;
    EXPECT_EQ(indexed_catalog_search(c.get(), &index, 0, &k, &path), t.items) << t.query;
    EXPECT_EQ(path, t.path) << t.query;
    EXPECT_EQ(catalog_search(c.get(), 0, &k), t.items) << t.query;
  }
}

// A query with a rare trigram and a common one: the common list is left
// unread and the candidates of the rare one are tested in full.
TEST(NameIndex, RareAndCommonTrigramsTogether) {
  std::string tree = "Root/\n";
  for (int i = 0; i < 200; ++i) tree += "  xyz file " + std::to_string(i) + ".txt\n";
  tree += "  qqxyz.txt\n  qqx.doc\n  xyz qq.txt\n";
  CatalogPtr c = build_catalog(tree);
  std::vector<uint8_t> bytes = build_name_index(c.get());
  NameIndexView index = open_name_index(bytes.data(), bytes.size());
  struct Case {
    const char* query;
    uint32_t options;
    Items items;
  } cases[] = {
      {"qqxyz", 0, {201}},
      {"qqx xyz", 0, {201}},
      {"XYZ .tx qqx", 0, {201}},
      {"xyz qq", kSearchExactPhrase, {203}},
      {"qqx file", 0, {}},
  };
  for (const Case& t : cases) {
    SearchCriteria k;
    k.name_text.assign(t.query);
    k.options = t.options;
    SearchPath path;
    EXPECT_EQ(indexed_catalog_search(c.get(), &index, 0, &k, &path), t.items) << t.query;
    EXPECT_EQ(path, SearchPath::kIndex) << t.query;
    EXPECT_EQ(catalog_search(c.get(), 0, &k), t.items) << t.query;
  }
}

// The checksum written over the header and the rest again, after a change
// made on purpose: then only the reader's own checks stand between the
// bytes and a read outside them.
void reseal(std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize) return;
  uint64_t check = image_checksum(bytes.data(), kCheckOffset);
  check = image_checksum(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize, check);
  write_be64(bytes.data() + kCheckOffset, check);
}

CatalogPtr sample_catalog() {
  return build_catalog(
      "Disk/\n"
      "  Readme copy.txt\n"
      "  README.TXT\n"
      "  Photos/\n"
      "    beach.JPG\n"
      "    caf\xE9.png\n"
      "  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003 | enc=1\n");
}

// Damaged index bytes: refused when opened, with the error that says why.
TEST(NameIndex, DamagedBytesAreRefused) {
  CatalogPtr c = sample_catalog();
  const std::vector<uint8_t> good = build_name_index(c.get());
  uint32_t keys = read_be32(good.data() + kKeyCountOffset);
  ASSERT_GT(keys, 10u);
  size_t postings = kHeaderSize + size_t{keys} * kKeySize;
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* what;
    Damage damage;
    uint32_t code;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, err::kBadFormat},
      {"header cut", [](auto& b) { b.resize(kHeaderSize - 1); }, err::kBadFormat},
      {"header only", [](auto& b) { b.resize(kHeaderSize); }, err::kCorrupt},
      {"last byte cut", [](auto& b) { b.pop_back(); }, err::kCorrupt},
      {"a byte more", [](auto& b) { b.push_back(0); }, err::kCorrupt},
      {"wrong magic", [](auto& b) { b[0] ^= 0x01; }, err::kBadFormat},
      {"a catalog image", [](auto& b) { write_be32(b.data(), 0x2556695A); }, err::kBadFormat},
      {"newer version", [](auto& b) { b[kVersionOffset + 1] = 2; }, err::kBadVersion},
      {"item count", [](auto& b) { b[kItemCountOffset + 3] ^= 0x04; }, err::kCorrupt},
      {"a key", [](auto& b) { b[kHeaderSize + 7] ^= 0x10; }, err::kCorrupt},
      {"a posting", [postings](auto& b) { b[postings + 1] ^= 0x01; }, err::kCorrupt},
      {"the last byte", [](auto& b) { b.back() ^= 0x80; }, err::kCorrupt},
      {"the checksum", [](auto& b) { b[kCheckOffset] ^= 0x01; }, err::kCorrupt},
      // Resealed: the reader's own checks find these.
      {"keys out of order", [](auto& b) {
         std::swap_ranges(b.begin() + kHeaderSize, b.begin() + kHeaderSize + 8, b.begin() + kHeaderSize + kKeySize);
         reseal(b);
       }, err::kCorrupt},
      {"a key beyond three units", [](auto& b) { b[kHeaderSize] |= 0x80; reseal(b); }, err::kCorrupt},
      {"a list starting late", [](auto& b) { write_be32(b.data() + kHeaderSize + kKeyStart, 1); reseal(b); }, err::kCorrupt},
      {"a list past the end", [keys](auto& b) {
         write_be32(b.data() + kHeaderSize + (keys - 1) * kKeySize + kKeyStart, 0x7FFFFFFF);
         reseal(b);
       }, err::kCorrupt},
      {"an empty list", [](auto& b) { write_be32(b.data() + kHeaderSize + kKeyItems, 0); reseal(b); }, err::kCorrupt},
      {"more items than the catalog", [](auto& b) {
         write_be32(b.data() + kHeaderSize + kKeyItems, 1000);
         reseal(b);
       }, err::kCorrupt},
      {"key count too large", [keys](auto& b) { write_be32(b.data() + kKeyCountOffset, keys + 1); reseal(b); },
       err::kCorrupt},
      {"postings too long", [](auto& b) {
         write_be32(b.data() + kPostingsLengthOffset, 0xFFFFFFF0u);
         reseal(b);
       }, err::kCorrupt},
  };
  for (const Case& t : cases) {
    std::vector<uint8_t> bytes = good;
    t.damage(bytes);
    EXPECT_EQ(test::error_code_of([&] { open_name_index(bytes.data(), bytes.size()); }), t.code) << t.what;
  }
  EXPECT_EQ(test::error_code_of([&] { open_name_index(nullptr, 100); }), err::kBadFormat);
  EXPECT_NO_THROW(open_name_index(good.data(), good.size()));
}

// A posting list damaged behind a resealed checksum: reading it fails with
// err::kCorrupt, and a search through it reads every item instead.
TEST(NameIndex, ADamagedPostingListFallsBackToTheScan) {
  CatalogPtr c = sample_catalog();
  const std::vector<uint8_t> good = build_name_index(c.get());
  uint32_t keys = read_be32(good.data() + kKeyCountOffset);
  SearchCriteria k;
  k.name_text.assign("readme");
  Items expected = catalog_search(c.get(), 0, &k);
  ASSERT_EQ(expected, (Items{1, 2}));
  struct Case {
    const char* what;
    uint8_t byte;  // written over each byte of the postings in turn
  } cases[] = {{"unended numbers", 0x80}, {"a zero step", 0x00}, {"a step past the items", 0x7F}};
  for (const Case& t : cases) {
    int refused = 0;
    for (size_t at = kHeaderSize + size_t{keys} * kKeySize; at < good.size(); ++at) {
      std::vector<uint8_t> bytes = good;
      if (bytes[at] == t.byte) continue;
      bytes[at] = t.byte;
      reseal(bytes);
      NameIndexView index = open_name_index(bytes.data(), bytes.size());
      bool damaged = false;
      for (uint32_t key = 0; key < keys; ++key) {
        uint64_t trigram = read_be64(bytes.data() + kHeaderSize + size_t{key} * kKeySize);
        try {
          for (uint32_t item : name_index_items(index, trigram)) EXPECT_LT(item, index.item_count) << t.what;
        } catch (const SError& e) {
          EXPECT_EQ(e.code, err::kCorrupt) << t.what;
          damaged = true;
        }
      }
      refused += damaged;
      SearchPath path;
      Items found = indexed_catalog_search(c.get(), &index, 0, &k, &path);
      // Where the readme lists themselves were hit, the search read every item.
      if (path == SearchPath::kScan) {
        EXPECT_EQ(found, expected) << t.what << " at " << at;
      }
    }
    EXPECT_GT(refused, 0) << t.what;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// A list claiming more items than its bytes can hold is refused before any
// room is made for them: with 4 GB of address space, not 16 GB of room for
// a damaged count (which would end the process), just err::kCorrupt.
TEST(NameIndexDeathTest, AListLongerThanItsBytesIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CatalogPtr c = sample_catalog();
  std::vector<uint8_t> bytes = build_name_index(c.get());
  write_be32(bytes.data() + kItemCountOffset, 0xFFFFFFFFu);
  write_be32(bytes.data() + kHeaderSize + kKeyItems, 0xFFFFFFF0u);
  reseal(bytes);
  NameIndexView index = open_name_index(bytes.data(), bytes.size());
  uint64_t first = read_be64(bytes.data() + kHeaderSize + kKeyTrigram);
  auto read_with_little_room = [&] {
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = rlim_t{4} << 30;
    setrlimit(RLIMIT_AS, &limit);
    std::_Exit(test::error_code_of([&] { name_index_items(index, first); }) == err::kCorrupt ? 0 : 1);
  };
  EXPECT_EXIT(read_with_little_room(), ::testing::ExitedWithCode(0), "");
}
#endif

// Random changes behind a resealed checksum: opening and reading every list
// either succeed with items of the catalog or fail with an error.
TEST(NameIndex, RandomDamageNeverReadsOutside) {
  CatalogPtr c = sample_catalog();
  const std::vector<uint8_t> good = build_name_index(c.get());
  std::mt19937 random(5);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = good;
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
      bytes[kHeaderSize + random() % (bytes.size() - kHeaderSize)] = static_cast<uint8_t>(random());
    if (random() % 4 == 0) bytes.resize(kHeaderSize + random() % (bytes.size() - kHeaderSize));
    reseal(bytes);
    try {
      NameIndexView index = open_name_index(bytes.data(), bytes.size());
      for (uint32_t key = 0; key < index.key_count; ++key) {
        uint64_t trigram = read_be64(index.keys + size_t{key} * kKeySize);
        for (uint32_t item : name_index_items(index, trigram)) ASSERT_LT(item, index.item_count);
      }
    } catch (const SError& e) {
      ++refused;
      EXPECT_TRUE(e.code == err::kCorrupt || e.code == err::kBadFormat) << e.code;
    }
  }
  EXPECT_GT(refused, 1000);
}

// An index of another catalog, or of an older state of this one, does not
// fit; a search given one of another shape reads every item.
TEST(NameIndex, AStaleOrForeignIndexDoesNotFit) {
  CatalogPtr c = sample_catalog();
  std::vector<uint8_t> bytes = build_name_index(c.get());
  NameIndexView index = open_name_index(bytes.data(), bytes.size());
  EXPECT_TRUE(name_index_fits(index, c.get()));
  struct Case {
    const char* what;
    std::function<CatalogPtr()> changed;
  } cases[] = {
      // "README.TXT" renamed "REDAME.TXT": same length, same letters, so the
      // same signature and item index; only the record differs.
      {"an item renamed in place", [&] {
         std::vector<uint8_t> image = test::image_vector(c.get());
         std::string_view text(reinterpret_cast<const char*>(image.data()), image.size());
         size_t at = text.find("README.TXT");
         std::swap(image[at + 2], image[at + 3]);
         return test::adopt_copy(image);
       }},
      {"an item added", [] {
         return build_catalog("Disk/\n  Readme copy.txt\n  README.TXT\n  Photos/\n    beach.JPG\n"
                              "    caf\xE9.png\n    new.png\n"
                              "  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003 | enc=1\n");
       }},
      {"catalogued again later", [] {
         test::BuildOptions later;
         later.catalogued += 1000;
         return build_catalog("Disk/\n  Readme copy.txt\n  README.TXT\n  Photos/\n    beach.JPG\n"
                              "    caf\xE9.png\n  \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 2003 | enc=1\n",
                              later);
       }},
      {"another catalog", [] { return build_catalog("Other/\n  a.txt\n"); }},
  };
  for (const Case& t : cases) {
    CatalogPtr other = t.changed();
    EXPECT_FALSE(name_index_fits(index, other.get())) << t.what;
  }
  // Of another item count: the search reads every item.
  CatalogPtr bigger = cases[1].changed();
  SearchCriteria k;
  k.name_text.assign("new");
  SearchPath path;
  EXPECT_EQ(indexed_catalog_search(bigger.get(), &index, 0, &k, &path), (Items{6}));
  EXPECT_EQ(path, SearchPath::kScan);
  EXPECT_EQ(indexed_catalog_search(c.get(), nullptr, 0, &k, &path), Items{});
  EXPECT_EQ(path, SearchPath::kScan);
}

// Written whole through a pending file, read back mapped for its catalog,
// replaced in one step; refused for a catalog it does not fit and when
// damaged on disk.
TEST(NameIndexFile, WrittenAndReadBack) {
  test::TempDir dir;
  RefPtr folder = open_by_full_path(dir.path(), 0);
  CatalogPtr c = sample_catalog();
  std::vector<uint8_t> bytes = build_name_index(c.get());
  write_name_index_file(folder.get(), "Disk.names", bytes);
  EXPECT_EQ(test::entries_in(dir.path()), 1u);  // nothing left pending
  EXPECT_EQ(test::read_whole(dir / "Disk.names"), std::string(bytes.begin(), bytes.end()));
  LoadedNameIndex loaded = read_name_index_file(folder.get(), "Disk.names", c.get());
  EXPECT_EQ(loaded.length, bytes.size());
  SearchCriteria k;
  k.name_text.assign("\xD0\xBC\xD0\xBE\xD1\x81");  // "мос"
  k.name_encoding = 1;
  SearchPath path;
  EXPECT_EQ(indexed_catalog_search(c.get(), &loaded.view, 0, &k, &path), Items{6});
  EXPECT_EQ(path, SearchPath::kIndex);

  // Replaced by the index of another catalog: refused for this one.
  CatalogPtr other = build_catalog("Other/\n  a.txt\n");
  write_name_index_file(folder.get(), "Disk.names", build_name_index(other.get()));
  EXPECT_EQ(test::entries_in(dir.path()), 1u);
  SError stale;
  try {
    read_name_index_file(folder.get(), "Disk.names", c.get());
  } catch (const SError& e) {
    stale = e;
  }
  EXPECT_EQ(stale.code, err::kCorrupt);
  EXPECT_NE(stale.subject.find("Disk.names"), std::string::npos) << stale.subject;
  EXPECT_NO_THROW(read_name_index_file(folder.get(), "Disk.names", other.get()));

  // Cut short on disk.
  dir.write("Cut.names", std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
  EXPECT_EQ(test::error_code_of([&] { read_name_index_file(folder.get(), "Cut.names", c.get()); }), err::kCorrupt);
  EXPECT_NE(test::error_code_of([&] { read_name_index_file(folder.get(), "Missing.names", c.get()); }), 0u);
}

}  // namespace
}  // namespace vh
