// The one builder of search criteria both front ends use: whole days,
// date-times, ranges the wrong way round, open ends, undated items, sizes
// in KB, and the texts cut to what the criteria hold.
#include "engine/search_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace vh {
namespace {

constexpr TimeValue kDay = 86'400'000;
constexpr TimeValue kMinute = 60'000;
constexpr TimeValue kEnd = INT64_MAX;

class SearchRequestTest : public ::testing::Test {
 protected:
  // Local time is universal time here, so a date's value is known exactly.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz, had_tz_ = true;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (had_tz_) ::setenv("TZ", old_tz_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  static TimeValue utc(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return static_cast<TimeValue>(::timegm(&t)) * 1000 + kUnixEpochTimeValue;
  }
  // A date as the front ends read it; none for a null text.
  static std::optional<TypedDate> date(const char* text) {
    if (!text) return std::nullopt;
    std::optional<TypedDate> d = read_typed_date(text);
    EXPECT_TRUE(d) << text;
    return d;
  }

 private:
  std::string old_tz_;
  bool had_tz_ = false;
};

TEST_F(SearchRequestTest, DatesAndSizesBecomeTheseBounds) {
  const TimeValue jan1 = utc(2003, 1, 1), jan2 = utc(2003, 1, 2), jan6 = utc(2003, 1, 6);
  const TimeValue y2010 = utc(2010, 1, 1), mar5 = utc(2003, 3, 5);
  struct Case {
    const char* from;  // the dates (the modified range, or the created one)
    const char* to;
    std::optional<uint64_t> size_min, size_max;
    TimeValue low, high;           // the date bounds expected
    uint64_t size_from, size_to;   // the size bounds expected
    bool size_on;
  } cases[] = {
      // Nothing asked: no range at all.
      {nullptr, nullptr, {}, {}, 0, 0, 0, 0, false},
      // A day as the upper end: that whole day, nothing of the next; an
      // open lower end starts after the undated items' 0.
      {nullptr, "2003-01-01", {}, {}, 1, jan2 - 1, 0, 0, false},
      {"2003-01-01", "2003-01-01", {}, {}, jan1, jan2 - 1, 0, 0, false},
      {"1 Jan 2003", "2003/1/1", {}, {}, jan1, jan2 - 1, 0, 0, false},
      // The wrong way round: exchanged, the later day still whole.
      {"2003-01-06", "2003-01-01", {}, {}, jan1, jan6 + kDay - 1, 0, 0, false},
      // An open upper end.
      {"2003-01-02", nullptr, {}, {}, jan2, kEnd, 0, 0, false},
      // Date-times are that moment, at either end.
      {"2010-01-01 10:30", "2010-01-01T12:00", {}, {}, y2010 + 630 * kMinute, y2010 + 720 * kMinute, 0, 0, false},
      {nullptr, "2010-01-01 10:30", {}, {}, 1, y2010 + 630 * kMinute, 0, 0, false},
      // A time and a day of the same date are in order: to the day's end.
      {"2010-01-01 10:30", "2010-01-01", {}, {}, y2010 + 630 * kMinute, y2010 + kDay - 1, 0, 0, false},
      {"2010-01-01 10:30", "2010-01-01 09:00", {}, {}, y2010 + 540 * kMinute, y2010 + 630 * kMinute, 0, 0, false},
      {"2010-01-02", "2010-01-01 23:00", {}, {}, y2010 + 23 * 60 * kMinute, y2010 + 2 * kDay - 1, 0, 0, false},
      {"Wed, 5 Mar 2003", "5 March 2003", {}, {}, mar5, mar5 + kDay - 1, 0, 0, false},
      // Sizes in KB, both ends included, either way round, open upwards.
      {nullptr, nullptr, 1, 2, 0, 0, 1024, 2048, true},
      {nullptr, nullptr, 2, 1, 0, 0, 1024, 2048, true},
      {nullptr, nullptr, 2, {}, 0, 0, 2048, UINT64_MAX, true},
      {nullptr, nullptr, {}, 3, 0, 0, 0, 3072, true},
      // At most nothing: the empty items, a range all the same.
      {nullptr, nullptr, {}, 0, 0, 0, 0, 0, true},
      {nullptr, nullptr, 0, 0, 0, 0, 0, 0, true},
      // More KB than bytes can count: as many as can.
      {nullptr, nullptr, {}, UINT64_MAX / 1024 + 1, 0, 0, 0, UINT64_MAX, true},
  };
  for (const Case& c : cases) {
    std::string label = std::string(c.from ? c.from : "-") + " to " + (c.to ? c.to : "-");
    if (c.size_min) label += " min " + std::to_string(*c.size_min);
    if (c.size_max) label += " max " + std::to_string(*c.size_max);
    // The same bounds for the modified range and for the created one, each
    // leaving the other off.
    for (bool modified : {true, false}) {
      SearchRequest r;
      (modified ? r.modified_from : r.created_from) = date(c.from);
      (modified ? r.modified_to : r.created_to) = date(c.to);
      r.size_min_kb = c.size_min;
      r.size_max_kb = c.size_max;
      SearchCriteria k = search_criteria(r);
      EXPECT_EQ(modified ? k.modified_from : k.created_from, c.low) << label;
      EXPECT_EQ(modified ? k.modified_to : k.created_to, c.high) << label;
      EXPECT_EQ(modified ? k.created_from : k.modified_from, 0) << label;
      EXPECT_EQ(modified ? k.created_to : k.modified_to, 0) << label;
      EXPECT_EQ(k.size_from, c.size_from) << label;
      EXPECT_EQ(k.size_to, c.size_to) << label;
      EXPECT_EQ((k.options & kSearchSizeBounded) != 0, c.size_on) << label;
    }
  }
}

TEST_F(SearchRequestTest, NamesAndTypesAreCutToWhatTheCriteriaHold) {
  SearchRequest r;
  r.name_text = std::string(300, 'a');
  r.name_encoding = 1;
  r.phrase = true;
  r.type_text = std::string(70, 't');
  SearchCriteria k = search_criteria(r);
  EXPECT_EQ(k.name_text.view(), std::string(255, 'a'));
  EXPECT_EQ(k.name_encoding, 0);  // Windows-1252 holds it: it travels so, and finds the same names
  EXPECT_EQ(k.options, kSearchExactPhrase);
  std::string cyrillic;
  for (int i = 0; i < 200; ++i) cyrillic += "\xD0\x96";  // Ж
  r.name_text = cyrillic;
  EXPECT_EQ(search_criteria(r).name_text.view(), cyrillic.substr(0, 254));  // cut between characters
  EXPECT_EQ(search_criteria(r).name_encoding, 1);
  EXPECT_EQ(k.type_text.view(), std::string(63, 't'));
  EXPECT_EQ(k.maximum_results, 0u);
  r = SearchRequest{};
  r.name_text = "beach party";
  k = search_criteria(r);
  EXPECT_EQ(k.name_text.view(), "beach party");
  EXPECT_EQ(k.options, 0u);
  EXPECT_EQ(k.name_encoding, 0);
}

}  // namespace
}  // namespace vh
