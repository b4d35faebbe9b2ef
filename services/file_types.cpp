// The file type table and its lookups.
#include "services/file_types.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "services/case_fold.h"
#include "services/encoding.h"
#include "services/ptext.h"
#include "services/text_tables.h"

namespace vh {

constexpr FileTypeRow kFileTypes[kFileTypeRows] = {
    {"data", 1, 17},                 {"data/truncated", 2, 24},     {"folder", 3, 40},
    {"folder/dropbox", 4, 44},       {"folder/uploads", 5, 43},     {"alias", 6, 16},
    {"alias/unattached", 7, 16},     {"alias/folder", 8, 40},       {"volume", 9, 61},
    {"device", 10, 61},              {"text/standard", 15, 18},     {"text/plain", 16, 18},
    {"text/source", 17, 18},         {"text/html", 18, 18},         {"executable/program", 20, 10},
    {"executable/library", 21, 12},  {"executable/plugin", 22, 11}, {"executable/settings", 23, 17},
    {"image/standard", 30, 19},      {"image/jpeg", 31, 19},        {"image/tiff", 32, 19},
    {"image/gif", 33, 19},           {"image/bmp", 34, 19},         {"image/png", 35, 19},
    {"image/photoshop", 36, 19},     {"image/macpict", 37, 19},     {"audio/standard", 40, 20},
    {"audio/wav", 41, 20},           {"audio/aiff", 42, 20},        {"audio/midi", 43, 20},
    {"audio/mpeg", 44, 20},          {"video/standard", 50, 21},    {"video/mpeg", 51, 21},
    {"video/quicktime", 52, 21},     {"video/avi", 53, 21},         {"archive/standard", 60, 23},
    {"archive/zip", 61, 23},         {"archive/gzip", 62, 23},      {"archive/tar", 63, 23},
    {"archive/stuffit", 64, 23},     {"archive/diskimage", 65, 23}, {"font/standard", 70, 22},
    {"font/ttf", 71, 22},            {"app/pdf", 75, 17},           {"app/appleworks", 76, 17},
    {"app/msword", 77, 17},          {"app/msexcel", 78, 17},       {"app/mspowerpoint", 79, 17},
    {"system/appearance", 100, 17},
};

namespace {

// The codes are read from the table's second column: a code added there
// is found by its code at once. Every code is 1-100 and names one row.
constexpr std::array<uint8_t, 101> make_code_index() {
  std::array<uint8_t, 101> t{};
  for (auto& v : t) v = 255;
  for (size_t row = 0; row < kFileTypeRows; ++row) t[kFileTypes[row].code] = static_cast<uint8_t>(row);
  return t;
}
constexpr bool codes_are_distinct() {
  std::array<bool, 101> seen{};
  for (const FileTypeRow& r : kFileTypes) {
    if (r.code < 1 || r.code > 100 || seen[r.code]) return false;
    seen[r.code] = true;
  }
  return true;
}
static_assert(codes_are_distinct(), "each type code names one row of the table");

// The rows in byte order of their type strings, read from the first column.
constexpr std::array<uint8_t, kFileTypeRows> make_sorted_index() {
  std::array<uint8_t, kFileTypeRows> t{};
  for (size_t row = 0; row < kFileTypeRows; ++row) t[row] = static_cast<uint8_t>(row);
  auto less = [](uint8_t a, uint8_t b) {
    std::string_view x = kFileTypes[a].type, y = kFileTypes[b].type;
    return x < y;  // char_traits<char> compares as unsigned char
  };
  // Insertion sort: fine at compile time.
  for (size_t i = 1; i < t.size(); ++i)
    for (size_t j = i; j > 0 && less(t[j], t[j - 1]); --j) {
      uint8_t x = t[j];
      t[j] = t[j - 1];
      t[j - 1] = x;
    }
  return t;
}

// Byte order over the shorter length, then the shorter text first. The
// texts are short, so a plain loop beats a library call.
int compare_type(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The extension keys the rule knows, packed big-endian into 32 bits and
// sorted, with the type code each gives (the type string is its row's).
struct ExtensionType {
  uint32_t key;
  uint8_t code;
};
constexpr uint32_t pack(const char (&k)[5]) {
  return (uint32_t{static_cast<uint8_t>(k[0])} << 24) | (uint32_t{static_cast<uint8_t>(k[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(k[2])} << 8) | uint32_t{static_cast<uint8_t>(k[3])};
}
constexpr std::array<ExtensionType, 34> make_extensions() {
  std::array<ExtensionType, 34> t = {{
      {pack("dat "), 1},  {pack("aif "), 42}, {pack("avi "), 53}, {pack("bmp "), 34}, {pack("c   "), 17},
      {pack("cpp "), 17}, {pack("h   "), 17}, {pack("hpp "), 17}, {pack("dll "), 21}, {pack("doc "), 77},
      {pack("exe "), 20}, {pack("gif "), 33}, {pack("gz  "), 62}, {pack("qap "), 100}, {pack("htm "), 18},
      {pack("html"), 18}, {pack("jpg "), 31}, {pack("lnk "), 6},  {pack("mov "), 52}, {pack("mp3 "), 44},
      {pack("mpg "), 51}, {pack("pdf "), 75}, {pack("png "), 35}, {pack("ppt "), 79}, {pack("prt "), 2},
      {pack("psd "), 36}, {pack("sit "), 64}, {pack("tar "), 63}, {pack("tif "), 32}, {pack("ttf "), 71},
      {pack("txt "), 16}, {pack("wav "), 41}, {pack("xls "), 78}, {pack("zip "), 61},
  }};
  // Insertion sort: fine at compile time.
  for (size_t i = 1; i < t.size(); ++i)
    for (size_t j = i; j > 0 && t[j - 1].key > t[j].key; --j) {
      ExtensionType x = t[j];
      t[j] = t[j - 1];
      t[j - 1] = x;
    }
  return t;
}
constexpr std::array<ExtensionType, 34> kExtensions = make_extensions();

}  // namespace

constexpr std::array<uint8_t, 101> kFileTypeCodeToRow = make_code_index();
constexpr std::array<uint8_t, kFileTypeRows> kFileTypesSortedByType = make_sorted_index();

int file_type_row(std::string_view type) {
  // Position 0 first: equal is found, smaller than the smallest is absent.
  int c = compare_type(type, kFileTypes[kFileTypesSortedByType[0]].type);
  if (c == 0) return kFileTypesSortedByType[0];
  if (c < 0) return -1;
  int low = 1, high = static_cast<int>(kFileTypeRows) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int row = kFileTypesSortedByType[middle];
    c = compare_type(type, kFileTypes[row].type);
    if (c == 0) return row;
    if (c < 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

uint8_t type_code_for_type(std::string_view type) {
  int row = file_type_row(type);
  return row < 0 ? 0 : kFileTypes[row].code;
}

uint16_t icon_for_type(std::string_view type) {
  int row = file_type_row(type);
  return row < 0 ? kUnknownIcon : kFileTypes[row].icon;
}

std::string_view type_for_code(unsigned code) {
  if (code > 100) code = 0;
  uint8_t row = kFileTypeCodeToRow[code];
  return row == 255 ? std::string_view() : std::string_view(kFileTypes[row].type);
}

size_t type_for_code(unsigned code, char* buffer, size_t capacity, uint16_t* icon) {
  if (code > 100) code = 0;
  uint8_t row = kFileTypeCodeToRow[code];
  if (icon) *icon = row == 255 ? kUnknownIcon : kFileTypes[row].icon;
  return copy_cut(type_for_code(code), buffer, capacity);
}

size_t type_for_file_name(std::string_view name, char* buffer, size_t capacity, uint8_t* code_out) {
  // from_end(k) is the k-th character from the end, lower-cased; positions
  // before the start of the name read as spaces.
  auto from_end = [&](size_t k) -> char {
    return k <= name.size() ? static_cast<char>(lower_byte(name[name.size() - k])) : ' ';
  };
  char key[4] = {' ', ' ', ' ', ' '};
  bool has_key = true;
  if (from_end(2) == '.') {
    key[0] = from_end(1);
  } else if (from_end(3) == '.') {
    key[0] = from_end(2);
    key[1] = from_end(1);
  } else if (from_end(4) == '.') {
    key[0] = from_end(3);
    key[1] = from_end(2);
    key[2] = from_end(1);
  } else if (from_end(5) == '.' && from_end(4) == 'h' && from_end(3) == 't' && from_end(2) == 'm' &&
             from_end(1) == 'l') {
    std::memcpy(key, "html", 4);
  } else {
    has_key = false;
  }
  if (code_out) *code_out = 1;
  if (!has_key) return copy_cut("data", buffer, capacity);
  uint32_t packed = (uint32_t{static_cast<uint8_t>(key[0])} << 24) | (uint32_t{static_cast<uint8_t>(key[1])} << 16) |
                    (uint32_t{static_cast<uint8_t>(key[2])} << 8) | uint32_t{static_cast<uint8_t>(key[3])};
  auto found = std::lower_bound(kExtensions.begin(), kExtensions.end(), packed,
                                [](const ExtensionType& e, uint32_t k) { return e.key < k; });
  if (found != kExtensions.end() && found->key == packed) {
    if (code_out) *code_out = found->code;
    return copy_cut(kFileTypes[kFileTypeCodeToRow[found->code]].type, buffer, capacity);
  }
  if (code_out) *code_out = 0;
  if (capacity < 11) return 0;
  std::memcpy(buffer, "wintype/", 8);
  std::memcpy(buffer + 8, key, 3);
  return 11;
}

TypeText type_for_name(std::string_view name, uint16_t encoding) {
  TypeText out;
  char buffer[64];
  if (encoding != 1) {
    out.text.assign(buffer, type_for_file_name(name, buffer, sizeof buffer, &out.code));
    return out;
  }
  // The last five characters, each as its bytes and its Windows-1252 code
  // (-1 for none; a byte that is no character is a character of its own).
  struct Character {
    std::string_view bytes;
    int code;
  };
  std::vector<Character> tail;
  for (size_t i = 0; i < name.size();) {
    size_t start = i;
    std::optional<uint32_t> code_point = decode_utf8_char(name, i);
    if (!code_point) ++i;
    tail.push_back({name.substr(start, i - start), code_point ? unicode_to_cp1252(*code_point) : -1});
    if (tail.size() > 5) tail.erase(tail.begin());
  }
  // The Windows-1252 form of the tail, with a stand-in that is no period
  // and no letter for each character Windows-1252 lacks: the byte rule
  // then finds the extension's length.
  std::string stand_ins;
  for (const Character& c : tail) stand_ins += c.code < 0 ? '\x01' : static_cast<char>(c.code);
  size_t length = 0;
  for (size_t k = 2; k <= 4 && !length; ++k)
    if (tail.size() >= k && stand_ins[tail.size() - k] == '.') length = k - 1;
  bool foreign = false;
  for (size_t k = 1; k <= length; ++k) foreign = foreign || tail[tail.size() - k].code < 0;
  if (!foreign) {
    out.text.assign(buffer, type_for_file_name(stand_ins, buffer, sizeof buffer, &out.code));
    return out;
  }
  out.text = "wintype/";
  for (size_t k = length; k >= 1; --k) {
    std::string_view bytes = tail[tail.size() - k].bytes;
    size_t at = 0;
    std::optional<uint32_t> code_point = decode_utf8_char(bytes, at);
    if (code_point) append_utf8(out.text, fold_code_point(*code_point));
    else out.text += bytes;
  }
  out.text.append(3 - length, ' ');
  out.encoding = 1;
  return out;
}

std::string type_for_file_name(std::string_view name) {
  char buffer[64];
  return std::string(buffer, type_for_file_name(name, buffer, sizeof buffer));
}

}  // namespace vh
