// The fast date formatter: days to a civil date in constant time.
#include "services/date_formatter.h"

#include <cstring>

namespace vh {
namespace {

constexpr const char* kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int64_t kDayMs = 86'400'000;
// 1900-01-01 and 3000-01-01 as time values.
constexpr TimeValue kFirst = 0;
constexpr TimeValue kLast = 34'712'668'800'000;

// Year, month (1-12) and day (1-31) of a count of days since 1970-01-01.
void civil_from_days(int64_t z, int& year, int& month, int& day) {
  // Days are split into 400-year eras of 146097 days, with negatives rounded down to the earlier
  // era, and years run from March so the leap day falls at their end.
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year that started the calendar year before,
  // hence the added one.
  year = static_cast<int>(y + (month <= 2));
}

char* two(char* p, int v) {
  // Only the last two digits are written, so a year of 2024 gives "24".
  p[0] = static_cast<char>('0' + v / 10 % 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

}  // namespace

DateFormatter::DateFormatter(uint32_t flags) : flags_(flags) {
  using namespace date_flags;
  uint32_t date = flags & (kLongDate | kShortDate | kNumericDate);
  // Only short or numeric dates without a weekday take the fast path; everything else goes through
  // date_text.
  fast_ = (date == kShortDate || date == kNumericDate) && !(flags & kWeekday);
  if (flags & kToLocal) offset_ms_ = int64_t{zone_offset()} * 1000;
}

size_t DateFormatter::format(TimeValue value, char* out) const {
  using namespace date_flags;
  // A zero time value is written as "-".
  if (value == 0) {
    out[0] = '-';
    return 1;
  }
  TimeValue local = value + offset_ms_;
  // The general formatter is given the original value and flags, not the shifted one.
  if (!fast_ || local < kFirst || local >= kLast) return date_text(value, out, 40, flags_);
  int64_t unix_ms = local - kUnixEpochTimeValue;
  // Division rounds down for times before 1970: -1 ms gives day -1 and 86399 seconds, so 23:59:59.
  int64_t days = unix_ms >= 0 ? unix_ms / kDayMs : (unix_ms - kDayMs + 1) / kDayMs;
  int64_t seconds = (unix_ms - days * kDayMs) / 1000;
  int year, month, day;
  civil_from_days(days, year, month, day);
  char* p = out;
  bool numeric = flags_ & kNumericDate;
  if (numeric) {
    p = two(p, year % 100);
    *p++ = '/';
    p = two(p, month);
    *p++ = '/';
    p = two(p, day);
  } else {
    p = two(p, day);
    *p++ = ' ';
    std::memcpy(p, kShortMonths[month - 1], 3);
    p += 3;
    *p++ = ' ';
    // The year is written as four digits, from thousands down to ones.
    for (int d = 1000; d > 0; d /= 10) *p++ = static_cast<char>('0' + year / d % 10);
  }
  if (flags_ & (kTime | kSeconds)) {
    if (numeric) {
      *p++ = ' ';
    } else {
      *p++ = ',';
      *p++ = ' ';
    }
    int hour = static_cast<int>(seconds / 3600);
    int minute = static_cast<int>(seconds / 60 % 60);
    int second = static_cast<int>(seconds % 60);
    bool h24 = flags_ & k24Hour;
    // AM or PM is chosen before the hour is folded, so 0 becomes 12 AM and 13 becomes 1 PM.
    const char* half = hour < 12 ? "AM" : "PM";
    if (!h24) {
      if (hour >= 12) hour -= 12;
      if (hour == 0) hour = 12;
    }
    p = two(p, hour);
    *p++ = ':';
    p = two(p, minute);
    if (flags_ & kSeconds) {
      *p++ = ':';
      p = two(p, second);
    }
    if (!h24) {
      *p++ = ' ';
      *p++ = half[0];
      *p++ = half[1];
    }
  }
  // No terminator is written; "25/03/07 14:05:09" gives 17.
  return static_cast<size_t>(p - out);
}

}  // namespace vh
