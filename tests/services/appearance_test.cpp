// Appearances: validation, installing, built-in themes, the selection and
// its stored record, the list, files, and icons from an installed set.
#include "services/appearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "framework/views/pictures.h"
#include "services/alerts.h"
#include "services/big_endian.h"
#include "services/file_system.h"
#include "services/theme_colours.h"
#include "support/error_code.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Appearance data with the given sections (offset, length); the rest zero.
std::vector<uint8_t> appearance(size_t size, std::vector<std::pair<int, std::pair<uint32_t, uint32_t>>> sections) {
  // Lays out the header: the magic at 0, a big-endian version of 1 at 4, and from offset 44 an
  // 8-byte entry per section, numbered from 1, holding the offset and then the length. For
  // example, section 3 has its offset at 60 and its length at 64.
  std::vector<uint8_t> d(size, 0);
  std::memcpy(d.data(), "%QAP", 4);
  write_be16(d.data() + 4, 1);
  for (auto& [number, s] : sections) {
    write_be32(d.data() + 44 + 8 * (number - 1), s.first);
    write_be32(d.data() + 48 + 8 * (number - 1), s.second);
  }
  return d;
}

class AppearanceTest : public ::testing::Test {
 protected:
  std::vector<AlertRequest> alerts;
  // Lets the presenter lambda, which captures nothing, reach the running fixture's alerts.
  static AppearanceTest* current;
  void SetUp() override {
    current = this;
    set_alert_presenter([](const AlertRequest& r) { current->alerts.push_back(r); });
    // Empty data installs the default appearance, so each test starts from the default colours and
    // icons.
    apply_appearance({});
  }
  void TearDown() override {
    apply_appearance({});
    set_alert_presenter(nullptr);
    set_program_folder(saved_folder);
  }
  // Initialised when the fixture is built, before a test changes the program folder; TearDown puts
  // this value back.
  std::string saved_folder = program_folder();
};
AppearanceTest* AppearanceTest::current = nullptr;

TEST_F(AppearanceTest, ValidationErrors) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    uint32_t code;
  };
  // 136 bytes is the smallest size accepted (see the check after the loop), so each case changes
  // one thing from a valid header.
  std::vector<uint8_t> v2 = appearance(136, {});
  write_be16(v2.data() + 4, 2);
  std::vector<uint8_t> magic = appearance(136, {});
  magic[0] = 'X';
  std::vector<uint8_t> pictures = appearance(136 + 2112, {{2, {136, 2112}}});
  // The word lies 64 + 4 × 9 bytes into section 2. Its value, 2100, leaves only 12 bytes of the
  // 2112-byte section.
  write_be32(pictures.data() + 136 + 64 + 4 * 9, 2100);  // slot 9 points near the end
  // Most refusals give 65546, the code shown as "Data is corrupt." in the alerts tests. Only the
  // version and the magic have codes of their own. A full colour table is 816 bytes, so 815 is
  // refused.
  Case cases[] = {
      {"135 bytes", std::vector<uint8_t>(135, 0), 65546},
      {"version 2", v2, 65544},
      {"magic", magic, 65545},
      {"815-byte colour table", appearance(136 + 816, {{3, {136, 815}}}), 65546},
      {"section past the end", appearance(200, {{4, {136, 100}}}), 65546},
      {"offset past the end", appearance(200, {{1, {300, 0}}}), 65546},
      {"misaligned section", appearance(1000, {{3, {138, 816}}}), 65546},
      {"short control pictures", appearance(136 + 2111, {{2, {136, 2111}}}), 65546},
      {"picture past the section", pictures, 65546},
  };
  for (const Case& c : cases) EXPECT_EQ(test::error_code_of([&] { validate_appearance(c.data); }), c.code) << c.what;
  EXPECT_EQ(test::error_code_of([&] { validate_appearance(appearance(136, {})); }), 0u);
  EXPECT_EQ(test::error_code_of([&] { validate_appearance(default_appearance()); }), 0u);
  // A refused appearance changes nothing.
  uint32_t before = theme_colour(theme::kListText);
  // The refused data throws an SError before anything is installed.
  EXPECT_THROW(apply_appearance(v2), SError);
  EXPECT_EQ(theme_colour(theme::kListText), before);
}

