// Time values, date records, the date texts the windows show and the parser
// for dates typed by the user.
//
// A time value is a signed 64-bit count of milliseconds since 1900-01-01
// 00:00:00 UTC; 0 means "no date".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vh {

using TimeValue = int64_t;

// Milliseconds between 1900-01-01 and the Unix epoch.
inline constexpr int64_t kUnixEpochTimeValue = 2'208'988'800'000;

struct DateRecord {
  int16_t year = 0;     // full year, e.g. 2003
  int16_t month = 0;    // 1-12
  int16_t day = 0;      // 1-31
  int16_t hour = 0;     // 0-23
  int16_t minute = 0;
  int16_t second = 0;
  int16_t weekday = 0;  // 1 Monday ... 7 Sunday
  int16_t reserved = 0;
};

// Date flags, shared by the text and parse operations.
namespace date_flags {
inline constexpr uint32_t kLongDate = 0x10;     // 5 March 2003
inline constexpr uint32_t kShortDate = 0x20;    // 05 Mar 2003
inline constexpr uint32_t kNumericDate = 0x40;  // 03/03/05
inline constexpr uint32_t kWeekday = 0x80;
inline constexpr uint32_t kTime = 0x100;
inline constexpr uint32_t kSeconds = 0x200;
inline constexpr uint32_t kToLocal = 0x400;     // add the zone offset first
inline constexpr uint32_t kFromLocal = 0x800;   // subtract the zone offset
inline constexpr uint32_t k24Hour = 0x1000;
// The sets the program shows dates in.
inline constexpr uint32_t kShortLocalWithSeconds = kShortDate | kSeconds | kToLocal;  // lists, the companion
inline constexpr uint32_t kNumericLocalWithTime = kNumericDate | kTime | kToLocal;    // 03/03/05 02:07 PM: results, exports
}  // namespace date_flags

TimeValue now();
// From a count of 100 ns since 1601; zero stays 0.
TimeValue from_file_time(uint64_t file_time);
// From Unix seconds and nanoseconds.
TimeValue from_unix_time(int64_t seconds, uint32_t nanoseconds);
// Seconds to add to universal time to get local time, read afresh.
int32_t zone_offset();

DateRecord to_date_record(TimeValue value);
DateRecord now_as_date_record(bool local);
TimeValue from_date_record(const DateRecord& record);

size_t date_text(TimeValue value, char* buffer, size_t capacity, uint32_t flags);
size_t date_record_text(const DateRecord& record, char* buffer, size_t capacity, uint32_t flags);
std::string date_text(TimeValue value, uint32_t flags);

TimeValue parse_date(std::string_view text, uint32_t flags);

}  // namespace vh
