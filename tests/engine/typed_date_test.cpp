// Typed dates: every documented form read exactly, and texts that are no
// date refused instead of read as some day.
#include "engine/typed_date.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace vh {
namespace {

// Fixture that sets TZ to UTC for each test and afterwards puts back exactly what TZ held before,
// so expected values never depend on the machine's zone.
class TypedDates : public ::testing::Test {
 protected:
  // Local time is universal time here, so a date's value is known exactly.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    if (tz) old_tz_ = tz;
    // This flag tells an absent TZ from an empty one, so TearDown can unset the first and restore
    // the second.
    had_tz_ = tz != nullptr;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (had_tz_) ::setenv("TZ", old_tz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // Builds an expected value from calendar fields read as universal time: timegm gives seconds
  // since 1970, which are multiplied by 1000 and shifted by kUnixEpochTimeValue. For utc(2003, 3,
  // 5), tm_year is 103 and tm_mon is 2, since struct tm counts years from 1900 and months from 0.
  static TimeValue utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<TimeValue>(::timegm(&t)) * 1000 + kUnixEpochTimeValue;
  }

 private:
  std::string old_tz_;
  bool had_tz_ = false;
};

// A form with a written time reports has_time even when the time is midnight: "5 Mar 2003 12:00
// am" equals utc(2003, 3, 5) but expects true.
TEST_F(TypedDates, DocumentedFormsAreRead) {
  struct Case {
    const char* text;
    TimeValue value;
    bool has_time;
  } cases[] = {
      {"2003-03-05", utc(2003, 3, 5), false},
      {"2003-3-5", utc(2003, 3, 5), false},
      {"2003-03-05T14:30", utc(2003, 3, 5, 14, 30), true},
      {"2003-03-05 14:30:15", utc(2003, 3, 5, 14, 30, 15), true},
      {"2000-02-29", utc(2000, 2, 29), false},
      {"1900-01-02", utc(1900, 1, 2), false},
      {"2999-12-31", utc(2999, 12, 31), false},
      {"5 Mar 2003", utc(2003, 3, 5), false},
      {"5 March 2003", utc(2003, 3, 5), false},
      {"05 mar 2003", utc(2003, 3, 5), false},
      {"Mar 5 2003", utc(2003, 3, 5), false},
      {"March 5, 2003", utc(2003, 3, 5), false},
      {"Wed, 5 Mar 2003", utc(2003, 3, 5), false},
      {"Wednesday 5 MARCH 2003", utc(2003, 3, 5), false},
      {"2003/3/5", utc(2003, 3, 5), false},
      {"2003/03/05", utc(2003, 3, 5), false},
      {"03/3/5", utc(2003, 3, 5), false},
      {"99/12/31", utc(1999, 12, 31), false},
      {"5 Mar 2003 14:30", utc(2003, 3, 5, 14, 30), true},
      {"5 Mar 2003 2:30 PM", utc(2003, 3, 5, 14, 30), true},
      {"5 Mar 2003 12:00 am", utc(2003, 3, 5), true},
      {"2003/3/5 09:05:07", utc(2003, 3, 5, 9, 5, 7), true},
  };
  for (const Case& c : cases) {
    std::optional<TypedDate> d = read_typed_date(c.text);
    // ASSERT stops the test before an empty result is dereferenced, and the text names the failing
    // case.
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->value, c.value) << c.text;
    EXPECT_EQ(d->has_time, c.has_time) << c.text;
  }
}

TEST_F(TypedDates, TextsThatAreNoDateAreRefused) {
  // Refused are impossible days (a leap day in 2003), years before 1900 or after 2999, trailing
  // text, partial times, 12-hour times outside 1 to 12, and a weekday that contradicts the date (5
  // March 2003 is a Wednesday).
  for (const char* text : {"0", "99", "1/2", "Feb 30", "32 Jan 2030", "12345678901234567890", "", " ", "-1",
                           "yesterdayish", "now", "14:30", "Mar 2003", "2003", "2003-02-30", "2003-13-01",
                           "2003-00-10", "1899-12-31", "3000-01-01", "+2003-03-05", "2003-03-05x", "2003-03-05T",
                           "2003-03-05T14", "2003-03-05T24:00", "2003-03-05 14:3", "30 Feb 2003", "Feb 29 2003",
                           "0 Mar 2003", "5 Mar 03", "5 Mar 20030", "5th Mar 2003", "5 Mar 2003 25:00",
                           "5 Mar 2003 14:60", "5 Mar 2003 14:30 XM", "5 Mar 2003 13:00 PM", "5 Mar 2003 0:30 AM",
                           "5 Mar 2003 junk", "Thu, 5 Mar 2003", "Mon Mar 5 2003", "2003/3", "1/2/3",
                           "2003/3/5/7", "2003/13/1", "2003//5", "5 Mar 2003 14:30 PM extra"}) {
    // The quotes make the empty and blank inputs visible in the failure message.
    EXPECT_FALSE(read_typed_date(text)) << "\"" << text << "\" was read as a date";
  }
}

}  // namespace
}  // namespace vh
