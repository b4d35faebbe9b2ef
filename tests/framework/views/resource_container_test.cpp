// The linked-in resource container and the window descriptions in it.
#include "framework/views/resource_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "services/big_endian.h"
#include "support/error_code.h"

namespace vh {
namespace {

TEST(ResourceContainer, LayoutAndLookups) {
  // Fixed layout of the linked container. The total size at offset 8 matches the linked size, and
  // the entry count at offset 20 is 2. find's data ends exactly where stng's begins: 64 + 1856 =
  // 1920.
  EXPECT_EQ(std::memcmp(vh_windows_rez, "%REZ", 4), 0);
  EXPECT_EQ(read_be32(vh_windows_rez + 8), 2528u);
  EXPECT_EQ(vh_windows_rez_size, 2528u);
  EXPECT_EQ(read_be32(vh_windows_rez + 20), 2u);
  uint32_t size = 0;
  const uint8_t* find = find_resource(four_cc("VWIN"), four_cc("find"), &size);
  EXPECT_EQ(find, vh_windows_rez + 64);
  EXPECT_EQ(size, 1856u);
  EXPECT_EQ(std::memcmp(find, "%VUU", 4), 0);
  const uint8_t* stng = find_resource(four_cc("VWIN"), four_cc("stng"), &size);
  EXPECT_EQ(stng, vh_windows_rez + 1920);
  EXPECT_EQ(size, 604u);
  EXPECT_EQ(std::memcmp(stng, "%VUU", 4), 0);
}

TEST(ResourceContainer, MissingResources) {
  // AAAA and ZZZZ sort before and after VWIN, so the search misses on both sides of the real
  // entries. Every miss gives the same code, 65553.
  for (auto [type, id] : {std::pair{four_cc("VWIN"), four_cc("xxxx")}, std::pair{four_cc("VWIN"), 0u},
                          std::pair{four_cc("AAAA"), four_cc("find")}, std::pair{0u, four_cc("find")},
                          std::pair{four_cc("ZZZZ"), four_cc("find")}}) {
    EXPECT_EQ(test::error_code_of([&] { find_resource(type, id); }), 65553u);
  }
}

TEST(ResourceContainer, OneEntryAndMany) {
  // A container is searched as signed 32-bit type then id.
  auto container = [](std::vector<std::pair<uint32_t, uint32_t>> keys) {
    std::vector<uint8_t> c(24 + 20 * keys.size(), 0);
    std::memcpy(c.data(), "%REZ", 4);
    write_be32(c.data() + 20, static_cast<uint32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
      write_be32(c.data() + 24 + 20 * i, keys[i].first);
      write_be32(c.data() + 28 + 20 * i, keys[i].second);
      write_be32(c.data() + 36 + 20 * i, static_cast<uint32_t>(i + 1));  // size
      write_be32(c.data() + 40 + 20 * i, static_cast<uint32_t>(100 + i)); // offset
    }
    return c;
  };
  std::vector<uint8_t> one = container({{7, 9}});
  uint32_t size = 0;
  EXPECT_EQ(find_resource_in(one.data(), 7, 9, &size), one.data() + 100);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(test::error_code_of([&] { find_resource_in(one.data(), 7, 10); }), 65553u);
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  // The ids are also signed, so 0xFFFFFFFF is -1 and comes before 2 and 3 within each type.
  for (uint32_t t : {0x80000000u, 1u, 5u})  // the negative type sorts first
    for (uint32_t id : {0xFFFFFFFFu, 2u, 3u}) keys.push_back({t, id});
  std::vector<uint8_t> many = container(keys);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(find_resource_in(many.data(), keys[i].first, keys[i].second), many.data() + 100 + i) << i;
  // (5, 4) falls between existing entries and must still miss.
  EXPECT_EQ(test::error_code_of([&] { find_resource_in(many.data(), 5, 4); }), 65553u);
}

// Walks a view description's records and counts each container's children.
struct Walker {
  const uint8_t* data;
  uint32_t size;
  std::vector<std::string> lines;

  // Each record has a 40-byte header: type at 0, id at 12, data length at 20, flags at 32, child
  // count at 38. The data follows, padded, and then the children, handled recursively. The result
  // is the offset just past the record and all its descendants.
  size_t record(size_t at, int depth) {
    EXPECT_LE(at + 40, size);
    uint32_t type = read_be32(data + at), id = read_be32(data + at + 12), length = read_be32(data + at + 20);
    uint16_t flags = read_be16(data + at + 32), children = read_be16(data + at + 38);
    auto text = [](uint32_t v) {
      // A zero type or id prints as "-", and any other value as its four bytes.
      return v ? std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)} : std::string("-");
    };
    lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + text(type) + " " + text(id) + " " +
                    std::to_string(flags) + " " + std::to_string(children));
    // Data is padded to a multiple of 4: a length of 5 takes 8 bytes.
    size_t next = at + 40 + (length + 3) / 4 * 4;
    for (uint16_t i = 0; i < children; ++i) next = record(next, depth + 1);
    return next;
  }
  size_t walk() {
    EXPECT_EQ(std::memcmp(data, "%VUU", 4), 0);
    EXPECT_EQ(read_be32(data + 4), 0x00010000u);
    EXPECT_EQ(read_be32(data + 8), four_cc("VWIN"));
    // The window record's length sits at 28. Records begin at 48 plus that length rounded up to 4.
    uint32_t window_data = read_be32(data + 8 + 20);
    EXPECT_GE(window_data, 44u);
    return record(48 + (window_data + 3) / 4 * 4, 0);
  }
};

TEST(WindowDescriptions, FindAndSettingsParseToTheirSizes) {
  uint32_t size = 0;
  const uint8_t* find = find_resource(four_cc("VWIN"), four_cc("find"), &size);
  Walker f{find, size, {}};
  // The walk ending at exactly the resource size means the records cover every byte. The lines are
  // the root, the "less" container with its 6 children, and "more" with its 22, so "more" is at
  // index 1 + 1 + 6 = 8.
  EXPECT_EQ(f.walk(), 1856u);
  ASSERT_GE(f.lines.size(), 3u);
  EXPECT_EQ(f.lines[0], "KNTR - 26 2");
  EXPECT_EQ(f.lines[1], "  KNTR less 30 6");
  EXPECT_EQ(f.lines[8], "  KNTR more 18 22");
  EXPECT_EQ(f.lines.size(), 1u + 1 + 6 + 1 + 22);
  // The window record: style, close command, title.
  EXPECT_EQ(read_be32(find + 48), 0x10000001u);
  EXPECT_EQ(read_be32(find + 52), 202u);
  // The title is a length byte at 48 + 43 followed by its characters from 48 + 44.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(find) + 48 + 44, find[48 + 43]), "Vellumhoard Find");

  const uint8_t* stng = find_resource(four_cc("VWIN"), four_cc("stng"), &size);
  Walker s{stng, size, {}};
  EXPECT_EQ(s.walk(), 604u);
  EXPECT_EQ(s.lines[0], "KNTR - 26 7");
  EXPECT_EQ(read_be32(stng + 52), 102u);
}

}  // namespace
}  // namespace vh
