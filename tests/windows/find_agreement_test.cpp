// The Find window and the companion's find, given the same request over the
// same catalogs, find the same items: whole days, date-times, ranges the
// wrong way round, open ends, undated items and size bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/date_time.h"
#include "support/cli_runner.h"
#include "windows/find_fixture.h"

namespace vh {
namespace {

// What the Find window's full panel is given; a null pair leaves that part
// unticked.
struct Boxes {
  const char* modified_low = nullptr;
  const char* modified_high = nullptr;
  const char* created_low = nullptr;
  const char* created_high = nullptr;
  const char* size_low = nullptr;
  const char* size_high = nullptr;
};

struct Case {
  Boxes window;
  const char* companion;  // the companion's options
  std::vector<std::string> found;
};

struct FindAgreementTest : test::FindFixture {
  std::string old_tz;
  bool had_tz = false;
  TimeValue day = 0;  // 1 January 2003, local midnight

  void SetUp() override {
    FindFixture::SetUp();
    // An hour east of universal time, for the window and the companion
    // alike: a day is not a day of universal time.
    if (const char* tz = std::getenv("TZ")) old_tz = tz, had_tz = true;
    ::setenv("TZ", "UTC-1", 1);
    ::tzset();
    day = parse_date("1 Jan 2003", date_flags::kFromLocal);
    ASSERT_EQ(day, 3'250'364'400'000);  // 31 Dec 2002 23:00 UTC
    auto at = [&](TimeValue offset) { return std::to_string(day + offset); };
    constexpr TimeValue kHour = 3'600'000;
    put_catalog("Dates", "Dates/\n"
                         "  undated.txt | size=0\n"
                         "  before.txt | size=1024 mod=" + at(-1) + "\n"
                         "  first.txt | size=1025 mod=" + at(0) + " created=" + at(0) + "\n"
                         "  noon.txt | size=1536 mod=" + at(10 * kHour + 30 * 60'000) + "\n"
                         "  last.txt | size=2048 mod=" + at(test::kDay - 1) + " created=" + at(test::kDay - 1) + "\n"
                         "  next.txt | size=5000 mod=" + at(test::kDay) + " created=" + at(test::kDay) + "\n"
                         "  later.txt | size=90000 mod=" + at(5 * test::kDay + 12 * kHour) + "\n");
    start();
    if (!find().full_panel()) command(command::kFindMoreOrLess, find().window());
    tick("tknm", false);
  }
  void TearDown() override {
    if (had_tz) ::setenv("TZ", old_tz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    FindFixture::TearDown();
  }

  // The items the Find window lists, sorted.
  std::vector<std::string> window_finds(const Boxes& b) {
    auto pair = [&](const char* tick_id, const char* low_id, const char* high_id, const char* low, const char* high) {
      tick(tick_id, low || high);
      box(low_id)->set_text(low ? low : "");
      box(high_id)->set_text(high ? high : "");
    };
    pair("tkdm", "dtml", "dtmh", b.modified_low, b.modified_high);
    pair("tkdc", "dtcl", "dtch", b.created_low, b.created_high);
    pair("tksz", "sizl", "sizh", b.size_low, b.size_high);
    close_alerts();
    run_find();
    std::vector<std::string> out = listed();
    std::sort(out.begin(), out.end());
    return out;
  }
  // The items the companion prints, sorted.
  std::vector<std::string> companion_finds(const std::string& options) {
    test::Result r = test::cli("--catalogs '" + catalogs_path() + "' find " + options, false);
    std::vector<std::string> out;
    for (size_t at = 0; at < r.out.size();) {
      size_t end = r.out.find('\n', at);
      if (end == std::string::npos) end = r.out.size();
      std::string line = r.out.substr(at, end - at);
      size_t tab = line.find('\t');
      // catalog TAB path TAB size...
      if (tab != std::string::npos)
        out.push_back(line.substr(0, tab) + ":" + line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
      at = end + 1;
    }
    std::sort(out.begin(), out.end());
    EXPECT_EQ(r.status, out.empty() ? 1 : 0) << options << "\n" << r.out;
    return out;
  }
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::vector<std::string> expected = c.found;
      for (std::string& s : expected) s = "Dates:" + s;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(companion_finds(c.companion), expected) << "companion: " << c.companion;
      EXPECT_EQ(window_finds(c.window), expected) << "window, as the companion's " << c.companion;
    }
  }
};

TEST_F(FindAgreementTest, DateRangesFindTheSameItems) {
  check({
      // A day given as the upper end includes that whole day and nothing
      // of the next; undated items are never found by a date range.
      {{nullptr, "2003-01-01"}, "--modified-to 2003-01-01", {"before.txt", "first.txt", "noon.txt", "last.txt"}},
      {{"", "01 Jan 2003"}, "--modified-to '1 Jan 2003'", {"before.txt", "first.txt", "noon.txt", "last.txt"}},
      {{"2003-01-01", "2003-01-01"}, "--modified-from 2003-01-01 --modified-to 2003-01-01",
       {"first.txt", "noon.txt", "last.txt"}},
      // The wrong way round: exchanged, the later day still taken whole.
      {{"6 Jan 2003", "1 Jan 2003"}, "--modified-from 2003-01-06 --modified-to 2003-01-01",
       {"first.txt", "noon.txt", "last.txt", "next.txt", "later.txt"}},
      {{"2003-01-02", "2002-12-31"}, "--modified-from 2003-01-02 --modified-to 2002-12-31",
       {"before.txt", "first.txt", "noon.txt", "last.txt", "next.txt"}},
      // Only a lower end: everything dated from then on.
      {{"2003-01-02", ""}, "--modified-from 2003-01-02", {"next.txt", "later.txt"}},
      // Date-times are exact instants, each end included.
      {{"2003-01-01 10:30", "2003-01-02"}, "--modified-from '2003-01-01 10:30' --modified-to 2003-01-02",
       {"noon.txt", "last.txt", "next.txt"}},
      {{"", "2003-01-01 10:30"}, "--modified-to 2003-01-01T10:30", {"before.txt", "first.txt", "noon.txt"}},
      // The created range is its own.
      {{.created_low = "1 Jan 2003", .created_high = "1 Jan 2003"},
       "--created-from 2003-01-01 --created-to 2003-01-01",
       {"first.txt", "last.txt"}},
      {{.created_low = "2 Jan 2003", .created_high = "1 Jan 2003"},
       "--created-from 2003-01-02 --created-to 2003-01-01",
       {"first.txt", "last.txt", "next.txt"}},
  });
}

TEST_F(FindAgreementTest, SizeBoundsFindTheSameItems) {
  check({
      // Kilobytes of 1024 bytes, both ends included.
      {{.size_low = "1", .size_high = "2"}, "--size-min 1 --size-max 2",
       {"before.txt", "first.txt", "noon.txt", "last.txt"}},
      {{.size_low = "2", .size_high = "1"}, "--size-min 2 --size-max 1",
       {"before.txt", "first.txt", "noon.txt", "last.txt"}},
      {{.size_low = "2", .size_high = ""}, "--size-min 2", {"last.txt", "next.txt", "later.txt"}},
      {{.size_low = "", .size_high = "1"}, "--size-max 1", {"undated.txt", "before.txt"}},
      // At most nothing: the empty items only, not every item.
      {{.size_low = "", .size_high = "0"}, "--size-max 0", {"undated.txt"}},
      {{.size_low = "0", .size_high = "0"}, "--size-min 0 --size-max 0", {"undated.txt"}},
  });
}

}  // namespace
}  // namespace vh
