/*
 * These tests cover time values (milliseconds, with 0 meaning "no date"), their conversion to and
 * from date records, text formatting, and date parsing. ZoneScope switches the process time zone
 * through TZ and tzset for one test body and restores it afterwards. The record conversions are
 * checked against the C library's gmtime_r over the whole supported range. The fast DateFormatter
 * is checked against the general date_text for many flag sets and zones.
 */
#include "services/date_time.h"
#include "services/date_formatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace vh {
namespace {

using namespace date_flags;

// Milliseconds: 3,255,862,029,000 − 3,255,811,200,000 = 50,829,000 ms, which is 14 h 7 min 9 s
// after midnight.
constexpr TimeValue k2003_03_05_140709 = 3'255'862'029'000;
constexpr TimeValue k2003_03_05 = 3'255'811'200'000;
constexpr TimeValue k2000_02_29 = 3'160'771'200'000;
constexpr TimeValue k2100_01_01 = 6'311'433'600'000;
constexpr TimeValue k3000_01_01 = 34'712'668'800'000;

// Runs a test body in a chosen time zone and restores the old one.
class ZoneScope {
 public:
  // Remembers whether TZ was set and its text, so the destructor can restore it or unset it again.
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

DateRecord record(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateRecord r;
  r.year = static_cast<int16_t>(y);
  r.month = static_cast<int16_t>(mo);
  r.day = static_cast<int16_t>(d);
  r.hour = static_cast<int16_t>(h);
  r.minute = static_cast<int16_t>(mi);
  r.second = static_cast<int16_t>(s);
  return r;
}

TEST(TimeValues, Sources) {
  EXPECT_EQ(from_file_time(0), 0);
  // 2003-03-05 14:07:09 UTC as a count of 100 ns since 1601.
  EXPECT_EQ(from_file_time(126'913'468'290'000'000ull), k2003_03_05_140709);
  EXPECT_EQ(from_unix_time(0, 0), kUnixEpochTimeValue);
  // 1 s and 999,999,999 ns give 1999 ms; the part below a millisecond is dropped.
  EXPECT_EQ(from_unix_time(1, 999'999'999), kUnixEpochTimeValue + 1999);
  TimeValue t = now();
  EXPECT_GT(t, 4'000'000'000'000);  // after 2026
  EXPECT_LT(t, k2100_01_01);
}

TEST(TimeValues, ZoneOffsetFollowsTheZone) {
  ZoneScope zone("UTC-1");  // POSIX sign: one hour east of UTC
  EXPECT_EQ(zone_offset(), 3600);
  // Nested scopes are destroyed in reverse order: west first puts back "UTC-1", then zone restores
  // the original TZ.
  ZoneScope west("UTC+5");
  EXPECT_EQ(zone_offset(), -5 * 3600);
}

TEST(DateRecords, KnownDates) {
  DateRecord r = to_date_record(k2003_03_05_140709);
  EXPECT_EQ(r.year, 2003);
  EXPECT_EQ(r.month, 3);
  EXPECT_EQ(r.day, 5);
  EXPECT_EQ(r.hour, 14);
  EXPECT_EQ(r.minute, 7);
  EXPECT_EQ(r.second, 9);
  // Weekdays run from 1 for Monday to 7 for Sunday (see the gmtime_r comparison below).
  EXPECT_EQ(r.weekday, 3);  // Wednesday

  r = to_date_record(k2100_01_01);
  EXPECT_EQ(r.year, 2100);
  EXPECT_EQ(r.weekday, 5);  // Friday
  r = to_date_record(k2100_01_01 + 59LL * 86'400'000);
  EXPECT_EQ(r.month, 3);  // 2100 is not a leap year: day 60 is 1 March
  EXPECT_EQ(r.day, 1);

  r = to_date_record(k2000_02_29);
  EXPECT_EQ(r.month, 2);
  EXPECT_EQ(r.day, 29);
  EXPECT_EQ(from_date_record(r), k2000_02_29);
}

TEST(DateRecords, OutOfRangeValuesClampToTheYear3000) {
  // Negative values, values past 3000-01-01 and INT64_MIN all give 3000-01-01, a Wednesday.
  for (TimeValue v : {TimeValue{-1}, k3000_01_01 + 1, TimeValue{INT64_MIN}}) {
    DateRecord r = to_date_record(v);
    EXPECT_EQ(r.year, 3000);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 1);
    EXPECT_EQ(r.weekday, 3);
  }
  // A date before 1900 gives 0, the "no date" value; a date past 3000 clamps to 3000-01-01.
  EXPECT_EQ(from_date_record(record(1899, 12, 31)), 0);
  EXPECT_EQ(from_date_record(record(3001, 6, 1)), k3000_01_01);
  // The month is clamped, the day is not checked.
  EXPECT_EQ(from_date_record(record(2003, 14, 1)), from_date_record(record(2003, 12, 1)));
  // 30 February 2003 rolls over to 2 March, because the day is used without a check.
  EXPECT_EQ(from_date_record(record(2003, 2, 30)), from_date_record(record(2003, 3, 2)));
}

TEST(DateRecords, AgreeWithTheCLibraryOverTheWholeRange) {
  std::mt19937_64 random(7);
  // Whole seconds before 3000-01-01. Adding 999 ms below checks that the milliseconds are dropped,
  // since the round trip must give s × 1000.
  std::uniform_int_distribution<int64_t> seconds(0, k3000_01_01 / 1000 - 1);
  for (int i = 0; i < 20000; ++i) {
    int64_t s = seconds(random);
    DateRecord r = to_date_record(s * 1000 + 999);
    // Subtracting the epoch's seconds turns the count into Unix time, which is negative for dates
    // before 1970.
    time_t unix_time = static_cast<time_t>(s - kUnixEpochTimeValue / 1000);
    struct tm expected {};
    ASSERT_TRUE(gmtime_r(&unix_time, &expected));
    ASSERT_EQ(r.year, expected.tm_year + 1900) << s;
    ASSERT_EQ(r.month, expected.tm_mon + 1) << s;
    ASSERT_EQ(r.day, expected.tm_mday) << s;
    ASSERT_EQ(r.hour, expected.tm_hour) << s;
    ASSERT_EQ(r.minute, expected.tm_min) << s;
    ASSERT_EQ(r.second, expected.tm_sec) << s;
    ASSERT_EQ(r.weekday, expected.tm_wday == 0 ? 7 : expected.tm_wday) << s;
    ASSERT_EQ(from_date_record(r), s * 1000) << s;
  }
}

TEST(DateText, FormsUsedByTheWindows) {
  ZoneScope zone("UTC0");
  struct Case {
    uint32_t flags;
    const char* text;
  } cases[] = {
      {0x620, "05 Mar 2003, 02:07:09 PM"},
      {0x540, "03/03/05 02:07 PM"},
      {0x420, "05 Mar 2003"},
      {0x10, "5 March 2003"},
      {0x90, "Wednesday, 5 March 2003"},
      {0xA0, "Wed, 05 Mar 2003"},
      {0xC0, "Wed 03/03/05"},
      {0x1300, "14:07:09"},
      {0x1100, "14:07"},
      {0x1320, "05 Mar 2003, 14:07:09"},
      {0x100, "02:07 PM"},
  };
  // Each flag word is checked against 2003-03-05 14:07:09 in UTC.
  for (const Case& c : cases) EXPECT_EQ(date_text(k2003_03_05_140709, c.flags), c.text) << std::hex << c.flags;
}

TEST(DateText, NoDateAndTwelveHourEdges) {
  EXPECT_EQ(date_text(0, 0x620), "-");
  char one[1];
  // A capacity of 0 writes nothing and returns 0.
  EXPECT_EQ(vh::date_text(0, one, 0, 0x620), 0u);
  EXPECT_EQ(date_text(k2003_03_05, 0x300), "12:00:00 AM");
  EXPECT_EQ(date_text(k2003_03_05 + 12 * 3'600'000LL, 0x100), "12:00 PM");
  // Capacity cuts, and the time part needs six characters of room.
  char buffer[16];
  // 13 characters hold the 11-character date, but the 2 left over are fewer than the 6 the time
  // part needs, so the time is left out.
  EXPECT_EQ(vh::date_text(k2003_03_05_140709, buffer, 13, 0x320), 11u);
  EXPECT_EQ(std::string(buffer, 11), "05 Mar 2003");
  // Capacity 4 returns the first 4 characters of the date.
  EXPECT_EQ(vh::date_text(k2003_03_05_140709, buffer, 4, 0x20), 4u);
  // A flag word of 0 formats a date record as a short date.
  EXPECT_EQ(vh::date_record_text(to_date_record(k2003_03_05), buffer, sizeof buffer, 0), 11u);
  // The raw form needs 31 characters.
  EXPECT_EQ(vh::date_text(k2003_03_05, buffer, sizeof buffer, 0), 0u);
  // The string form with flags 0 is the raw millisecond count in decimal.
  EXPECT_EQ(date_text(k2003_03_05, 0), "3255811200000");
}

TEST(DateText, LocalTimeCanCrossTheYear) {
  ZoneScope zone("UTC-1");
  TimeValue new_year_eve = 4'007'748'600'000;  // 2026-12-31 23:30 UTC
  // At UTC+1, 23:30 UTC on 31 December is 00:30 on 1 January, so this form moves into the next
  // year while 0x220 keeps the UTC date.
  EXPECT_EQ(date_text(new_year_eve, 0x620), "01 Jan 2027, 12:30:00 AM");
  EXPECT_EQ(date_text(new_year_eve, 0x220), "31 Dec 2026, 11:30:00 PM");
}

TEST(ParseDate, Examples) {
  ZoneScope zone("UTC0");
  struct Case {
    const char* text;
    TimeValue value;
  } cases[] = {
      {"03/03/05", k2003_03_05},
      {"70/1/1", 2'208'988'800'000},
      {"5 Mar 2003", k2003_03_05},
      {"Mar 5 2003", k2003_03_05},
      {"march 5, 2003", k2003_03_05},
      {"5 MARCH 2003", k2003_03_05},
      {"Wed, 05 Mar 2003, 02:07:09 PM", k2003_03_05_140709},
      {"05 Mar 2003 14:07:09", k2003_03_05_140709},
      {"2003/3/5 2:07 PM", k2003_03_05 + 14 * 3'600'000LL + 7 * 60'000},
      {"5 Mar 03", 0},
      {"1850/1/1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_date(c.text, 0), c.value) << c.text;
}

TEST(ParseDate, TimeAloneIsToday) {
  ZoneScope zone("UTC0");
  DateRecord today = now_as_date_record(true);
  TimeValue midnight = from_date_record(record(today.year, today.month, today.day));
  EXPECT_EQ(parse_date("14:30", 0), midnight + (14 * 60 + 30) * 60'000LL);
  EXPECT_EQ(parse_date("2:30 PM", 0), midnight + (14 * 60 + 30) * 60'000LL);
  EXPECT_EQ(parse_date("12:00 AM", 0), midnight);
  // Empty or unreadable text falls back to today's midnight instead of 0.
  EXPECT_EQ(parse_date("", 0), midnight);
  EXPECT_EQ(parse_date("nonsense", 0), midnight);
}

TEST(ParseDate, LocalInputBecomesUniversal) {
  ZoneScope zone("UTC-1");
  // At UTC+1, local midnight is 23:00 UTC the day before, hence one hour less; the 0x400 form
  // shifts the other way.
  EXPECT_EQ(parse_date("5 Mar 2003", 0x800), k2003_03_05 - 3'600'000);
  EXPECT_EQ(parse_date("5 Mar 2003", 0x400), k2003_03_05 + 3'600'000);
  // A text with no usable date stays "no date" in any zone.
  EXPECT_EQ(parse_date("5 Mar 03", 0x800), 0);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// The fast formatter agrees with date_text for every flag set it serves and
// for dates across its whole range, both zones.
TEST(DateFormatter, AgreesWithTheGeneralFormatter) {
  std::mt19937_64 random(5);
  for (const char* zone : {"UTC0", "EST5EDT", "NZST-12"}) {
    // Set directly instead of through ZoneScope; TZ is unset after the loop.
    setenv("TZ", zone, 1);
    tzset();
    for (uint32_t flags : {0x620u, 0x540u, 0x20u, 0x40u, 0x120u, 0x1540u, 0x1620u, 0x320u, 0x6A0u, 0x10u}) {
      DateFormatter fast(flags);
      char a[64], b[128];
      for (int i = 0; i < 20000; ++i) {
        // Spans −40,000,000,000 to just under 34,760,000,000,000 ms, so negatives and values past
        // 3000-01-01 are included and the clamping gets exercised.
        TimeValue v = static_cast<TimeValue>(random() % 34'800'000'000'000ull) - 40'000'000'000;
        // Every seventh value is rounded toward zero to a whole day.
        if (i % 7 == 0) v = (v / 86'400'000) * 86'400'000;  // midnights
        size_t n = fast.format(v, a);
        size_t m = date_text(v, b, sizeof b, flags);
        ASSERT_EQ(std::string(a, n), std::string(b, m)) << zone << " flags " << flags << " value " << v;
      }
      char z[8];
      // Value 0 formats as "-" for every flag set.
      ASSERT_EQ(std::string(z, fast.format(0, z)), "-");
    }
  }
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace vh
