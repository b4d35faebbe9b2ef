// The catalog object: adopting images, the summary and the lookups.
#include "engine/catalog.h"

#include <gtest/gtest.h>

#include "engine/catalog_layout.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"

namespace vh {
namespace {

using test::adopt_copy;
using test::build_catalog;
using test::image_vector;

// Folders end in a slash, and two more spaces of indentation put an item inside the folder above
// it; fields after the bar set size, kind and times. The plain file sizes add up to 2130 (100 +
// 2000 + 30), the total the summary test expects.
constexpr const char* kTree = R"(
Disk/ | mod=3255811200000
  Docs/
    a.txt | size=100
    Deep/
      b.jpg | size=2000 created=5
  link.txt | kind=alias size=7
  top.bin | size=30
  Empty/
)";
// Item numbers: 0 Disk, 1 Docs, 2 a.txt, 3 Deep, 4 b.jpg, 5 link.txt, 6 top.bin, 7 Empty.

std::vector<uint8_t> empty_image() {
  // Count 0 at offset 8 and an index offset of 48 at offset 12 give an index of zero bytes, so the
  // index ends exactly at the length.
  std::vector<uint8_t> bytes(48, 0);
  write_be32(bytes.data(), catalog_layout::kMagic);
  write_be16(bytes.data() + 4, 1);
  write_be32(bytes.data() + 12, 48);
  return bytes;
}

// Returns the code of the error that adopt_catalog throws, or 0 on success, destroying any catalog
// it makes. It also checks who owns the bytes: a refused image leaves `owned` set, and an adopted
// one leaves it empty.
uint32_t adopt_error(const std::vector<uint8_t>& bytes) {
  ImageBytes owned = test::bytes_from(bytes);
  try {
    Catalog* c = adopt_catalog(owned, bytes.size(), 0);
    destroy_catalog(c);
  } catch (const SError& e) {
    EXPECT_TRUE(owned) << "a refused image stays with the caller";
    return e.code;
  }
  EXPECT_FALSE(owned) << "an adopted image belongs to the catalog";
  return 0;
}

// Each image breaks one header rule, or two to show which check comes first.
TEST(Adopt, ChecksInOrder) {
  std::vector<uint8_t> good = image_vector(build_catalog(kTree).get());
  EXPECT_EQ(adopt_error(good), 0u);

  // One byte short of a 48-byte header.
  EXPECT_EQ(adopt_error(std::vector<uint8_t>(good.begin(), good.begin() + 47)), err::kCorrupt);
  std::vector<uint8_t> bad = good;
  bad[1] = 'F';  // "%FiZ"
  EXPECT_EQ(adopt_error(bad), err::kBadFormat);
  bad = good;
  write_be16(bad.data() + 4, 2);
  EXPECT_EQ(adopt_error(bad), err::kBadVersion);
  // Now both the magic and the version are wrong, and the magic error wins.
  bad[1] = 'F';  // the magic is checked before the version
  EXPECT_EQ(adopt_error(bad), err::kBadFormat);

  bad = good;
  bad[6] = 0x77;  // neither this byte nor the kind is checked
  bad[7] = 0x99;
  EXPECT_EQ(adopt_error(bad), 0u);

  // Index offset + 8 x count one byte beyond the length.
  bad = good;
  // The index holds 8 bytes per item: count signature words, then count offset words. Moving its
  // start by one makes it end one byte past the length.
  write_be32(bad.data() + 12, read_be32(bad.data() + 12) + 1);
  EXPECT_EQ(adopt_error(bad), err::kCorrupt);
  bad = good;
  write_be32(bad.data() + 8, 0xFFFFFFFF);  // a count the length cannot hold
  EXPECT_EQ(adopt_error(bad), err::kCorrupt);
  bad = good;
  // Eight items give a 64-byte index, and 0xFFFFFFF0 + 0x40 truncated to 32 bits is 0x30 = 48,
  // which would pass a check that wraps.
  write_be32(bad.data() + 12, 0xFFFFFFF0);  // would wrap in 32 bits
  EXPECT_EQ(adopt_error(bad), err::kCorrupt);

  // A truncated file: the index lies beyond the bytes read.
  EXPECT_EQ(adopt_error(std::vector<uint8_t>(good.begin(), good.end() - 1)), err::kCorrupt);

  // An empty ImageBytes is refused even with a nonzero length.
  ImageBytes none;
  EXPECT_THROW(adopt_catalog(none, 10, 0), SError);
}

TEST(Adopt, ExtraBytesAfterTheIndexAreIgnored) {
  std::vector<uint8_t> bytes = image_vector(build_catalog(kTree).get());
  // Only the end of the index has to fit in the length; the 13 trailing bytes are never looked at.
  bytes.resize(bytes.size() + 13, 0xEE);
  CatalogPtr c = adopt_copy(bytes);
  EXPECT_EQ(test::item_names(c.get()).size(), 8u);
}

TEST(Adopt, EmptyCatalogOf48Bytes) {
  CatalogPtr c = adopt_copy(empty_image());
  CatalogSummary s = catalog_summary(c.get());
  EXPECT_EQ(s.icon, 0);
  EXPECT_EQ(s.total_size, 0u);
  EXPECT_EQ(s.item_count, 0u);
  EXPECT_EQ(s.catalogued, 0);
  EXPECT_EQ(s.modified, 0);
  ItemDescription d;
  // With count 0, item 0 does not exist, so every lookup fails and the child cursor goes to the
  // end marker 0xFFFFFFFF.
  EXPECT_FALSE(catalog_item(c.get(), 0, &d));
  uint32_t cursor = 0;
  EXPECT_FALSE(catalog_next_child(c.get(), 0, cursor, &d));
  EXPECT_EQ(cursor, 0xFFFFFFFFu);
  EXPECT_TRUE(catalog_item_path(c.get(), 0).empty());
}

TEST(Summary, IconFromKindAndRootNumbers) {
  struct Case {
    uint8_t kind;
    uint16_t icon;
  } cases[] = {{1, 40}, {2, 61}, {3, 63}, {0, 0}, {4, 0}};
  for (const Case& k : cases) {
    test::BuildOptions options;
    options.kind = k.kind;
    CatalogPtr c = build_catalog(kTree, options);
    CatalogSummary s = catalog_summary(c.get());
    EXPECT_EQ(s.icon, k.icon);
    EXPECT_EQ(s.total_size, 2130u);  // plain files only; the alias's 7 is not counted
    // Eight items minus the root.
    EXPECT_EQ(s.item_count, 7u);
    EXPECT_EQ(s.catalogued, options.catalogued);
    // The summary's modified time comes from the root's mod field.
    EXPECT_EQ(s.modified, 3255811200000);
  }
}

TEST(Lookups, ItemDecodesEveryField) {
  CatalogPtr c = build_catalog(kTree);
  Str255 name, comment;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  d.comment = &comment;
  // A nonzero value here shows that the lookup writes the field for a file rather than leaving it
  // as it was.
  d.item_count = 99;  // cleared by the lookup
  uint32_t descendants = 0;
  ASSERT_TRUE(catalog_item(c.get(), 4, &d, &descendants));
  EXPECT_EQ(name.view(), "b.jpg");
  EXPECT_EQ(type.view(), "image/jpeg");  // through the type code
  EXPECT_EQ(d.size, 2000u);
  EXPECT_EQ(d.created, 5);
  EXPECT_EQ(d.kind, item_kind::kFile);
  EXPECT_EQ(d.item_count, 0);
  EXPECT_EQ(descendants, 0u);

  ASSERT_TRUE(catalog_item(c.get(), 1, &d, &descendants));
  EXPECT_EQ(name.view(), "Docs");
  EXPECT_EQ(type.view(), "folder");
  // A folder's size is the sum over its subtree: 100 + 2000.
  EXPECT_EQ(d.size, 2100u);
  // a.txt, Deep and b.jpg.
  EXPECT_EQ(descendants, 3u);

  EXPECT_TRUE(catalog_item(c.get(), 7, nullptr));
  // Items run from 0 to 7, so 8 is out of range.
  EXPECT_FALSE(catalog_item(c.get(), 8, &d));
}

TEST(Lookups, ChildrenSkipWholeSubtrees) {
  CatalogPtr c = build_catalog(kTree);
  // Cursor 0 asks for the first child; each call moves the cursor to the child it found, and after
  // the last one it sets 0xFFFFFFFF.
  auto children = [&](uint32_t folder) {
    std::vector<uint32_t> found;
    uint32_t cursor = 0;
    while (catalog_next_child(c.get(), folder, cursor, nullptr)) found.push_back(cursor);
    EXPECT_EQ(cursor, 0xFFFFFFFFu);
    return found;
  };
  // Items are stored depth first, so after Docs (1) the lookup jumps past its three descendants to
  // 5 rather than visiting 2 to 4.
  EXPECT_EQ(children(0), (std::vector<uint32_t>{1, 5, 6, 7}));
  EXPECT_EQ(children(1), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(children(3), (std::vector<uint32_t>{4}));
  EXPECT_TRUE(children(7).empty());  // the last item: nothing follows
  EXPECT_TRUE(children(2).empty());  // a file
}

TEST(Lookups, FoldersThatWereNotEnteredAreListedOnce) {
  // Folders beyond the depth limit are recorded with no descendants.
  CatalogPtr c = build_catalog("Root/\n  Far/\n  Other/\n  file | size=1\n");
  std::vector<uint32_t> found;
  uint32_t cursor = 0;
  while (catalog_next_child(c.get(), 0, cursor, nullptr)) found.push_back(cursor);
  EXPECT_EQ(found, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(Lookups, Parent) {
  CatalogPtr c = build_catalog(kTree);
  Str255 name;
  ItemDescription d;
  d.name = &name;
  uint32_t parent = 5;
  EXPECT_FALSE(catalog_parent(c.get(), 0, parent, &d));
  // Both the root and an unknown item fail and set the parent to the end marker.
  EXPECT_EQ(parent, 0xFFFFFFFFu);
  ASSERT_TRUE(catalog_parent(c.get(), 4, parent, &d));
  EXPECT_EQ(parent, 3u);
  EXPECT_EQ(name.view(), "Deep");
  ASSERT_TRUE(catalog_parent(c.get(), 1, parent, nullptr));
  EXPECT_EQ(parent, 0u);
  EXPECT_FALSE(catalog_parent(c.get(), 99, parent, nullptr));
  EXPECT_EQ(parent, 0xFFFFFFFFu);
}

// Decodes a path: a 16-bit count, then for each component a 16-bit encoding, a length byte and the
// name bytes. The final check makes sure no bytes trail the last component.
std::vector<std::pair<uint16_t, std::string>> path_components(const std::vector<uint8_t>& path) {
  std::vector<std::pair<uint16_t, std::string>> parts;
  uint16_t count = read_be16(path.data());
  size_t at = 2;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t encoding = read_be16(path.data() + at);
    uint8_t length = path[at + 2];
    parts.emplace_back(encoding, std::string(reinterpret_cast<const char*>(path.data()) + at + 3, length));
    at += 3 + length;
  }
  EXPECT_EQ(at, path.size());
  return parts;
}

TEST(Lookups, ItemPath) {
  CatalogPtr c = build_catalog("Disk/\n  Sub/ | enc=1\n    f.txt\n");
  auto parts = path_components(catalog_item_path(c.get(), 2));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].second, "Disk");
  EXPECT_EQ(parts[1], (std::pair<uint16_t, std::string>{1, "Sub"}));
  EXPECT_EQ(parts[2], (std::pair<uint16_t, std::string>{0, "f.txt"}));
  // The root's path is just its own name.
  EXPECT_EQ(path_components(catalog_item_path(c.get(), 0)).size(), 1u);
  EXPECT_TRUE(catalog_item_path(c.get(), 3).empty());
}

TEST(Lookups, DamagedRecordsAreNotFoundAndNeverRead) {
  std::vector<uint8_t> bytes = image_vector(build_catalog(kTree).get());
  uint32_t index = read_be32(bytes.data() + 12);
  uint32_t count = read_be32(bytes.data() + 8);
  auto set_offset = [&](uint32_t item, uint32_t offset) { write_be32(bytes.data() + index + 4 * (count + item), offset); };
  // Twenty bytes from the end cannot hold the fixed part, whose name length byte alone sits at
  // offset 42.
  set_offset(2, static_cast<uint32_t>(bytes.size()) - 20);  // fixed part runs past the end
  // Item 6's texts run past the end: its record starts where its name length
  // byte lands inside the index and claims 255 bytes.
  uint32_t near_end = static_cast<uint32_t>(bytes.size()) - 44;
  set_offset(6, near_end);
  // The record starts 44 bytes from the end, so its name length byte sits 2 bytes from the end.
  bytes[near_end + 42] = 255;
  CatalogPtr c = adopt_copy(bytes);
  ItemDescription d;
  EXPECT_FALSE(catalog_item(c.get(), 2, &d));
  EXPECT_FALSE(catalog_item(c.get(), 6, &d));
  // Damage to other records leaves item 3 readable.
  EXPECT_TRUE(catalog_item(c.get(), 3, &d));
}

TEST(Lookups, ParentCyclesDoNotHangTheItemPath) {
  std::vector<uint8_t> bytes = image_vector(build_catalog(kTree).get());
  uint32_t index = read_be32(bytes.data() + 12);
  uint32_t count = read_be32(bytes.data() + 8);
  uint32_t record3 = read_be32(bytes.data() + index + 4 * (count + 3));
  // The field at record offset 32 is the parent number.
  write_be32(bytes.data() + record3 + 32, 4);  // 3's parent is 4, 4's parent is 3
  CatalogPtr c = adopt_copy(bytes);
  // The path walk gives up on the loop and returns an empty path instead of climbing forever.
  EXPECT_TRUE(catalog_item_path(c.get(), 4).empty());
}

TEST(Validity, NullAndDestroyedCatalogs) {
  EXPECT_EQ(test::error_code_of([] { catalog_summary(nullptr); }), err::kInvalidValue);
  Catalog fake;
  // Any mark other than the one a live catalog carries makes the object invalid.
  fake.mark = 0x12345678;
  EXPECT_EQ(test::error_code_of([&] { catalog_summary(&fake); }), err::kInvalidObject);
  EXPECT_EQ(test::error_code_of([&] { catalog_item(&fake, 0, nullptr); }), err::kInvalidObject);
  EXPECT_EQ(test::error_code_of([&] { catalog_item_path(&fake, 0); }), err::kInvalidObject);
  destroy_catalog(nullptr);  // ignored
  // Destroy is silent for null and for a catalog without the mark, where the other calls throw.
  destroy_catalog(&fake);    // ignored: no mark
  fake.mark = 0;
}

}  // namespace
}  // namespace vh
