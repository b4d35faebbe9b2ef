// Catalog rows: texts, numbers, sorted insertion, comparators, and the file
// operations that come before the row changes.
#include "engine/catalog_rows.h"

#include <gtest/gtest.h>

#include "services/error.h"
#include "support/catalog_builder.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Builds a root stamped `modified` holding `files` children, where only the first child carries
// `size`. For example, (1536, 12345, ...) gives 12,345 items totalling 1536 bytes.
CatalogPtr catalog_with(uint64_t size, int files, TimeValue catalogued, TimeValue modified) {
  std::string tree = "R/ | mod=" + std::to_string(modified) + "\n";
  for (int i = 0; i < files; ++i) tree += "  f" + std::to_string(i) + " | size=" + std::to_string(i == 0 ? size : 0) + "\n";
  test::BuildOptions o;
  o.catalogued = catalogued;
  return test::build_catalog(tree, o);
}

std::vector<std::string> names(const CatalogRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows.rows()) out.push_back(r->name);
  return out;
}

TEST(Rows, TextsAndNumbers) {
  CatalogRows rows;
  CatalogRow& a = rows.add_row("Zebra", 0, catalog_with(1536, 12345, 3'255'862'029'000, 0));
  EXPECT_EQ(a.number, 1);
  // 1536 bytes is 1.5 times 1024.
  EXPECT_EQ(a.size_text, "1.5K");
  EXPECT_EQ(a.item_count_text, "12,345");
  // A modified time of 0 shows as "-".
  EXPECT_EQ(a.modified_text, "-");
  EXPECT_EQ(a.icon, 40);
  CatalogRow& b = rows.add_row("apple", 0, catalog_with(0, 1, 0, 0));
  EXPECT_EQ(b.number, 2);
  // Removes the row numbered 1, not the one at position 1.
  rows.remove(1);
  CatalogRow& c = rows.add_row("x", 0, catalog_with(0, 1, 0, 0));
  EXPECT_EQ(c.number, 3);  // never reused
  EXPECT_EQ(rows.find_by_number(1), nullptr);
  EXPECT_EQ(rows.find_by_number(3), &c);
}

TEST(Rows, SortedInsertionAndComparators) {
  CatalogRows rows;
  rows.add_row("beta", 0, catalog_with(10, 3, 3000, 300));
  rows.add_row("\xC4pfel", 0, catalog_with(30, 1, 1000, 0));
  rows.add_row("Alpha", 0, catalog_with(20, 2, 2000, 100));
  rows.add_row("apple", 0, catalog_with(5, 4, 4000, 200));
  // With no column chosen, rows sort by name with letter case folded, so the 0xC4 byte lands
  // between "Alpha" and "apple", not after "beta".
  EXPECT_EQ(names(rows), (std::vector<std::string>{"Alpha", "\xC4pfel", "apple", "beta"}));
  rows.sort_by(kColumnSize);
  // Size, item and catalogued columns all sort largest first: sizes 30, 20, 10, 5 put "\xC4pfel"
  // first and "apple" last.
  EXPECT_EQ(names(rows), (std::vector<std::string>{"\xC4pfel", "Alpha", "beta", "apple"}));
  rows.sort_by(kColumnItems);
  EXPECT_EQ(names(rows), (std::vector<std::string>{"apple", "beta", "Alpha", "\xC4pfel"}));
  rows.sort_by(kColumnCatalogued);
  EXPECT_EQ(names(rows), (std::vector<std::string>{"apple", "beta", "Alpha", "\xC4pfel"}));
  // Modified dates 300, 200, 100 sort largest first; "\xC4pfel" has modified 0, which counts as no
  // date, so it ends the list.
  rows.sort_by(kColumnModified);  // rows without a date go last
  EXPECT_EQ(names(rows), (std::vector<std::string>{"beta", "apple", "Alpha", "\xC4pfel"}));
  // A date of 250 falls between beta's 300 and apple's 200, so the new row goes there without a
  // fresh sort.
  rows.add_row("new", 0, catalog_with(1, 1, 1, 250));  // inserted in the current order
  EXPECT_EQ(names(rows), (std::vector<std::string>{"beta", "new", "apple", "Alpha", "\xC4pfel"}));
  rows.sort_by(kColumnIcon);  // the icon column sorts by name
  EXPECT_EQ(names(rows).front(), "Alpha");
}

TEST(Rows, FindByNameIgnoresCaseButNotAccentsOrEncoding) {
  CatalogRows rows;
  rows.add_row("Photos", 0, catalog_with(0, 1, 0, 0));
  rows.add_row("caf\xE9", 0, catalog_with(0, 1, 0, 0));
  EXPECT_NE(rows.find_by_name("PHOTOS", 0), nullptr);
  // The second argument must match the encoding the row was added with, which is 0 here.
  EXPECT_EQ(rows.find_by_name("Photos", 1), nullptr);
  // Case folding pairs the bytes 0xE9 and 0xC9, but dropping the accent gives no match.
  EXPECT_NE(rows.find_by_name("CAF\xC9", 0), nullptr);
  EXPECT_EQ(rows.find_by_name("cafe", 0), nullptr);
}

TEST(Rows, RenameAndDeleteChangeTheFileFirst) {
  test::TempDir dir;
  dir.write("Disk", "catalog bytes");
  dir.write("Taken", "other");
  RefPtr folder(open_by_full_path(dir.path(), 0));
  CatalogRows rows;
  uint16_t n = rows.add_row("Disk", 0, catalog_with(0, 1, 0, 0)).number;
  // Each refused name throws and leaves the row's name unchanged.
  for (const char* refused : {"Taken", "bad.", "a:b"}) {
    EXPECT_THROW(rows.rename(n, folder.get(), refused, 0), SError) << refused;
    EXPECT_EQ(rows.find_by_number(n)->name, "Disk");
  }
  // The clash with "Taken" did not overwrite that file.
  EXPECT_EQ(test::read_whole(dir / "Taken"), "other");
  rows.rename(n, folder.get(), "Archive 2003", 0);
  EXPECT_EQ(rows.find_by_number(n)->name, "Archive 2003");
  // The file on disk was renamed with its bytes kept.
  EXPECT_EQ(test::read_whole(dir / "Archive 2003"), "catalog bytes");
  rows.delete_catalog(n, folder.get());
  EXPECT_EQ(rows.size(), 0u);
  // Only "Taken" remains in the folder.
  EXPECT_EQ(test::entries_in(dir.path()), 1u);

  // A row whose file has gone cannot be deleted: the row stays.
  uint16_t ghost = rows.add_row("Ghost", 0, catalog_with(0, 1, 0, 0)).number;
  // No file named "Ghost" exists, so the file step fails before the row would be removed.
  EXPECT_THROW(rows.delete_catalog(ghost, folder.get()), SError);
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace vh
