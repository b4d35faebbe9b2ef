// Builds view descriptions ("%VUU") in tests: a window record and a tree of
// view records, each field settable so that damaged forms can be made too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/views/geometry.h"

namespace vh::test {

// One view record and the records under it. The defaults make a visible, enabled "VUU!" record
// with no data and no children; child_count and data_length can write counts that disagree with
// what follows.
struct RecordSpec {
  std::string type = "VUU!";
  Rect bounds{0, 0, 100, 20};
  uint32_t id = 0;
  uint32_t command = 0;
  uint16_t flags = 0x0018;  // visible and enabled
  std::vector<uint8_t> data;
  std::vector<RecordSpec> children;
  int child_count = -1;        // the count written; -1: the real one
  int64_t data_length = -1;    // the length written; -1: the real one
};

// Writes the low 16 bits of v high byte first and drops the rest, so 0x1234 gives 0x12 then 0x34.
inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
// Packs the first four characters with the first in the top byte; s must hold at least four, as
// nothing is checked.
inline uint32_t code4(const std::string& s) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint8_t(s[3]);
}

// Each record is a 40-byte header (data length at offset 20, child count in its last two bytes),
// then its data, zeros up to a multiple of four, then its children written the same way, depth
// first.
inline void write_record(std::vector<uint8_t>& b, const RecordSpec& r) {
  put32(b, code4(r.type));
  put16(b, static_cast<uint16_t>(r.bounds.left));
  put16(b, static_cast<uint16_t>(r.bounds.top));
  put16(b, static_cast<uint16_t>(r.bounds.right));
  put16(b, static_cast<uint16_t>(r.bounds.bottom));
  put32(b, r.id);
  put32(b, r.command);
  // Only the written length takes the override; the data bytes are always the real ones, so 5000
  // over empty data claims bytes that are not there.
  put32(b, r.data_length >= 0 ? static_cast<uint32_t>(r.data_length) : static_cast<uint32_t>(r.data.size()));
  put32(b, 0);
  put32(b, 0);
  put16(b, r.flags);
  b.push_back(0);
  b.push_back(0);  // options
  put16(b, 0);
  put16(b, static_cast<uint32_t>(r.child_count >= 0 ? r.child_count : static_cast<int>(r.children.size())));
  // The padding goes by the whole buffer's size, which lines up with the record because everything
  // before it comes in multiples of four.
  b.insert(b.end(), r.data.begin(), r.data.end());
  while (b.size() % 4) b.push_back(0);
  for (const RecordSpec& c : r.children) write_record(b, c);
}

// Kind-specific data.
inline std::vector<uint8_t> container_data(uint32_t default_command, uint32_t cancel_command, uint16_t keys) {
  std::vector<uint8_t> d;
  put32(d, default_command);
  put32(d, cancel_command);
  put16(d, keys);
  put16(d, 0);
  return d;
}
// A length_byte other than SIZE_MAX is written instead of the real length, cut to 8 bits:
// titled_data(11, "Go", 40) gives 14 bytes whose length byte says 40.
inline std::vector<uint8_t> titled_data(size_t reserved, const std::string& title, size_t length_byte = SIZE_MAX) {
  std::vector<uint8_t> d(reserved, 0);
  d.push_back(static_cast<uint8_t>(length_byte == SIZE_MAX ? title.size() : length_byte));
  d.insert(d.end(), title.begin(), title.end());
  return d;
}
inline std::vector<uint8_t> label_data(const std::string& text) {
  std::vector<uint8_t> d(8, 0);
  put16(d, 0);
  put16(d, static_cast<uint32_t>(text.size()));
  d.insert(d.end(), text.begin(), text.end());
  return d;
}

struct WindowSpec {
  Rect content{0, 0, 300, 200};
  uint32_t style = 0x10000001;
  uint32_t close_command = 9;
  uint16_t limits[4] = {0, 0, 0, 0};
  uint8_t background = 2;
  uint8_t rgb[3] = {0, 0, 0};
  std::string title = "Built";
};

// Writes the "%VUU" header and version word, a "VWIN" record holding the window data, then root as
// a separate record after it rather than as its child.
inline std::vector<uint8_t> description(const WindowSpec& w, const RecordSpec& root) {
  std::vector<uint8_t> data;
  put32(data, w.style);
  put32(data, w.close_command);
  put32(data, 0);
  for (uint16_t l : w.limits) put16(data, l);
  data.push_back(w.background);
  data.insert(data.end(), w.rgb, w.rgb + 3);
  // The fields above fill 24 bytes; this zero-pads them to 40 before the title part.
  data.resize(40, 0);
  put16(data, 0);
  data.push_back(0);
  // One length byte, so a title over 255 characters gets a wrong length.
  data.push_back(static_cast<uint8_t>(w.title.size()));
  data.insert(data.end(), w.title.begin(), w.title.end());
  RecordSpec vwin;
  vwin.type = "VWIN";
  vwin.bounds = w.content;
  vwin.data = data;
  vwin.flags = 0;
  std::vector<uint8_t> b;
  put32(b, code4("%VUU"));
  put32(b, 0x00010000);
  write_record(b, vwin);
  write_record(b, root);
  return b;
}

}  // namespace vh::test
