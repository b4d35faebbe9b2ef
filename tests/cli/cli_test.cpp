// The command-line companion, run as a program on real temporary trees:
// what it prints, the files it leaves, and its exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/cli_runner.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using test::cli;
using test::Result;

class CliTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string cats() const { return "--catalogs '" + dir / "cats" + "'"; }
  void SetUp() override {
    dir.write("Photos/Summer/beach sunset.jpg", "12345");
    dir.write("Photos/Summer/\xC3\x84pfel.png", "1");
    dir.write("Photos/notes.txt", "hello");
  }
};

TEST_F(CliTest, AddListFindShowExport) {
  Result add = cli(cats() + " add '" + dir / "Photos" + "'");
  EXPECT_EQ(add.status, 0) << add.out;
  EXPECT_NE(add.out.find("Catalog \"Photos\": 4 items"), std::string::npos) << add.out;
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);

  Result list = cli(cats() + " list");
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("Photos"), std::string::npos);
  EXPECT_NE(list.out.find("Date Cataloged"), std::string::npos);

  Result find = cli(cats() + " find SUNSET beach");
  EXPECT_EQ(find.status, 0);
  EXPECT_NE(find.out.find("Photos\tSummer/beach sunset.jpg\t5\timage/jpeg\t"), std::string::npos) << find.out;
  Result typed = cli(cats() + " find --type png");
  EXPECT_NE(typed.out.find("Summer/\xC3\x84pfel.png"), std::string::npos) << typed.out;  // shown in UTF-8
  Result sized = cli(cats() + " find --size-min 1 --size-max 1");  // 1 KB: nothing that small is that big
  EXPECT_EQ(sized.status, 1);
  Result nothing = cli(cats() + " find zebra");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.out.find("0 items found"), std::string::npos);

  Result show = cli(cats() + " show Photos Summer");
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.out.find("beach sunset.jpg"), std::string::npos);
  EXPECT_EQ(show.out.find("notes.txt"), std::string::npos);
  EXPECT_EQ(cli(cats() + " show Photos Nowhere").status, 1);

  Result exported = cli(cats() + " export photos '" + dir / "out.txt" + "'");  // any letter case
  EXPECT_EQ(exported.status, 0) << exported.out;
  std::string text = test::read_whole(dir / "out.txt");
  EXPECT_EQ(text.rfind("Photos/\t", 0), 0u);
  EXPECT_NE(text.find("Photos/Summer/beach sunset.jpg\t5\timage/jpeg\t"), std::string::npos);
}

TEST_F(CliTest, FindExportWritesTheResultsAsTheResultsWindowExportsThem) {
  dir.write("Music/Summer/beach song.mp3", "123");
  dir.write("Music/beach.txt", "12");
  ASSERT_EQ(cli(cats() + " add '" + dir / "Photos" + "'").status, 0);
  ASSERT_EQ(cli(cats() + " add '" + dir / "Music" + "'").status, 0);
  Result found = cli(cats() + " find beach --export '" + dir / "found.txt" + "'");
  EXPECT_EQ(found.status, 0) << found.out;
  EXPECT_NE(found.out.find("3 items found"), std::string::npos) << found.out;
  std::string text = test::read_whole(dir / "found.txt");
  // Sorted by name (a space before a period), every catalog, folders with
  // "/", line feeds.
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(at, text.find('\t', at) - at));
    at = end + 1;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Music/Summer/beach song.mp3", "Photos/Summer/beach sunset.jpg",
                                             "Music/beach.txt"}));
  EXPECT_NE(text.find("Music/beach.txt\t2\ttext/plain\t"), std::string::npos);
  // Limited to one catalog; a folder ends with "/".
  Result folder = cli(cats() + " find summer --catalog music --export -", false);
  EXPECT_EQ(folder.out.substr(0, 14), "Music/Summer/\t");
  // Nothing found: status 1 and an empty file.
  EXPECT_EQ(cli(cats() + " find zebra --export '" + dir / "none.txt" + "'").status, 1);
  EXPECT_EQ(test::read_whole(dir / "none.txt"), "");
  // Never into the catalogs folder.
  EXPECT_EQ(cli(cats() + " find beach --export '" + dir / "cats/x.txt" + "'").status, 1);
  EXPECT_EQ(test::entries_in(dir / "cats"), 2u);
}

