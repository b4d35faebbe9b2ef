// Export text: the exact lines, line ends and progress.
#include "engine/export_text.h"

#include <gtest/gtest.h>

#include "services/date_formatter.h"
#include "support/catalog_builder.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

class ZoneUtc {
 public:
  // TZ is set to UTC while the object lives, so the exported dates do not depend on the machine's
  // zone.
  ZoneUtc() {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~ZoneUtc() {
    unsetenv("TZ");
    tzset();
  }
};

TEST(Export, CatalogLines) {
  ZoneUtc utc;
  CatalogPtr c = test::build_catalog(R"(
Volume/ | mod=3255862029000
  a/
    b.txt | size=1234 mod=3255862029000
  pic.jpg | size=7
  odd.zz | type=custom/type
)");
  // Fields are separated by tabs: path, size, type and date; a folder's size is the sum of what it
  // holds (1234 + 7 + 0 = 1241 for the root), and an item without a modification date shows "-".
  const std::string lines[] = {
      "Disk1/\t1241\tfolder\t03/03/05 02:07 PM",
      "Disk1/a/\t1234\tfolder\t-",
      "Disk1/a/b.txt\t1234\ttext/plain\t03/03/05 02:07 PM",
      "Disk1/pic.jpg\t7\timage/jpeg\t-",
      "Disk1/odd.zz\t0\tcustom/type\t-",
  };
  // Each line ends with a line feed, or with a carriage return when asked.
  for (LineEnd end : {LineEnd::kLineFeed, LineEnd::kCarriageReturn}) {
    const char ending = end == LineEnd::kLineFeed ? '\n' : '\r';
    std::string expected;
    for (const std::string& line : lines) expected += line + ending;
    std::string text = export_catalog_text(c.get(), "Disk1", 0, {}, end);
    EXPECT_EQ(text, expected);
    // The other line end appears nowhere in the text.
    EXPECT_EQ(text.find(ending == '\n' ? '\r' : '\n'), std::string::npos);
  }
  // Leaving out the line end gives line feeds.
  EXPECT_EQ(export_catalog_text(c.get(), "Disk1"), export_catalog_text(c.get(), "Disk1", 0, {}, LineEnd::kLineFeed));
}

TEST(Export, TabsAndLineEndsInNamesCannotSplitALine) {
  ZoneUtc utc;
  CatalogPtr c = test::build_catalog("Volume/\n  a\tb.txt | size=1\n  c\rd.txt | size=2\n");
  for (LineEnd end : {LineEnd::kLineFeed, LineEnd::kCarriageReturn}) {
    std::string text = export_catalog_text(c.get(), "Disk\n1", 0, {}, end);
    std::string ending = end == LineEnd::kLineFeed ? "\n" : "\r";
    // Tabs and line ends in names, including the catalog name, become spaces, so each item stays
    // on one line.
    EXPECT_EQ(text, "Disk 1/\t3\tfolder\t-" + ending + "Disk 1/a b.txt\t1\ttext/plain\t-" + ending +
                        "Disk 1/c d.txt\t2\ttext/plain\t-" + ending);
  }
  // A type text is a stored name too.
  ExportLineFields f;
  f.catalog_name = "D";
  f.path = "x";
  f.type = "odd\ttype\n";
  std::string line;
  append_export_line(line, f, DateFormatter(0x540));
  // The unset size prints as 0, the missing date as "-", and the line ends with a line feed.
  EXPECT_EQ(line, "D/x\t0\todd type \t-\n");
}

TEST(Export, ResultsLeaveOutDeletedCatalogs) {
  ZoneUtc utc;
  CatalogRows rows;
  uint16_t keep = rows.add_row("Keep", 0, test::build_catalog("R/\n  Sub/\n    f | size=3\n")).number;
  uint16_t gone = rows.add_row("Gone", 0, test::build_catalog("R/\n  g | size=4\n")).number;
  std::vector<ExportResult> results = {{keep, 2, 17}, {gone, 1, 17}, {keep, 1, 40}, {keep, 99, 17}};
  rows.remove(gone);
  // Results of the removed catalog are left out, as is the one naming item 99, which Keep does not
  // have; the others keep their order.
  EXPECT_EQ(export_results_text(results, rows), "Keep/Sub/f\t3\tdata\t-\nKeep/Sub/\t3\tfolder\t-\n");
  EXPECT_EQ(export_results_text(results, rows, {}, LineEnd::kCarriageReturn),
            "Keep/Sub/f\t3\tdata\t-\rKeep/Sub/\t3\tfolder\t-\r");
}

TEST(Export, ProgressEveryThousandItems) {
  for (int files : {999, 1000}) {
    std::string tree = "R/\n";
    for (int i = 0; i < files; ++i) tree += "  f" + std::to_string(i) + "\n";
    CatalogPtr c = test::build_catalog(tree);
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    std::string text = export_catalog_text(c.get(), "N", 0, [&](uint32_t done, uint32_t total) {
      calls.emplace_back(done, total);
    });
    // 1000 items (999 files and the root) report at 0; 1001 also at 1000.
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, files}};
    if (files + 1 > 1000) expected.emplace_back(1000, files);
    EXPECT_EQ(calls, expected) << files;
    // One line per item, the root included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), files + 1);
  }
}

TEST(Export, WritesTheFileWhole) {
  test::TempDir dir;
  write_export_file(dir / "out.txt", "first");
  write_export_file(dir / "out.txt", "second\r");  // replaces
  EXPECT_EQ(test::read_whole(dir / "out.txt"), "second\r");
  // The second write replaces the first and leaves exactly one entry, with no pending file.
  EXPECT_EQ(test::entries_in(dir.path()), 1u);
}

}  // namespace
}  // namespace vh
