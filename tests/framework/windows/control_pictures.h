// Appearance data made in tests: control pictures of one colour in chosen
// slots, wrapped in a "%QAP" block that apply_appearance accepts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "framework/views/draw_context.h"

namespace vh::test {

// A depth-8 control picture of one colour; bytes 16-18 place title-bar
// boxes, 17 of a frame is its title height.
inline std::vector<uint8_t> solid_control_picture(int w, int h, Colour colour, Colour text = 0, uint8_t b16 = 0,
                                                  uint8_t b17 = 0, uint8_t b18 = 0) {
  std::vector<uint8_t> p(20, 0);
  p[0] = 0, p[1] = static_cast<uint8_t>(w), p[2] = 0, p[3] = static_cast<uint8_t>(h);
  p[5] = 8;
  p[6] = 0;  // one colour
  p[9] = uint8_t(text >> 16), p[10] = uint8_t(text >> 8), p[11] = uint8_t(text);
  p[12] = p[13] = p[14] = p[15] = 1;
  p[16] = b16, p[17] = b17, p[18] = b18;
  for (uint8_t byte : {uint8_t(0), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)}) p.push_back(byte);
  int row = (w + 3) / 4 * 4;
  p.resize(p.size() + static_cast<size_t>(row * h), 0);
  return p;
}

// Appearance data whose control pictures section holds these slots.
inline std::vector<uint8_t> appearance_with_pictures(const std::map<unsigned, std::vector<uint8_t>>& slots) {
  std::vector<uint8_t> section(2112, 0);
  for (const auto& [slot, picture] : slots) {
    uint32_t offset = static_cast<uint32_t>(section.size());
    for (int k = 0; k < 4; ++k) section[64 + 4 * slot + static_cast<unsigned>(k)] = uint8_t(offset >> (24 - 8 * k));
    section.insert(section.end(), picture.begin(), picture.end());
    while (section.size() % 4) section.push_back(0);
  }
  std::vector<uint8_t> data(136 + section.size(), 0);
  std::copy(section.begin(), section.end(), data.begin() + 136);
  data[0] = '%', data[1] = 'Q', data[2] = 'A', data[3] = 'P';
  data[5] = 1;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) data[at + static_cast<size_t>(k)] = uint8_t(v >> (24 - 8 * k));
  };
  put32(52, 136);
  put32(56, static_cast<uint32_t>(section.size()));
  return data;
}

}  // namespace vh::test
