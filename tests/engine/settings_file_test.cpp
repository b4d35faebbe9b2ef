// The settings file: the layout byte for byte, the keystream, and files
// that are short, foreign, of another version or with blocks out of place.
#include "engine/settings_file.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/big_endian.h"
#include "services/error.h"
#include "services/posix_io.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

SettingsValues sample() {
  SettingsValues v;
  v.catalogs_frame = {10, 20, 610, 420};
  v.results_frame = {-5, 30, 700, 500};
  v.browser_frame = {100, 120, 900, 700};
  v.find_left = 40;
  v.find_top = -2;
  v.small_icons = true;
  v.tree_width = 180;
  v.list_font = 3;
  for (size_t i = 0; i < 32; ++i) {
    v.catalogs_layout[i] = static_cast<uint8_t>(i);
    v.browser_layout[i] = static_cast<uint8_t>(200 - i);
  }
  return v;
}

AppearanceBlock appearance_block() {
  AppearanceBlock a{};
  a[0] = 0xB7;
  a[1] = 0x1A;
  a[3] = 0x02;
  a[16] = 4;
  return a;
}

TEST(SettingsFile, LayoutByteForByteAndRoundTrip) {
  std::vector<uint8_t> bytes = encode_settings(sample(), appearance_block());
  ASSERT_EQ(bytes.size(), 372u);
  std::vector<uint8_t> plain = bytes;
  scramble_settings(plain);  // the same operation unscrambles
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + 8), "%STGVLHD");
  EXPECT_EQ(read_be16(&plain[8]), 2);
  EXPECT_EQ(read_be32(&plain[16]), 72u);
  EXPECT_EQ(read_be32(&plain[20]), 184u);
  EXPECT_EQ(read_be32(&plain[24]), 256u);
  EXPECT_EQ(read_be32(&plain[28]), 0u);
  EXPECT_EQ(read_be32(&plain[32]), 256u);
  EXPECT_EQ(read_be32(&plain[36]), 116u);
  EXPECT_EQ(plain[64], 1);
  EXPECT_EQ(plain[65], 0);
  EXPECT_EQ(plain[66], 1);
  EXPECT_EQ(plain[120], 0);  // small icons: 0x00 0x01
  EXPECT_EQ(plain[121], 1);
  EXPECT_EQ(static_cast<int16_t>(read_be16(&plain[80])), -5);
  EXPECT_EQ(plain[256], 0xB7);
  // The keystream: the first word is combined with 0x5D2C91A7, the second
  // with 0x5D2C91A7 * 0x06A8C1D1 + 0x40AB.
  EXPECT_EQ(read_be32(&bytes[0]), 0x25535447u ^ 0x5D2C91A7u);
  uint32_t second = 0x5D2C91A7u * 0x06A8C1D1u + 0x40ABu;
  EXPECT_EQ(read_be32(&bytes[4]), 0x564C4844u ^ second);
  SettingsFile back = decode_settings(bytes);
  ASSERT_TRUE(back.settings.has_value());
  EXPECT_EQ(*back.settings, sample());
  ASSERT_TRUE(back.appearance.has_value());
  EXPECT_EQ(back.appearance->size(), 116u);
  EXPECT_EQ((*back.appearance)[16], 4);
}

TEST(SettingsFile, TailBytesAreNotScrambled) {
  std::vector<uint8_t> bytes(375, 0x11);
  scramble_settings(bytes);
  EXPECT_EQ(bytes[372], 0x11);
  EXPECT_EQ(bytes[373], 0x11);
  EXPECT_EQ(bytes[374], 0x11);
  EXPECT_NE(bytes[371], 0x11);
}

// Edits the unscrambled bytes of a good file, then scrambles them again.
std::vector<uint8_t> edited(const std::function<void(std::vector<uint8_t>&)>& edit) {
  std::vector<uint8_t> b = encode_settings(sample(), appearance_block());
  scramble_settings(b);
  edit(b);
  scramble_settings(b);
  return b;
}