TEST_F(AppearanceTest, ColourTablesInstallAndDefaultWithoutOne) {
  uint32_t default_text = theme_colour(theme::kLabelText);
  std::vector<uint8_t> d = appearance(136 + 816, {{3, {136, 816}}});
  // Colour 5 sits 4 × 5 bytes into section 3, read as 0x00RRGGBB.
  write_be32(d.data() + 136 + 4 * 5, 0x00123456);
  apply_appearance(d);
  EXPECT_EQ(theme_colour(5), 0x123456u);
  EXPECT_EQ(theme_colour(204), 0u);
  std::vector<uint8_t> none = appearance(136, {});  // no colour table: the default colours
  apply_appearance(none);
  EXPECT_EQ(theme_colour(theme::kLabelText), default_text);
}

TEST_F(AppearanceTest, BuiltInThemesExpandAndAreReadable) {
  // Computes the WCAG contrast ratio from sRGB relative luminance. 4.5 is the usual minimum for
  // body text.
  auto contrast = [](uint32_t a, uint32_t b) {
    auto lum = [](uint32_t c) {
      auto ch = [](uint32_t v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * ch(c >> 16 & 255) + 0.7152 * ch(c >> 8 & 255) + 0.0722 * ch(c & 255);
    };
    double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  std::vector<uint32_t> numbers;
  // Themes 1 to 15 and the hidden one are checked; 0 and 16 are refused further down with 65548.
  for (uint32_t n = 1; n <= 15; ++n) numbers.push_back(n);
  numbers.push_back(kHiddenTheme);
  for (uint32_t n : numbers) {
    std::vector<uint8_t> data = expand_theme(n);
    // 952 is 136 + 816: a header followed by a full colour table.
    ASSERT_EQ(data.size(), 952u);
    EXPECT_EQ(data[126], 1);
    apply_appearance(data);
    using namespace theme;
    EXPECT_GE(contrast(theme_colour(kListText), theme_colour(kListBody)), 4.5) << n;
    EXPECT_GE(contrast(theme_colour(kListText), theme_colour(kListSortColumn)), 4.5) << n;
    EXPECT_GE(contrast(theme_colour(kListSelectedText), theme_colour(kListSelection)), 4.5) << n;
    EXPECT_GE(contrast(theme_colour(kLabelText), theme_colour(kWindowBackground)), 4.5) << n;
  }
  EXPECT_EQ(test::error_code_of([] { expand_theme(16); }), 65548u);
  EXPECT_EQ(test::error_code_of([] { expand_theme(0); }), 65548u);
  EXPECT_STREQ(built_in_theme_name(2), "Amber CRT");
  EXPECT_STREQ(built_in_theme_name(4), "Blue Tram Caf\xE9");
}

TEST_F(AppearanceTest, DamagedBlobsLeaveTheTableZero) {
  std::vector<uint8_t> good = {1, 204, 9, 8, 7};
  good.resize(5 + 204, 0);
  // A 209-byte blob with a count of 204 expands so that colour 100 reads 0x090807.
  std::vector<uint8_t> expanded = expand_theme_blob(good);
  EXPECT_EQ(read_be32(expanded.data() + 136 + 4 * 100), 0x090807u);
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>(15, 0), std::vector<uint8_t>{1, 203, 9, 8, 7},
                                   std::vector<uint8_t>(good.begin(), good.end() - 1)}) {
    // The blob counting 203 is padded to the good blob's 209 bytes, so only its count differs from
    // the good one.
    if (bad.size() > 1 && bad[1] == 203) bad.resize(5 + 204, 0);
    std::vector<uint8_t> e = expand_theme_blob(bad);
    EXPECT_EQ(e.size(), 952u);
    for (size_t i = 136; i < 952; ++i) ASSERT_EQ(e[i], 0) << i;
  }
}