// Exports end each line with a line feed, so every Linux tool sees one line
// per item; --cr gives the carriage returns older exports had. A name
// holding a line end is written with a space there: a line is still one
// item.
TEST_F(CliTest, ExportLinesEndWithALineFeedOrACarriageReturnOnRequest) {
  dir.write("Photos/two\nlines.txt", "1");
  dir.write("Photos/back\rreturn.txt", "1");
  ASSERT_EQ(cli(cats() + " add '" + dir / "Photos" + "'").status, 0);
  Result count = test::shell(std::string(VH_CLI_PATH) + " " + cats() + " export Photos - | wc -l");
  EXPECT_EQ(count.out, "7\n");  // the root, Summer and its two files, notes.txt and the two odd names
  Result lf = cli(cats() + " export Photos -", false);
  Result cr = cli(cats() + " export Photos - --cr", false);
  EXPECT_EQ(lf.status, 0);
  EXPECT_EQ(cr.status, 0);
  EXPECT_EQ(std::count(lf.out.begin(), lf.out.end(), '\n'), 7);
  EXPECT_EQ(lf.out.find('\r'), std::string::npos);
  EXPECT_NE(lf.out.find("Photos/two lines.txt\t1\t"), std::string::npos) << lf.out;
  EXPECT_NE(lf.out.find("Photos/back return.txt\t1\t"), std::string::npos) << lf.out;
  // --cr: the same bytes with carriage returns ending the lines.
  std::string expected = lf.out;
  std::replace(expected.begin(), expected.end(), '\n', '\r');
  EXPECT_EQ(cr.out, expected);
  // The same for the items found.
  Result found = cli(cats() + " find txt --export -", false);
  Result found_cr = cli(cats() + " find txt --export - --cr", false);
  EXPECT_EQ(std::count(found.out.begin(), found.out.end(), '\n'), 3) << found.out;
  expected = found.out;
  std::replace(expected.begin(), expected.end(), '\n', '\r');
  EXPECT_EQ(found_cr.out, expected);
  // --cr is for exports only.
  Result stray = cli(cats() + " find txt --cr");
  EXPECT_EQ(stray.status, 2);
  EXPECT_NE(stray.out.find("--cr goes with --export"), std::string::npos) << stray.out;
  for (const char* command : {"export", "find"}) {
    Result help = cli(std::string(command) + " --help");
    EXPECT_NE(help.out.find("--cr"), std::string::npos) << command;
  }
}

TEST_F(CliTest, NameClashesRefuseUnlessTold) {
  ASSERT_EQ(cli(cats() + " add '" + dir / "Photos" + "'").status, 0);
  Result again = cli(cats() + " add '" + dir / "Photos" + "'");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.out.find("There is already a catalog named \"Photos\""), std::string::npos) << again.out;
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);
  Result renamed = cli(cats() + " add --rename '" + dir / "Photos" + "'");
  EXPECT_EQ(renamed.status, 0);
  EXPECT_NE(renamed.out.find("Photos2"), std::string::npos);
  Result replaced = cli(cats() + " add --replace '" + dir / "Photos" + "'");
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(test::entries_in(dir / "cats"), 2u);

  EXPECT_EQ(cli(cats() + " rename Photos2 'Old Photos'").status, 0);
  EXPECT_EQ(cli(cats() + " rename 'Old Photos' 'bad:name'").status, 1);
  EXPECT_EQ(cli(cats() + " delete 'old photos'").status, 0);
  EXPECT_EQ(test::entries_in(dir / "cats"), 1u);
  EXPECT_EQ(cli(cats() + " delete 'Old Photos'").status, 1);
}

TEST_F(CliTest, UsageAndErrors) {
  EXPECT_EQ(cli("").status, 2);
  EXPECT_EQ(cli("frobnicate").status, 2);
  EXPECT_EQ(cli("add").status, 2);
  EXPECT_EQ(cli("add --replace --rename x").status, 2);
  EXPECT_EQ(cli("find --bogus").status, 2);
  for (const char* command : {"add", "list", "find", "show", "export", "rename", "delete", "volumes", "eject"}) {
    Result help = cli(std::string(command) + " --help");
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out.rfind("usage: vellumhoard-cli " + std::string(command), 0), 0u) << command;
  }
  Result missing = cli(cats() + " add '" + dir / "nowhere" + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("(ID 3/102)"), std::string::npos) << missing.out;
  Result file = cli(cats() + " add '" + dir / "Photos/notes.txt" + "'");
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(cli("volumes").status, 0);
}

}  // namespace
}  // namespace vh