TEST(SettingsFile, DamagedAndForeignFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool settings, appearance;
  } cases[] = {
      {"71 bytes", edited([](auto& b) { b.resize(71); }), false, false},
      {"version 1", edited([](auto& b) { write_be16(&b[8], 1); }), false, false},
      {"another product", edited([](auto& b) { b[4] = 'X'; }), false, false},
      {"settings block of 183", edited([](auto& b) { write_be32(&b[20], 183); }), false, true},
      {"settings not marked present", edited([](auto& b) { b[64] = 0; }), false, true},
      {"appearance one byte past the end", edited([](auto& b) { write_be32(&b[36], 117); }), true, false},
      {"cut after the settings", edited([](auto& b) { b.resize(300); }), true, false},
      {"huge offsets", edited([](auto& b) { write_be32(&b[16], 0xFFFFFFF0); write_be32(&b[32], 0xFFFFFFF0); }),
       false, false},
      {"empty", {}, false, false},
  };
  for (const Case& c : cases) {
    std::string problem;
    SettingsFile f = decode_settings(c.bytes, &problem);
    EXPECT_EQ(f.settings.has_value(), c.settings) << c.what;
    EXPECT_EQ(f.appearance.has_value(), c.appearance) << c.what;
    if (!c.settings && !c.appearance) {
      EXPECT_FALSE(problem.empty()) << c.what;
    }
  }
}

TEST(SettingsFile, WritingReplacesWholeOrLeavesTheOldFile) {
  test::TempDir dir;
  std::string problem;
  SettingsFile none = read_settings_file(dir.path(), &problem);
  EXPECT_FALSE(none.settings.has_value());
  EXPECT_TRUE(problem.empty());  // no file yet: the defaults, silently
  write_settings_file(dir.path(), sample(), appearance_block());
  SettingsFile first = read_settings_file(dir.path(), &problem);
  ASSERT_TRUE(first.settings.has_value());
  EXPECT_EQ(*first.settings, sample());
  SettingsValues changed = sample();
  changed.list_font = 1;
  set_write_fault(ENOSPC, 100);
  bool raised = false;
  try {
    write_settings_file(dir.path(), changed, appearance_block());
  } catch (const SError& e) {
    raised = true;
    EXPECT_EQ(e.code, 196720u);
    EXPECT_EQ(e.subject, dir / "Vellumhoard.stg");
  }
  set_write_fault(0, 0);
  EXPECT_TRUE(raised);
  EXPECT_EQ(read_settings_file(dir.path()).settings->list_font, 3);  // the old file, whole
  dir.write("Vellumhoard.stg", "garbage that is long enough to be read as the header of a settings file, surely");
  SettingsFile damaged = read_settings_file(dir.path(), &problem);
  EXPECT_FALSE(damaged.settings.has_value());
  EXPECT_EQ(problem, "it is not a settings file");
}

// A settings file that is a folder cannot be written over: the error names
// the file and says it is a folder (it said "An unknown error has occurred").
TEST(SettingsFile, AFolderInItsPlaceIsNamedAsAFolder) {
  test::TempDir dir;
  dir.mkdir("Vellumhoard.stg/inside");
  std::string text;
  try {
    write_settings_file(dir.path(), sample(), appearance_block());
  } catch (const SError& e) {
    text = ErrorTextAbout(e);
  }
  EXPECT_EQ(text.rfind(dir / "Vellumhoard.stg: It is a folder, not a file.", 0), 0u) << text;
  EXPECT_EQ(test::entries_in(dir.path()), 1u);  // nothing left beside it
}

// A write cut short leaves its hidden copy in the data folder; reading the
// file (at start) and writing it again remove it, but never the copy of a
// write still under way.
TEST(SettingsFile, CopiesLeftByInterruptedWritesAreRemoved) {
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string dead_part = ".vellumhoard-" + std::to_string(dead) + "-0.part";
  const std::string live_part = ".vellumhoard-" + std::to_string(getpid()) + "-7.part";
  const std::function<void(const std::string&)> steps[] = {
      [](const std::string& folder) { read_settings_file(folder); },
      [](const std::string& folder) { write_settings_file(folder, sample(), appearance_block()); },
  };
  for (const auto& step : steps) {
    test::TempDir dir;
    dir.write(dead_part, "half a settings file");
    dir.write(live_part, "being written");
    dir.write(".vellumhoard-notes.part", "not a copy");
    step(dir.path());
    EXPECT_NE(::access((dir / dead_part).c_str(), F_OK), 0);
    EXPECT_EQ(::access((dir / live_part).c_str(), F_OK), 0);
    EXPECT_EQ(::access((dir / ".vellumhoard-notes.part").c_str(), F_OK), 0);
  }
}

}  // namespace
}  // namespace vh
