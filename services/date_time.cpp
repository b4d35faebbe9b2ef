// Time values, date records, date texts and the date parser.
#include "services/date_time.h"

#include <cstdio>
#include <ctime>

#include "services/format.h"
#include "services/number_text.h"
#include "services/text_tables.h"

namespace vh {
namespace {

// A year start with known weekday that conversions count forward from, one year at a time; the
// 1900 anchor has value 0, so it fits every value that is not negative.
struct Anchor {
  int year;
  int64_t value;  // time value of 1 January, 00:00
  int weekday;    // of 1 January, 1 Monday ... 7 Sunday
};
// Latest first; conversions start from the latest anchor that fits.
constexpr Anchor kAnchors[] = {
    {3000, 34'712'668'800'000, 3}, {2100, 6'311'433'600'000, 5}, {2000, 3'155'673'600'000, 6},
    {1990, 2'840'140'800'000, 1},  {1900, 0, 1},
};
constexpr int64_t kDaySeconds = 86'400;

// Gregorian rule: 2000 is a leap year, 2100 is not.
constexpr bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Seconds from 1 January 00:00 to the first of each month; the second entry is 31 days, or
// 2,678,400 s. The leap table below is one day (86,400 s) later from March on.
constexpr int32_t kMonthStartCommon[12] = {0,        2678400,  5097600,  7776000,
                                           10368000, 13046400, 15638400, 18316800,
                                           20995200, 23587200, 26265600, 28857600};
constexpr int32_t kMonthStartLeap[12] = {0,        2678400,  5184000,  7862400,
                                         10454400, 13132800, 15724800, 18403200,
                                         21081600, 23673600, 26352000, 28944000};

const int32_t* month_starts(int year) { return is_leap(year) ? kMonthStartLeap : kMonthStartCommon; }

constexpr const char* kWeekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
constexpr const char* kShortWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kMonths[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
constexpr const char* kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// Reads the real-time clock; from_unix_time cuts the nanoseconds to whole milliseconds.
TimeValue now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return from_unix_time(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
}

// Dividing by 10,000 turns 100 ns units into milliseconds, and the subtraction moves the base from
// 1601 to 1900 (299 years, 72 of them leap).
TimeValue from_file_time(uint64_t file_time) {
  if (file_time == 0) return 0;
  return static_cast<TimeValue>(file_time / 10'000) - 9'435'484'800'000;
}

TimeValue from_unix_time(int64_t seconds, uint32_t nanoseconds) {
  return seconds * 1000 + nanoseconds / 1'000'000 + kUnixEpochTimeValue;
}

// The offset is the one in force now, so every value shifted with it gets today's offset even if
// its own date lies across a daylight-saving change; a failing localtime_r gives 0.
int32_t zone_offset() {
  time_t t = time(nullptr);
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

// Picks an anchor, subtracts whole years, finds the month by table, then splits the rest. Example:
// 2000 anchor plus 2,728,800 s: the year 2000 (366 days) does not fit, March starts too late, so
// February; 50,400 s remain, giving day 1 at 14:00, and the weekday is (6 + 31) % 7 = 2, Tuesday.
DateRecord to_date_record(TimeValue value) {
  uint64_t v = static_cast<uint64_t>(value);
  // Anything past 1 January 3000, and any negative value (huge once unsigned), becomes exactly
  // that instant.
  if (v > static_cast<uint64_t>(kAnchors[0].value)) v = static_cast<uint64_t>(kAnchors[0].value);
  const Anchor* anchor = &kAnchors[4];
  // Starting at index 1 skips the 3000 anchor; a value equal to it is reached by walking years
  // from 2100.
  for (size_t i = 1; i < 5; ++i) {
    if (static_cast<uint64_t>(kAnchors[i].value) <= v) {
      anchor = &kAnchors[i];
      break;
    }
  }
  // Milliseconds are dropped; only whole seconds since the anchor's 1 January remain.
  int64_t seconds = static_cast<int64_t>(v / 1000) - anchor->value / 1000;
  int year = anchor->year;
  int64_t days = 0;
  for (;;) {
    int64_t year_seconds = (is_leap(year) ? 366 : 365) * kDaySeconds;
    if (year_seconds > seconds) break;
    seconds -= year_seconds;
    days += year_seconds / kDaySeconds;
    ++year;
  }
  const int32_t* starts = month_starts(year);
  int month = 0;
  while (month < 11 && starts[month + 1] <= seconds) ++month;
  seconds -= starts[month];
  int64_t day_in_month = seconds / kDaySeconds;
  seconds -= day_in_month * kDaySeconds;
  // Days since the anchor's 1 January, used only for the weekday.
  days += starts[month] / kDaySeconds + day_in_month;

  DateRecord r;
  r.year = static_cast<int16_t>(year);
  r.month = static_cast<int16_t>(month + 1);
  r.day = static_cast<int16_t>(day_in_month + 1);
  r.hour = static_cast<int16_t>(seconds / 3600);
  r.minute = static_cast<int16_t>(seconds / 60 % 60);
  r.second = static_cast<int16_t>(seconds % 60);
  // The result 0 stands for Sunday: the 2000 anchor (6) plus 1 day gives 0, so 2 January 2000
  // becomes 7.
  int weekday = static_cast<int>((anchor->weekday + days) % 7);
  r.weekday = static_cast<int16_t>(weekday == 0 ? 7 : weekday);
  return r;
}

DateRecord now_as_date_record(bool local) {
  TimeValue t = now();
  if (local) t += static_cast<TimeValue>(zone_offset()) * 1000;
  return to_date_record(t);
}

// Years below 1900 give 0 ("no date"); years above 3000 give 1 January 3000. Otherwise whole years
// are added to the latest anchor not after the year. For example, 2003 adds 2000, 2001 and 2002
// (366 + 365 + 365 days).
TimeValue from_date_record(const DateRecord& record) {
  if (record.year < 1900) return 0;
  if (record.year > 3000) return kAnchors[0].value;
  const Anchor* anchor = &kAnchors[4];
  for (const Anchor& a : kAnchors) {
    if (a.year <= record.year) {
      anchor = &a;
      break;
    }
  }
  int64_t year_start = anchor->value;
  for (int y = anchor->year; y < record.year; ++y)
    year_start += is_leap(y) ? 31'622'400'000 : 31'536'000'000;
  // Only the month is clamped. Day, hour, minute and second are not, so day 32 of January lands on
  // 1 February.
  int month = clamp(record.month, 1, 12);
  // The seconds within the year are computed in 32 bits and wrap as such.
  uint32_t s = static_cast<uint32_t>(month_starts(record.year)[month - 1]);
  s += static_cast<uint32_t>(record.day - 1) * 86'400u;
  s += static_cast<uint32_t>(record.hour) * 3'600u;
  s += static_cast<uint32_t>(record.minute) * 60u;
  s += static_cast<uint32_t>(record.second);
  // The seconds within the year are sign-extended, then scaled to milliseconds.
  return static_cast<int64_t>(static_cast<int32_t>(s)) * 1000 + year_start;
}

// With no flags a short date is used. When several date styles are set, numeric wins over short,
// and short over long. For 5 March 2003 the three give "03/03/05", "05 Mar 2003" and "5 March
// 2003"; kWeekday adds "Wed" or "Wednesday" in front.
size_t date_record_text(const DateRecord& record, char* buffer, size_t capacity, uint32_t flags) {
  using namespace date_flags;
  if (flags == 0) flags = kShortDate;
  size_t used = 0;
  bool numeric = false;
  if (flags & (kLongDate | kShortDate | kNumericDate)) {
    // These clamps keep the name-table indexes in range; the year is printed as it stands.
    int weekday = clamp(record.weekday, 1, 7) - 1;
    int month = clamp(record.month, 1, 12) - 1;
    int day = clamp(record.day, 1, 31);
    int year = record.year;
    bool with_weekday = flags & kWeekday;
    if (flags & kNumericDate) {
      numeric = true;
      used = with_weekday ? format_text(buffer, capacity, "%s %2.2i/%2.2i/%2.2i", kShortWeekdays[weekday],
                                       year % 100, month + 1, day)
                          : format_text(buffer, capacity, "%2.2i/%2.2i/%2.2i", year % 100, month + 1, day);
    } else if (flags & kShortDate) {
      used = with_weekday ? format_text(buffer, capacity, "%s, %2.2i %s %i", kShortWeekdays[weekday], day,
                                       kShortMonths[month], year)
                          : format_text(buffer, capacity, "%2.2i %s %i", day, kShortMonths[month], year);
    } else {
      used = with_weekday ? format_text(buffer, capacity, "%s, %i %s %i", kWeekdays[weekday], day,
                                       kMonths[month], year)
                          : format_text(buffer, capacity, "%i %s %i", day, kMonths[month], year);
    }
  }
  // The time is added only with at least 6 bytes left; kSeconds alone is enough to turn it on.
  if ((flags & (kTime | kSeconds)) && capacity - used >= 6) {
    char* out = buffer + used;
    size_t room = capacity - used;
    size_t n = 0;
    // ", " follows a short or long date, " " follows a numeric one, and a time with no date gets
    // no separator.
    if (used) n = format_text(out, room, numeric ? " " : ", ");
    int hour = record.hour;
    if (flags & k24Hour) {
      n += (flags & kSeconds)
               ? format_text(out + n, room - n, "%2.2i:%2.2i:%2.2i", hour, record.minute, record.second)
               : format_text(out + n, room - n, "%2.2i:%2.2i", hour, record.minute);
    } else {
      // 12-hour clock: 0 becomes 12 AM, 12 stays 12 PM, 13 becomes 1 PM.
      const char* half = hour < 12 ? "AM" : "PM";
      if (hour >= 12) hour -= 12;
      if (hour == 0) hour = 12;
      n += (flags & kSeconds) ? format_text(out + n, room - n, "%2.2i:%2.2i:%2.2i %s", hour, record.minute,
                                           record.second, half)
                              : format_text(out + n, room - n, "%2.2i:%2.2i %s", hour, record.minute, half);
    }
    used += n;
  }
  return used;
}

// A value of 0 is "-" whatever the flags. Without any date or time flag, the raw millisecond count
// is written, but only with 31 bytes of room.
size_t date_text(TimeValue value, char* buffer, size_t capacity, uint32_t flags) {
  using namespace date_flags;
  if (value == 0) {
    if (capacity < 1) return 0;
    buffer[0] = '-';
    return 1;
  }
  if (flags & (kLongDate | kShortDate | kNumericDate | kTime | kSeconds)) {
    if (flags & kToLocal) value += static_cast<TimeValue>(zone_offset()) * 1000;
    return date_record_text(to_date_record(value), buffer, capacity, flags);
  }
  // The raw form: the value's decimal digits.
  if (capacity < 31) return 0;
  return format_text(buffer, capacity, "%lli", static_cast<long long>(value));
}

std::string date_text(TimeValue value, uint32_t flags) {
  // The text is cut to what fits in 128 bytes.
  char buffer[128];
  return std::string(buffer, date_text(value, buffer, sizeof buffer, flags));
}

namespace {

enum TokenClass { kWord = 0, kNumber = 1, kSlash = 2, kColon = 3, kMonth = 4, kHalfDay = 5 };
struct Token {
  TokenClass kind;
  int value;
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return text_equal(a, 0, b, 0, true);
}

// tokenize never passes an empty word. Month names match full or three-letter and ignore case,
// giving 1 to 12. AM is 0 and PM is 1, so match_pattern can add 12 × value.
Token classify(std::string_view word) {
  if (word[0] >= '0' && word[0] <= '9')
    return {kNumber, static_cast<int>(read_number(word, number_flags::kNoPrefix))};
  for (int m = 0; m < 12; ++m)
    if (equal_ignoring_case(word, kMonths[m]) || equal_ignoring_case(word, kShortMonths[m]))
      return {kMonth, m + 1};
  if (equal_ignoring_case(word, "AM")) return {kHalfDay, 0};
  if (equal_ignoring_case(word, "PM")) return {kHalfDay, 1};
  return {kWord, 0};
}

// Splits at "/", ":", space and ","; "/" and ":" become tokens of their own.
size_t tokenize(std::string_view text, Token* tokens, size_t limit) {
  // Example: "Mon, 5 Mar 2003 14:07" gives word, number 5, month 3, number 2003, number 14, colon,
  // number 7. Tokens past `limit` are dropped.
  size_t count = 0, i = 0;
  while (i < text.size() && count < limit) {
    char c = text[i];
    if (c == '/' || c == ':') {
      tokens[count++] = {c == '/' ? kSlash : kColon, 0};
      ++i;
      continue;
    }
    if (c == ' ' || c == ',') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && text[i] != '/' && text[i] != ':' && text[i] != ' ' && text[i] != ',') ++i;
    tokens[count++] = classify(text.substr(start, i - start));
  }
  return count;
}

// Tries the date and time patterns at `pos`; returns the tokens consumed.
size_t match_pattern(const Token* t, size_t n, size_t pos, DateRecord& r) {
  // Bounds-checked test of the token k places after pos; a missing token never matches.
  auto is = [&](size_t k, TokenClass kind) { return pos + k < n && t[pos + k].kind == kind; };
  // Year/month/day. Two-digit years below 70 become 20xx, the rest 19xx, so "03/03/05" is 5 March
  // 2003, the same order date_record_text writes.
  if (is(0, kNumber) && is(1, kSlash) && is(2, kNumber) && is(3, kSlash) && is(4, kNumber)) {
    int year = t[pos].value;
    if (year < 100) year += year < 70 ? 2000 : 1900;
    r.year = static_cast<int16_t>(year);
    r.month = static_cast<int16_t>(t[pos + 2].value);
    r.day = static_cast<int16_t>(t[pos + 4].value);
    return 5;
  }
  // Here the year is not widened: "5 Mar 03" sets year 3, and from_date_record then gives 0.
  if (is(0, kNumber) && is(1, kMonth) && is(2, kNumber)) {
    r.day = static_cast<int16_t>(t[pos].value);
    r.month = static_cast<int16_t>(t[pos + 1].value);
    r.year = static_cast<int16_t>(t[pos + 2].value);
    return 3;
  }
  if (is(0, kMonth) && is(1, kNumber) && is(2, kNumber)) {
    r.month = static_cast<int16_t>(t[pos].value);
    r.day = static_cast<int16_t>(t[pos + 1].value);
    r.year = static_cast<int16_t>(t[pos + 2].value);
    return 3;
  }
  if (is(0, kNumber) && is(1, kColon) && is(2, kNumber)) {
    int first = t[pos].value;
    if (is(3, kHalfDay)) {
      // 12:30 AM gives hour 0, 12:30 PM gives 12, 2:05 PM gives 14.
      r.hour = static_cast<int16_t>(first % 12 + 12 * t[pos + 3].value);
      r.minute = static_cast<int16_t>(t[pos + 2].value);
      return 4;
    }
    if (is(3, kColon) && is(4, kNumber)) {
      r.hour = static_cast<int16_t>(first);
      r.minute = static_cast<int16_t>(t[pos + 2].value);
      r.second = static_cast<int16_t>(t[pos + 4].value);
      if (is(5, kHalfDay)) {
        r.hour = static_cast<int16_t>(first % 12 + 12 * t[pos + 5].value);
        return 6;
      }
      return 5;
    }
    r.hour = static_cast<int16_t>(first);
    r.minute = static_cast<int16_t>(t[pos + 2].value);
    return 3;
  }
  return 0;
}

}  // namespace

TimeValue parse_date(std::string_view text, uint32_t flags) {
  Token tokens[32];
  size_t n = tokenize(text, tokens, 32);
  DateRecord r;
  size_t pos = 0;
  // Each round skips one leading word (a weekday name, say) and then tries one pattern. So a date
  // then a time, or a time then a date, are both taken; anything after that is ignored.
  for (int round = 0; round < 2; ++round) {
    if (pos < n && tokens[pos].kind == kWord) ++pos;
    pos += match_pattern(tokens, n, pos, r);
  }
  // No date matched: today's local date is used with whatever time was read, so an empty text
  // gives today at 00:00.
  if (r.year == 0) {
    DateRecord today = now_as_date_record(true);
    r.year = today.year;
    r.month = today.month;
    r.day = today.day;
    r.weekday = today.weekday;
  }
  TimeValue value = from_date_record(r);
  // A text that names no usable date stays "no date" whatever the zone.
  if (value == 0) return 0;
  // The zone flags apply after the conversion, each with the offset read now.
  if (flags & date_flags::kToLocal) value += static_cast<TimeValue>(zone_offset()) * 1000;
  if (flags & date_flags::kFromLocal) value -= static_cast<TimeValue>(zone_offset()) * 1000;
  return value;
}

}  // namespace vh