TEST_F(AppearanceTest, PlatformCheck) {
  std::vector<uint8_t> mac = appearance(136, {});
  // The big-endian word at offset 8 marks the platform. This value is refused with an alert; the
  // other value, a zero word and data shorter than the header are accepted without one.
  write_be32(mac.data() + 8, 0x4D414358);
  EXPECT_TRUE(made_for_other_platform(mac, true));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, "This appearance file cannot be used on your current operating system.");
  std::vector<uint8_t> ms = appearance(136, {});
  write_be32(ms.data() + 8, 0x4D534654);
  EXPECT_FALSE(made_for_other_platform(ms, true));
  EXPECT_FALSE(made_for_other_platform(appearance(136, {}), true));
  EXPECT_FALSE(made_for_other_platform(std::vector<uint8_t>(100, 0), true));
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(AppearanceTest, SelectionRecordsRoundTrip) {
  test::TempDir dir;
  set_program_folder(dir.path());
  AppearanceSelection s;
  size_t selected = 99;
  std::vector<AppearanceSelection::Item> items = s.list(&selected);
  // Item 0 is the default appearance, followed by 15 built-in themes. Index 16 is past the end and
  // is refused at the end of the test.
  ASSERT_EQ(items.size(), 16u);  // no "Appearances" folder: the built-in list
  EXPECT_EQ(selected, 0u);
  s.choose(items, 2);
  EXPECT_EQ(s.theme(), 2);
  EXPECT_EQ(s.name(), "Amber CRT");
  std::vector<uint8_t> record = s.save();
  // The 116-byte record holds the theme number at byte 16. A 115-byte record is ignored on load.
  ASSERT_EQ(record.size(), 116u);
  EXPECT_EQ(record[16], 2);

  apply_appearance({});
  AppearanceSelection restored;
  restored.load(record);
  EXPECT_EQ(restored.theme(), 2);
  EXPECT_EQ(restored.name(), "Amber CRT");
  // 0xFFB000 is theme 2's list text colour, so loading the record installs the theme as well as
  // naming it.
  EXPECT_EQ(theme_colour(theme::kListText), 0xFFB000u);
  restored.list(&selected);
  EXPECT_EQ(selected, 2u);

  // A 115-byte record and one with another magic are ignored.
  AppearanceSelection ignored;
  ignored.load(std::span<const uint8_t>(record.data(), 115));
  std::vector<uint8_t> other = record;
  // Byte 0 belongs to the record's magic, so changing it makes load ignore the record.
  other[0] = 0;
  ignored.load(other);
  EXPECT_EQ(ignored.theme(), 0);
  EXPECT_TRUE(ignored.name().empty());

  // Item 0 goes back to the default.
  s.choose(items, 0);
  EXPECT_EQ(s.theme(), 0);
  EXPECT_TRUE(s.name().empty());
  EXPECT_EQ(test::error_code_of([&] { s.choose(items, 16); }), 65548u);
}

