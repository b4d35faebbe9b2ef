// The companion's commands called in process: reading options, the command
// line as a whole, a find and an export written to a temporary file.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_options.h"
#include "cli/cli_program.h"
#include "cli/cli_context.h"
#include "support/temp_tree.h"

namespace vh::cli {
namespace {

const std::vector<OptionSpec> kSpecs = {{"--max", 0, true}, {"--json", 0, false}, {"--null", '0', false}};

TEST(CliOptions, ValuesFlagsAndOperandsAreRead) {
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
  for (const Case& c : cases) {
    Options o(c.args, kSpecs);
    EXPECT_NE(o.error().find(c.named), std::string::npos) << c.args[0] << ": " << o.error();
  }
}

class CliInProcess : public ::testing::Test {
 protected:
  test::TempDir dir;
  void SetUp() override {
    dir.write("Photos/Summer/beach sunset.jpg", "12345");
    dir.write("Photos/notes.txt", "hello");
    ASSERT_EQ(run_program({"--catalogs", dir / "cats", "add", dir / "Photos"}), kOk);
  }
};

TEST_F(CliInProcess, FindExportsWhatItFinds) {
  std::string out = dir / "found.txt";
  EXPECT_EQ(run_program({"--catalogs=" + dir / "cats", "find", "SUNSET", "--export", out}), kOk);
  std::string text = test::read_whole(out);
  EXPECT_NE(text.find("Summer/beach sunset.jpg\t5\timage/jpeg\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("notes.txt"), std::string::npos) << text;
  EXPECT_EQ(run_program({"--catalogs", dir / "cats", "find", "zebra", "--export", dir / "none.txt"}), kFailed);
}

TEST_F(CliInProcess, ExportWritesEveryItem) {
  std::string out = dir / "all.txt";
  EXPECT_EQ(run_program({"--catalogs", dir / "cats", "export", "photos", out, "--cr"}), kOk);
  std::string text = test::read_whole(out);
  EXPECT_NE(text.find("notes.txt\t5\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\r"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n"), std::string::npos) << text;
}

TEST_F(CliInProcess, WrongCommandLinesAreUsageErrors) {
  const Args cases[] = {
      {},
      {"--catalogs"},
      {"--catalogs="},
      {"--colour", "list"},
      {"--catalogs", dir / "cats", "frobnicate"},
      {"--catalogs", dir / "cats", "find", "--max"},
  };
  for (const Args& args : cases) EXPECT_EQ(run_program(args), kUsage) << (args.empty() ? "" : args.back());
  EXPECT_EQ(run_program({"--catalogs", dir / "nowhere", "list"}), kFailed);
}

}  // namespace
}  // namespace vh::cli
