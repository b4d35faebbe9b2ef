// Reading typed dates strictly.
#include "engine/typed_date.h"

#include <array>
#include <string>
#include <vector>

namespace vh {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"january", "february", "march",     "april",
                                                      "may",     "june",     "july",      "august",
                                                      "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdays = {"monday", "tuesday",  "wednesday", "thursday",
                                                       "friday", "saturday", "sunday"};

// Folds only ASCII capitals, so names match in any case.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The number 1-based in `names` that `word` names, in full or by its first
// three letters, or 0.
int name_number(std::string_view word, const std::string_view* names, size_t count) {
  std::string folded;
  for (char c : word) folded += lower(c);
  // A word matches a whole name, or its first three letters when it is three letters long: "Mar"
  // and "MARCH" give 3, while "Sept" gives 0.
  for (size_t i = 0; i < count; ++i)
    if (folded == names[i] || (folded.size() == 3 && folded == names[i].substr(0, 3))) return static_cast<int>(i + 1);
  return 0;
}

// A number of `least` to `most` digits making up the whole text, or -1.
int digits(std::string_view text, size_t least, size_t most) {
  // The length is checked first, so at most four digits are added and the value cannot overflow;
  // with least 2 and most 2, "05" gives 5 and "5" gives -1.
  if (text.size() < least || text.size() > most) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits at "separator" into exactly `count` parts.
bool split(std::string_view text, char separator, size_t count, std::string_view* parts) {
  for (size_t i = 0; i < count; ++i) {
    // Every part but the last ends at the next separator, and the last takes the rest, which must
    // then hold none: "14:30:15" splits into 3 parts but not into 2.
    size_t at = i + 1 < count ? text.find(separator) : text.size();
    if (at == std::string_view::npos) return false;
    parts[i] = text.substr(0, at);
    text.remove_prefix(i + 1 < count ? at + 1 : at);
  }
  return text.find(separator) == std::string_view::npos && parts[count - 1].find(separator) == std::string_view::npos;
}

// "14:30" or "14:30:15".
bool read_clock(std::string_view text, DateRecord& d) {
  std::string_view parts[3];
  int second = 0;
  if (split(text, ':', 3, parts)) {
    second = digits(parts[2], 2, 2);
  } else if (!split(text, ':', 2, parts)) {
    return false;
  }
  // The hour may have one or two digits and the minute exactly two: "9:05" is read, "9:5" is not.
  int hour = digits(parts[0], 1, 2), minute = digits(parts[1], 2, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  d.hour = static_cast<int16_t>(hour);
  d.minute = static_cast<int16_t>(minute);
  d.second = static_cast<int16_t>(second);
  return true;
}

// A time, its words starting at `at`: "14:30[:15]", or with "AM"/"PM" after
// an hour of 1 to 12. Everything from `at` on must be the time.
bool read_time(const std::vector<std::string_view>& words, size_t at, DateRecord& d) {
  // The time must be the last one or two words, so nothing may follow it.
  if (at + 1 != words.size() && at + 2 != words.size()) return false;
  if (!read_clock(words[at], d)) return false;
  if (at + 2 == words.size()) {
    std::string_view half = words[at + 1];
    bool am = half.size() == 2 && lower(half[0]) == 'a' && lower(half[1]) == 'm';
    bool pm = half.size() == 2 && lower(half[0]) == 'p' && lower(half[1]) == 'm';
    if ((!am && !pm) || d.hour < 1 || d.hour > 12) return false;
    // 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15; AM or PM after an hour of 0 or 13
    // to 23 is refused.
    d.hour = static_cast<int16_t>(d.hour % 12 + (pm ? 12 : 0));
  }
  return true;
}

// The date words starting at `at`; returns how many were used, or 0.
size_t read_day(const std::vector<std::string_view>& words, size_t at, DateRecord& d) {
  auto set = [&](int year, int month, int day) {
    if (year < 0 || month < 1 || day < 1) return false;
    d.year = static_cast<int16_t>(year);
    d.month = static_cast<int16_t>(month);
    d.day = static_cast<int16_t>(day);
    return true;
  };
  if (at >= words.size()) return 0;
  std::string_view parts[3];
  if (split(words[at], '/', 3, parts)) {  // 2003/3/5
    int year = digits(parts[0], 4, 4);
    // A two-digit year is placed by 70: "03" is 2003 and "85" is 1985.
    if (year < 0 && (year = digits(parts[0], 2, 2)) >= 0) year += year < 70 ? 2000 : 1900;
    return set(year, digits(parts[1], 1, 2), digits(parts[2], 1, 2)) ? 1 : 0;
  }
  if (at + 2 >= words.size()) return 0;
  int month = name_number(words[at + 1], kMonths.data(), kMonths.size());
  // A month name in the middle gives day, month, year; otherwise the first word must name the
  // month, or month 0 makes set fail.
  if (month) return set(digits(words[at + 2], 4, 4), month, digits(words[at], 1, 2)) ? 3 : 0;  // 5 Mar 2003
  month = name_number(words[at], kMonths.data(), kMonths.size());
  return set(digits(words[at + 2], 4, 4), month, digits(words[at + 1], 1, 2)) ? 3 : 0;  // Mar 5 2003
}

// 2003-03-05, then "T" or a space and a time.
bool read_iso(std::string_view text, DateRecord& d, bool& has_time) {
  // A hyphen at index 4 keeps a four-digit year first; the date stops at the first T or space.
  if (text.size() < 8 || text[4] != '-') return false;
  size_t end = text.find_first_of("T ");
  std::string_view parts[3];
  if (!split(text.substr(0, end), '-', 3, parts)) return false;
  int year = digits(parts[0], 4, 4), month = digits(parts[1], 1, 2), day = digits(parts[2], 1, 2);
  if (year < 0 || month < 1 || day < 1) return false;
  d.year = static_cast<int16_t>(year);
  d.month = static_cast<int16_t>(month);
  d.day = static_cast<int16_t>(day);
  has_time = end != std::string_view::npos;
  // Whatever follows the T or space must be a clock time, so a trailing "T" alone leaves an empty
  // clock and fails.
  return !has_time || read_clock(text.substr(end + 1), d);
}

}  // namespace

std::optional<TypedDate> read_typed_date(std::string_view text) {
  DateRecord d;
  bool has_time = false;
  int weekday = 0;
  if (!read_iso(text, d, has_time)) {
    // A text with a hyphen that is no valid ISO date is refused instead of being read as words.
    if (text.find('-') != std::string_view::npos) return std::nullopt;
    // Words apart at spaces and commas.
    std::vector<std::string_view> words;
    for (size_t i = 0; i < text.size();) {
      size_t end = text.find_first_of(" ,", i);
      if (end == std::string_view::npos) end = text.size();
      // Runs of spaces and commas give no empty words, as only spans with end > i are kept.
      if (end > i) words.push_back(text.substr(i, end - i));
      i = end + 1;
    }
    size_t at = 0;
    if (!words.empty() && (weekday = name_number(words[0], kWeekdays.data(), kWeekdays.size()))) at = 1;
    size_t used = read_day(words, at, d);
    if (!used) return std::nullopt;
    at += used;
    // Any words left after the date must form a time: "Wed, 5 Mar 2003 2:30 PM" has weekday 3,
    // three date words and a time in the last two.
    has_time = at < words.size();
    if (has_time && !read_time(words, at, d)) return std::nullopt;
  }
  // The date must be a day of the calendar (not 30 February) in the years
  // time values hold.
  if (d.year < 1900 || d.year > 2999 || d.month < 1 || d.month > 12) return std::nullopt;
  TimeValue value = from_date_record(d);
  DateRecord back = to_date_record(value);
  // Converting to a time value and back rejects days the calendar lacks: 30 February comes back as
  // another day and fails the comparison. A value of 0 is refused too.
  if (value == 0 || back.year != d.year || back.month != d.month || back.day != d.day) return std::nullopt;
  // A typed weekday must agree with the weekday of the date read back.
  if (weekday && back.weekday != weekday) return std::nullopt;
  return TypedDate{value - int64_t{zone_offset()} * 1000, has_time};
}

}  // namespace vh
