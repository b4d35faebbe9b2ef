// Fuzz target: the date parser and the date texts. The first two bytes pick
// the parser's flags (any combination of the date flags), the rest is the
// typed text. The parsed value is shown with several flag sets; time values
// taken from the input go through date records and back. Checks:
// - texts never pass the buffer given to them;
// - a date record made from a value is a real calendar date whose weekday
//   is right, and turns back into the same value to the second;
// - a date shown with a day, month name, year and time reads back as the
//   same value to the second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/date_time.h"

using namespace vh;
using namespace vh::date_flags;

namespace {

constexpr uint32_t kAllFlags[] = {kLongDate, kShortDate, kNumericDate, kWeekday, kTime,
                                  kSeconds,  kToLocal,   kFromLocal,   k24Hour};
// 3000-01-01 00:00:00, the latest date a record holds.
constexpr TimeValue kLatest = 34'712'668'800'000;
constexpr int64_t kDayMs = 86'400'000;

uint32_t flags_from(uint16_t bits) {
  uint32_t flags = 0;
  for (size_t k = 0; k < sizeof kAllFlags / sizeof kAllFlags[0]; ++k)
    if (bits & (1u << k)) flags |= kAllFlags[k];
  return flags;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_days(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// Texts of every kind, into buffers of every small size.
void show(TimeValue value, uint32_t flags) {
  char buffer[128];
  for (size_t capacity : {size_t{0}, size_t{1}, size_t{5}, size_t{6}, size_t{12}, size_t{31}, sizeof buffer}) {
    std::memset(buffer, 0x5A, sizeof buffer);
    size_t used = date_text(value, buffer, capacity, flags);
    if (used > capacity) std::abort();
    for (size_t i = capacity; i < sizeof buffer; ++i)
      if (buffer[i] != 0x5A) std::abort();
  }
  std::string text = date_text(value, flags);
  if (text.size() >= 128) std::abort();
  DateRecord record = to_date_record(value);
  std::memset(buffer, 0x5A, sizeof buffer);
  size_t used = date_record_text(record, buffer, 40, flags);
  if (used > 40 || buffer[40] != 0x5A) std::abort();
}

// A value through its date record and back.
void round_trip(TimeValue value) {
  DateRecord r = to_date_record(value);
  TimeValue back = from_date_record(r);
  if (value < 0 || value > kLatest) {
    // Out of the calendar's range: the record is clamped to its last day.
    if (r.year != 3000 || r.month != 1 || r.day != 1) std::abort();
    return;
  }
  if (r.year < 1900 || r.year > 3000 || r.month < 1 || r.month > 12 || r.day < 1 ||
      r.day > month_days(r.year, r.month) || r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 ||
      r.second < 0 || r.second > 59)
    std::abort();
  // 1 January 1900 was a Monday.
  if (r.weekday != value / kDayMs % 7 + 1) std::abort();
  if (back != value - value % 1000) std::abort();

  // What the windows show is what the user may type back.
  if (value < 1000) return;  // shown as the first second of 1900, read as "no date"
  for (uint32_t flags : {kShortDate | kTime | kSeconds, kShortDate | kWeekday | kTime | kSeconds | k24Hour,
                         kLongDate | kTime | kSeconds, kLongDate | kWeekday | kSeconds | k24Hour}) {
    std::string text = date_text(value, flags);
    TimeValue read = parse_date(text, 0);
    if (read != value - value % 1000) {
      std::fprintf(stderr, "\"%s\" read as %lld, shown from %lld\n", text.c_str(), static_cast<long long>(read),
                   static_cast<long long>(value));
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;  // a typed date is short; the tokenizer stops at 32 tokens anyway
  uint16_t bits = size >= 2 ? static_cast<uint16_t>(data[0] | data[1] << 8) : 0;
  std::string_view text(reinterpret_cast<const char*>(data) + (size >= 2 ? 2 : size), size >= 2 ? size - 2 : 0);
  uint32_t flags = flags_from(bits);

  TimeValue value = parse_date(text, flags);
  for (uint32_t shown_flags : {flags, 0u, kShortDate | kSeconds | kToLocal, kNumericDate | kTime | kToLocal,
                               kLongDate | kWeekday | kTime, kNumericDate | kWeekday | kSeconds | k24Hour,
                               kTime | kSeconds, kShortDate | kWeekday | kTime | k24Hour}) {
    show(value, shown_flags);
  }
  round_trip(value);

  // Time values straight from the input: every 8-byte window of the text,
  // and date records with any fields at all from every 16-byte window.
  for (size_t at = 0; at + 8 <= text.size() && at < 128; at += 8) {
    uint64_t raw;
    std::memcpy(&raw, text.data() + at, 8);
    TimeValue v = static_cast<TimeValue>(raw);
    round_trip(v);
    round_trip(static_cast<TimeValue>(raw % static_cast<uint64_t>(kLatest + 1)));
    show(v, flags);
    if (at + sizeof(DateRecord) <= text.size()) {
      DateRecord r;
      std::memcpy(&r, text.data() + at, sizeof r);
      from_date_record(r);
      char buffer[64];
      std::memset(buffer, 0x5A, sizeof buffer);
      if (date_record_text(r, buffer, 48, flags) > 48 || buffer[48] != 0x5A) std::abort();
    }
  }
  return 0;
}
