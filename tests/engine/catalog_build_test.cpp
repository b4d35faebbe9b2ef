// Building catalog images: record layout, type texts, folder totals, the
// index, growth, and the 32-bit limit of the image.
#include <gtest/gtest.h>

#include "engine/catalog.h"
#include "engine/catalog_layout.h"
#include "engine/name_signature.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "support/catalog_builder.h"

namespace vh {
namespace {

using test::build_catalog;
using test::image_vector;

TEST(Build, RecordLayoutByteForByte) {
  test::BuildOptions options;
  options.kind = 3;
  options.catalogued = 0x0102030405060708;
  std::vector<uint8_t> b =
      image_vector(build_catalog("CD/\n  ab.xyz | size=258 mod=9 created=10 comment=hi\n", options).get());
  // Header.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "%ViZ");
  EXPECT_EQ(read_be16(&b[4]), 1);
  EXPECT_EQ(b[6], 0);
  EXPECT_EQ(b[7], 3);
  EXPECT_EQ(read_be32(&b[8]), 2u);
  EXPECT_EQ(read_be64(&b[16]), 0x0102030405060708u);
  EXPECT_EQ(b[24], 1);  // names of raw bytes are signed by their folded text
  for (int i = 25; i < 48; ++i) EXPECT_EQ(b[static_cast<size_t>(i)], 0) << i;

  // The root: "CD", type "folder" by code 3, size = the plain file beneath.
  EXPECT_EQ(read_be64(&b[48]), 258u);
  EXPECT_EQ(read_be32(&b[48 + 24]), item_kind::kFolder);
  EXPECT_EQ(read_be32(&b[48 + 28]), 1u);
  EXPECT_EQ(b[48 + 40], 3);
  EXPECT_EQ(b[48 + 41], 0);
  EXPECT_EQ(b[48 + 42], 2);
  const uint32_t second = 48 + 48;  // 44 + 2 rounded to 48
  // ab.xyz: an unknown type text is stored; the comment too (options 3).
  EXPECT_EQ(read_be64(&b[second]), 258u);
  EXPECT_EQ(read_be64(&b[second + 8]), 9u);
  EXPECT_EQ(read_be64(&b[second + 16]), 10u);
  EXPECT_EQ(read_be32(&b[second + 32]), 0u);  // parent
  EXPECT_EQ(b[second + 40], 0);
  EXPECT_EQ(b[second + 41], 11);
  EXPECT_EQ(b[second + 42], 6);
  EXPECT_EQ(b[second + 43], 2);
  EXPECT_EQ(std::string(&b[second + 44], &b[second + 44 + 19]), "ab.xyzwintype/xyzhi");
  const uint32_t record_end = second + 64;  // 44 + 19 = 63, padded with one zero
  EXPECT_EQ(b[second + 63], 0);
  // The index.
  EXPECT_EQ(read_be32(&b[12]), record_end);
  EXPECT_EQ(b.size(), record_end + 16u);
  EXPECT_EQ(read_be32(&b[record_end]), name_signature("CD"));
  EXPECT_EQ(read_be32(&b[record_end + 4]), name_signature("ab.xyz"));
  EXPECT_EQ(read_be32(&b[record_end + 8]), 48u);
  EXPECT_EQ(read_be32(&b[record_end + 12]), second);
}

TEST(Build, OptionsDecideWhatTextsAreKept) {
  test::BuildOptions options;
  options.catalog_options = 0;
  CatalogPtr c = build_catalog("R/\n  ab.xyz | comment=hi\n", options);
  Str255 comment;
  Str63 type;
  ItemDescription d;
  d.type_text = &type;
  d.comment = &comment;
  ASSERT_TRUE(catalog_item(c.get(), 1, &d));
  EXPECT_EQ(type.view(), "");
  EXPECT_EQ(comment.view(), "");
  uint32_t used = 0;
  catalog_image(c.get(), &used);
  EXPECT_EQ(used, 48u + 44 + 4 + 44 + 8 + 16);
}

TEST(Build, FolderTotalsAndDescendants) {
  CatalogPtr c = build_catalog(R"(
R/
  A/
    x | size=1
    B/
      y | size=10
      C/
    z | size=100
  w | size=1000
  L | kind=alias size=5000
)");
  // 0 R, 1 A, 2 x, 3 B, 4 y, 5 C, 6 z, 7 w, 8 L
  struct Case {
    uint32_t item;
    uint64_t size;
    uint32_t descendants;
  } cases[] = {{0, 1111, 8}, {1, 111, 5}, {3, 10, 2}, {5, 0, 0}, {8, 5000, 0}};
  for (const Case& k : cases) {
    ItemDescription d;
    uint32_t descendants = 99;
    ASSERT_TRUE(catalog_item(c.get(), k.item, &d, &descendants));
    EXPECT_EQ(d.size, k.size) << k.item;
    EXPECT_EQ(descendants, k.descendants) << k.item;
  }
  EXPECT_EQ(catalog_header_count(c.get()), 9u);
}

TEST(Build, LookupsSeeNothingWhileBuilding) {
  CatalogPtr c(create_catalog(3));
  catalog_begin_image(c.get(), 1, 0);
  Str255 name("root");
  ItemDescription d;
  d.name = &name;
  d.kind = item_kind::kFolder;
  catalog_append(c.get(), d, 0);
  EXPECT_FALSE(catalog_item(c.get(), 0, nullptr));
  EXPECT_EQ(catalog_header_count(c.get()), 0u);
  EXPECT_THROW(catalog_begin_image(c.get(), 1, 0), SError);  // already has an image
}

TEST(Build, ManyItemsGrowTheImageAndKeepEveryRecord) {
  std::string tree = "Big/\n";
  for (int i = 0; i < 20000; ++i) tree += "  file " + std::to_string(i) + " with a longish name.txt | size=3\n";
  CatalogPtr c = build_catalog(tree);
  CatalogSummary s = catalog_summary(c.get());
  EXPECT_EQ(s.item_count, 20000u);
  EXPECT_EQ(s.total_size, 60000u);
  uint32_t used = 0;
  catalog_image(c.get(), &used);
  EXPECT_EQ(used, c->capacity);  // trimmed to the exact length
  std::vector<std::string> names = test::item_names(c.get());
  ASSERT_EQ(names.size(), 20001u);
  EXPECT_EQ(names[12345], "file 12344 with a longish name.txt");
}

TEST(Build, AppendingPastTheImageLimitIsRefused) {
  // Every offset in an image is 32-bit. With the limit lowered, the same
  // guard that protects the 4 GiB boundary can be reached quickly.
  CatalogPtr c(create_catalog(3));
  c->image_limit = 48 + 48 * 3 + 8 * 3;  // room for exactly three records and their index
  catalog_begin_image(c.get(), 1, 0);
  Str255 name("name");  // 44 + 4 = 48 bytes a record
  ItemDescription d;
  d.name = &name;
  d.kind = item_kind::kFile;
  for (int i = 0; i < 3; ++i) catalog_append(c.get(), d, 0);
  try {
    catalog_append(c.get(), d, 0);
    FAIL() << "the fourth record does not fit";
  } catch (const SError& e) {
    EXPECT_EQ(e.code, err::kLimitExceeded);
  }
  // What was appended is intact and can still be finished.
  catalog_finish_folder(c.get(), 0, 48, 0);
  catalog_build_index(c.get());
  uint32_t used = 0;
  catalog_image(c.get(), &used);
  EXPECT_EQ(used, c->image_limit);
  EXPECT_EQ(catalog_header_count(c.get()), 3u);
}

}  // namespace
}  // namespace vh
