// The companion's commands called in process: reading options, the command
// line as a whole, a find and an export written to a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/cli_context.h"
#include "engine/catalog_search.h"
#include "engine/search_request.h"
#include "services/encoding.h"
#include "services/item_description.h"
#include "support/catalog_builder.h"
#include "support/temp_tree.h"

namespace vh::cli {
namespace {

// The second field is a short form, as '0' lets "-0" stand for --null; the third says whether the
// option takes a value, so a bare "--max" fails and "--json=yes" is refused.
const std::vector<OptionSpec> kSpecs = {{"--max", 0, true}, {"--json", 0, false}, {"--null", '0', false}};

TEST(CliOptions, ValuesFlagsAndOperandsAreRead) {
  // Both the separate and the "=" form of a value are read, and "--" ends option reading, so every
  // later word is kept as an operand, in order.
  Options o({"word", "--max", "5", "--max=7", "-0", "--", "--json"}, kSpecs);
  EXPECT_EQ(o.error(), "");
  EXPECT_EQ(o.value("--max"), "7");  // the last occurrence
  EXPECT_TRUE(o.has("--null"));
  EXPECT_FALSE(o.has("--json"));  // after "--" it is an operand
  EXPECT_EQ(o.operands(), (Args{"word", "--json"}));
}

TEST(CliOptions, WrongArgumentsAreNamed) {
  struct Case {
    Args args;
    const char* named;
  } cases[] = {
      {{"--colour"}, "--colour"},
      {{"--max"}, "--max"},
      {{"--json=yes"}, "--json"},
      {{"-x"}, "-x"},
  };
  // Each case checks only that the error text names the offending argument: an unknown long
  // option, a value option with no value, a value given to a flag, and an unknown short option.
  for (const Case& c : cases) {
    Options o(c.args, kSpecs);
    EXPECT_NE(o.error().find(c.named), std::string::npos) << c.args[0] << ": " << o.error();
  }
}

// Each test starts from a fresh temporary folder whose two files are catalogued into "cats" by
// run_program, so a failed add stops the test in SetUp.
class CliInProcess : public ::testing::Test {
 protected:
  test::TempDir dir;
  void SetUp() override {
    dir.write("Photos/Summer/beach sunset.jpg", "12345");
    dir.write("Photos/notes.txt", "hello");
    // Here the catalogs folder is a separate word; the find test below gives it with "=", so both
    // forms must reach the same folder.
    ASSERT_EQ(run_program({"--catalogs", dir / "cats", "add", dir / "Photos"}), kOk);
  }
};

TEST_F(CliInProcess, FindExportsWhatItFinds) {
  std::string out = dir / "found.txt";
  // The word is upper case and the name lower, so matching ignores case; the export line holds the
  // path below the catalogued folder, then size 5 (the five bytes written in SetUp), then the
  // type.
  EXPECT_EQ(run_program({"--catalogs=" + dir / "cats", "find", "SUNSET", "--export", out}), kOk);
  std::string text = test::read_whole(out);
  EXPECT_NE(text.find("Summer/beach sunset.jpg\t5\timage/jpeg\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("notes.txt"), std::string::npos) << text;
  // A find that matches nothing returns kFailed, not kOk, even when an export file is named.
  EXPECT_EQ(run_program({"--catalogs", dir / "cats", "find", "zebra", "--export", dir / "none.txt"}), kFailed);
}

TEST_F(CliInProcess, ExportWritesEveryItem) {
  std::string out = dir / "all.txt";
  // The catalog is named in lower case though it was made from "Photos", so export finds names
  // ignoring case; --cr ends lines with a carriage return, and the checks below find no line feed
  // at all.
  EXPECT_EQ(run_program({"--catalogs", dir / "cats", "export", "photos", out, "--cr"}), kOk);
  std::string text = test::read_whole(out);
  EXPECT_NE(text.find("notes.txt\t5\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\r"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n"), std::string::npos) << text;
}

TEST_F(CliInProcess, WrongCommandLinesAreUsageErrors) {
  // A missing command, --catalogs with no value or an empty one, an unknown option, an unknown
  // command, and a find option missing its value.
  const Args cases[] = {
      {},
      {"--catalogs"},
      {"--catalogs="},
      {"--colour", "list"},
      {"--catalogs", dir / "cats", "frobnicate"},
      {"--catalogs", dir / "cats", "find", "--max"},
  };
  for (const Args& args : cases) EXPECT_EQ(run_program(args), kUsage) << (args.empty() ? "" : args.back());
  // A well-formed line naming a catalogs folder that does not exist is a failed run, not a usage
  // error.
  EXPECT_EQ(run_program({"--catalogs", dir / "nowhere", "list"}), kFailed);
}

// The companion's find and the Find window's path (a request of text and
// encoding, its criteria, the catalog search) find the same items for the
// same request: Cyrillic words in any letter case, and a character that
// Windows-1252 lacks finding a Windows-1252 name.
TEST(CliAgreement, TheSameRequestFindsTheSameItems) {
  test::TempDir dir;
  dir.write("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/\xD0\x9E\xD1\x82\xD0\xBF\xD1\x83\xD1\x81\xD0\xBA "
            "\xD0\x9B\xD0\x95\xD0\xA2\xD0\x9E.jpg", "1");                          // Фото/Отпуск ЛЕТО.jpg
  dir.write("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/\xD0\x9B\xD0\xB5\xD1\x82\xD0\xBE/m.png", "22");  // Фото/Лето/m.png
  dir.write("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/\xD0\xBB\xD0\xB5\xD1\x81.txt", "333");   // Фото/лес.txt
  dir.write("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/Stra\xC3\x9F" "e.txt", "4");              // Фото/Straße.txt
  ASSERT_EQ(run_program({"--catalogs", dir / "cats", "add", dir / "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE"}), kOk);
  std::vector<std::string> files;
  // Names starting with a dot are skipped, so the single file left is the catalog the add wrote;
  // its bytes feed the engine side of the comparison.
  for (const auto& e : std::filesystem::directory_iterator(dir / "cats"))
    if (e.path().filename().string()[0] != '.') files.push_back(e.path().string());
  ASSERT_EQ(files.size(), 1u);
  std::string bytes = test::read_whole(files[0]);
  CatalogPtr catalog = test::adopt_copy(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  struct Case {
    const char* words;
    size_t found;
  } cases[] = {{"\xD0\xBB\xD0\x95\xD0\xA2\xD0\xBE", 2},  // "лЕТо"
               {"\xD0\xBB\xD0\xB5", 3},                      // "ле"
               {"\xE1\xBA\x9E" "e", 1},                         // "ẞe"
               {"\xD0\xBB\xD0\xB5 jpg", 1}};
  for (const Case& c : cases) {
    SearchRequest request;
    request.name_text = c.words;
    // Encoding 1 is the value that, below, marks a stored name as needing no Windows-1252
    // conversion.
    request.name_encoding = 1;
    SearchCriteria criteria = search_criteria(request);
    std::vector<uint32_t> window = catalog_search(catalog.get(), 0, &criteria);
    EXPECT_EQ(window.size(), c.found) << c.words;
    std::string out = dir / "found.txt";
    // Removed before each run so that no earlier case's lines are counted if this find writes
    // nothing.
    std::filesystem::remove(out);
    int status = run_program({"--catalogs", dir / "cats", "find", c.words, "--export", out});
    EXPECT_EQ(status, c.found ? kOk : kFailed) << c.words;
    std::string text = test::read_whole(out);
    size_t lines = 0;
    // Each exported item is one line, so counting line feeds gives the number of items exported,
    // which must equal the engine's count.
    for (char ch : text) lines += ch == '\n';
    EXPECT_EQ(lines, window.size()) << c.words << "\n" << text;
    for (uint32_t item : window) {
      Str255 name;
      ItemDescription d;
      d.name = &name;
      ASSERT_TRUE(catalog_item(catalog.get(), item, &d));
      // A name stored in encoding 1 is shown as it is and any other is converted from
      // Windows-1252, so the name compared with the export is UTF-8 either way.
      std::string shown = d.name_encoding == 1 ? name.str() : cp1252_to_utf8(name.view());
      // Looking for the name after a slash and before a tab matches a whole path component, not
      // part of a longer name.
      bool listed = text.find("/" + shown + "\t") != std::string::npos ||
                    text.find("/" + shown + "/\t") != std::string::npos;  // a folder ends in "/"
      EXPECT_TRUE(listed) << c.words << ": " << shown << "\n" << text;
    }
  }
}

}  // namespace
}  // namespace vh::cli
