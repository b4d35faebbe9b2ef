// The browser's entries: the filter's matching rule and the sort orders.
#include "windows/browser_entries.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(NameFilter, LetterCaseIgnoredAccentsKeptInBothEncodings) {
  struct Case {
    const char* typed;  // Windows-1252, as the filter box holds it
    const char* name;
    uint16_t encoding;
    bool matches;
  };
  const Case cases[] = {
      {"a", "Alpha", 0, true},
      {"A", "beta", 0, true},
      {"a", "\xE0pple", 0, false},        // à is not a
      {"\xE0", "\xC0PPLE", 0, true},      // à matches À
      {"ph", "ALPHA", 0, true},
      {"phx", "ALPHA", 0, false},
      {"", "anything", 0, true},
      {"\xE9", "CAF\xC3\x89", 1, true},   // é matches the UTF-8 É of a raw name
      {"e", "CAF\xC3\x89", 1, false},
      {"caf", "CAF\xC3\x89", 1, true},
      {"x", "\xFF\xFE", 1, false},        // bytes that are not UTF-8 match nothing typed
      {"longer than the name", "short", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameFilter(c.typed).matches(c.name, c.encoding), c.matches) << c.typed << " in " << c.name;
}

TEST(NameFilter, ATypedFilterOfEncoding1FindsNamesOfBothEncodings) {
  struct Case {
    const char* typed;  // UTF-8, as the filter box holds a text Windows-1252 cannot
    const char* name;
    uint16_t encoding;
    bool matches;
  };
  const Case cases[] = {
      {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2.txt", 1, true},  // при, ПРИВЕТ
      {"\xD0\xBF\xD1\x80\xD0\xB8", "privet.txt", 0, false},
      {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\xBC\xD0\xB8\xD1\x80", 1, false},  // мир
      {"\xC3\xA9 \xD0\xB6", "CAF\xC9 \xD0\xB6", 0, false},  // the name has no ж
      {"\xC3\xA9 \xD0\xB6", "CAF\xC3\x89 \xD0\x96", 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameFilter(c.typed, 1).matches(c.name, c.encoding), c.matches) << c.typed << " in " << c.name;
}

TEST(CompareEntries, EveryColumnGivesATotalOrder) {
  auto entry = [](const char* name, uint64_t size, TimeValue modified, const char* type, uint32_t item) {
    BrowserEntry e;
    e.name = name;
    e.size = size;
    e.modified = modified;
    e.type = type;
    e.item = item;
    return e;
  };
  const BrowserEntry a = entry("a", 5, 100, "text", 1), b = entry("B", 5, 100, "jpeg", 2),
                     twin = entry("a", 5, 100, "text", 3);
  EXPECT_LT(compare_entries(kBrowserName, a, b), 0);          // folded: a before B
  EXPECT_LT(compare_entries(kBrowserSize, a, b), 0);          // equal sizes: by name
  EXPECT_GT(compare_entries(kBrowserType, a, b), 0);          // jpeg before text
  EXPECT_LT(compare_entries(kBrowserModified, a, b), 0);      // equal dates: by name
  EXPECT_LT(compare_entries(kBrowserName, a, twin), 0);       // equal names: by item
  EXPECT_EQ(compare_entries(kBrowserName, a, a), 0);
  BrowserEntry big = entry("z", 1ull << 40, 0, "", 4), later = entry("z", 0, 200, "", 5);
  EXPECT_LT(compare_entries(kBrowserSize, big, a), 0);        // larger first
  EXPECT_LT(compare_entries(kBrowserModified, later, a), 0);  // later first
}

}  // namespace
}  // namespace vh