TEST_F(AppearanceTest, FilesInTheAppearancesFolder) {
  test::TempDir dir;
  set_program_folder(dir.path());
  std::vector<uint8_t> blue = appearance(136 + 816, {{3, {136, 816}}});
  write_be32(blue.data() + 136 + 4 * theme::kListText, 0x0000FF);
  std::vector<uint8_t> mac = blue;
  write_be32(mac.data() + 8, 0x4D414358);
  // A 95-character name, saved and restored in full further down.
  std::string long_name(95, 'n');
  dir.write("Appearances/Blue.qap", std::string(blue.begin(), blue.end()));
  dir.write("Appearances/Mac.qap", std::string(mac.begin(), mac.end()));
  dir.write("Appearances/" + long_name, std::string(blue.begin(), blue.end()));
  dir.mkdir("Appearances/sub");
  AppearanceSelection s;
  std::vector<AppearanceSelection::Item> items = s.list(nullptr);
  // Five items: the default, a separator, then the three files in name order. The sub folder is
  // not listed.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].text, "Evil Chiaroscuro");
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[2].text, "Blue.qap");
  EXPECT_TRUE(items[2].is_file);

  s.choose(items, 2);
  EXPECT_EQ(theme_colour(theme::kListText), 0x0000FFu);
  EXPECT_EQ(s.name(), "Blue.qap");
  // Choosing a file sets the name but leaves the theme number at 0.
  EXPECT_EQ(s.theme(), 0);
  s.choose(items, 3);  // made for another platform: refused with an alert
  EXPECT_EQ(alerts.size(), 1u);
  // A refused file leaves the earlier choice and its colours in place.
  EXPECT_EQ(s.name(), "Blue.qap");
  s.choose(items, 4);
  std::vector<uint8_t> record = s.save();
  AppearanceSelection restored;
  apply_appearance({});
  restored.load(record);
  EXPECT_EQ(restored.name(), long_name);
  EXPECT_EQ(theme_colour(theme::kListText), 0x0000FFu);

  // A stored file that has gone: an alert, and the default stays.
  apply_appearance({});
  std::vector<uint8_t> gone = restored.save();
  // Changing byte 21 makes the record name a file that is not in the folder, so loading raises the
  // alert.
  gone[21] = 'X';
  AppearanceSelection missing;
  missing.load(gone);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[1].message.rfind("An error occurred while loading the Appearance file:\r\r", 0), 0u);
  EXPECT_LE(alerts[1].message.size(), 255u);
}

TEST_F(AppearanceTest, InstalledIconSetsAndTheirFallbacks) {
  // An icon set whose entry 40 has a red 16 x 16 picture and nothing else.
  std::vector<uint8_t> picture(8, 0);
  // Width and height 16 as big-endian words, byte 5 set to 8, four bytes 0, FF, 0, 0, then 256
  // zero bytes, one per pixel. The test expects the centre pixel drawn red, 0xFF0000.
  write_be16(picture.data(), 16);
  write_be16(picture.data() + 2, 16);
  picture[5] = 8;
  picture.insert(picture.end(), {0, 0xFF, 0, 0});
  picture.resize(picture.size() + 16 * 16, 0);
  std::vector<uint8_t> set(3072, 0);
  // The set starts with a 3072-byte table of 16-byte entries. Entry 40's first word points just
  // past the table, where the picture is appended. Every other entry stays zero.
  write_be32(set.data() + 16 * 40, 3072);
  set.insert(set.end(), picture.begin(), picture.end());
  // Section 4 carries the icon set, placed right after the 136-byte header.
  std::vector<uint8_t> data = appearance(136, {{4, {136, static_cast<uint32_t>(set.size())}}});
  data.insert(data.end(), set.begin(), set.end());
  apply_appearance(data);
  // Draws one icon into a 16 × 16 context and returns its middle pixel.
  auto centre = [](unsigned id) {
    DrawContext c(16, 16);
    Rect t{0, 0, 16, 16};
    draw_icon(id, c, &t, 0, 0);
    return c.pixel(8, 8);
  };
  EXPECT_EQ(centre(40), 0xFF0000u);
  uint32_t default_text_icon = 0;
  {
    apply_appearance({});
    default_text_icon = centre(18);
    apply_appearance(data);
  }
  EXPECT_EQ(centre(18), default_text_icon);  // both offsets 0: the default's icon

  // A set of 3,071 bytes is ignored altogether.
  std::vector<uint8_t> short_set = appearance(136, {{4, {136, 3071}}});
  // The file keeps room for the whole table; only the section's stated length, 3071, is one byte
  // short of the 3072-byte table.
  short_set.resize(136 + 3072, 0);
  std::memcpy(short_set.data() + 136, set.data(), 3071);
  apply_appearance(short_set);
  EXPECT_NE(centre(40), 0xFF0000u);
}

}  // namespace
}  // namespace vh
