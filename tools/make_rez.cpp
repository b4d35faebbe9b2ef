// make_rez: builds the resource container ("%REZ") holding the window
// descriptions ("%VUU") described in a text file.
//
//   make_rez resources/windows.txt resources/data/windows.rez
//
// Every multi-byte number is big-endian; every record's data is padded with
// zero bytes to a multiple of 4.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Prints the message and ends the process with status 1. The output file is only opened after
// everything is built, so an error found while reading or building leaves no output file.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_rez: %s\n", message.c_str());
  std::exit(1);
}

// Appends only the low 16 bits of v, high byte first; higher bits are dropped, so 0x12345 gives
// 0x23 0x45.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
// Big-endian: 0x00010000 becomes 00 01 00 00.
void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
// Appends zero bytes until the size is a multiple of 4: a 10-byte buffer grows to 12, and a
// 12-byte one is left as it is.
void pad4(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}
// Packs the first character into the top byte, so "%REZ" reads in order in the file. The cast
// through uint8_t keeps bytes above 0x7F from sign-extending into the higher bytes.
uint32_t code(const std::string& s) {
  if (s.size() != 4) fail("a four-character code must have four characters: " + s);
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint8_t(s[3]);
}

// One line of the description file. depth comes from its indentation, and children holds the lines
// nested under it. A window also keeps its positional id in values under "id".
struct Record {
  std::string kind;
  int bounds[4] = {};
  std::map<std::string, std::string> values;
  std::vector<Record> children;
  int depth = 0;

  // Returns the fallback only when the key is absent; a key given as key= with nothing after it
  // returns an empty string.
  std::string get(const std::string& key, const std::string& fallback = "") const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  // Base 0 lets values be written as "0x291" (hex), "017" (octal) or "12" (decimal). A value that
  // is not a number throws from std::stoul; nothing catches it, so the program terminates.
  uint32_t number(const std::string& key, uint32_t fallback = 0) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : static_cast<uint32_t>(std::stoul(it->second, nullptr, 0));
  }
};

// Splits a line into words; a double-quoted text is one word (its quotes
// kept off, \" and \\ unescaped) and may stand after "key=".
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  // Only the space character separates words; a tab stays part of the word.
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string word;
    while (i < line.size() && line[i] != ' ') {
      // A quote may open mid-word, so title="Save As" yields the single word title=Save As.
      if (line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') {
          // A backslash makes the next character literal. A backslash at the very end of the line
          // is kept as itself.
          if (line[i] == '\\' && i + 1 < line.size()) ++i;
          word += line[i++];
        }
        // Steps over the closing quote. An unterminated quote runs to the end of the line.
        ++i;
      } else {
        word += line[i++];
      }
    }
    out.push_back(word);
  }
  return out;
}

// Each two spaces of indentation add one level: 4 spaces give depth 2, and 3 spaces give depth 1.
// main skips blank lines, so indent is never npos here.
Record parse_line(const std::string& line) {
  Record r;
  size_t indent = line.find_first_not_of(' ');
  r.depth = static_cast<int>(indent / 2);
  std::vector<std::string> w = words(line.substr(indent));
  if (w.empty()) fail("empty record");
  r.kind = w[0];
  size_t at = 1;
  // Only windows take a positional id; other kinds may still give id= as a key.
  if (r.kind == "VWIN") {
    if (w.size() < 2) fail("VWIN needs an id");
    r.values["id"] = w[at++];
  }
  for (int k = 0; k < 4; ++k) {
    if (at >= w.size()) fail("missing bounds in: " + line);
    r.bounds[k] = std::stoi(w[at++]);
  }
  for (; at < w.size(); ++at) {
    size_t eq = w[at].find('=');
    if (eq == std::string::npos) fail("expected key=value: " + w[at]);
    // The split is at the first '=', so a value may itself contain '='. A repeated key overwrites
    // the earlier value.
    r.values[w[at].substr(0, eq)] = w[at].substr(eq + 1);
  }
  return r;
}

// The bytes that follow the common header, laid out per kind. write_view pads them to a multiple
// of 4; the header stores the unpadded length.
Bytes kind_data(const Record& r) {
  Bytes d;
  const std::string& k = r.kind;
  if (k == "KNTR") {
    put32(d, r.number("default"));
    put32(d, r.number("cancel"));
    put16(d, r.number("keys"));
    put16(d, 0);
  } else if (k == "KLBL" || k == "LABL") {
    std::string text = r.get("text");
    // The first 8 bytes are zero. For text "Hi" the data is 8 zeros, the layout (2 bytes), 00 02,
    // then 'H' 'i': 14 bytes, padded to 16 when written.
    d.resize(8, 0);
    put16(d, r.number("layout"));
    put16(d, static_cast<uint32_t>(text.size()));
    d.insert(d.end(), text.begin(), text.end());
  } else if (k == "BUTN") {
    std::string title = r.get("title");
    d.resize(8, 0);
    put16(d, r.number("value"));
    d.push_back(static_cast<uint8_t>(r.number("default")));
    d.push_back(static_cast<uint8_t>(title.size()));
    d.insert(d.end(), title.begin(), title.end());
  } else if (k == "TIKB") {
    std::string title = r.get("title");
    d.resize(12, 0);
    put16(d, r.number("value"));
    // tick's low two bits go to bits 1-2 and style to bit 0; tick=2 with style=1 gives 0x05.
    d.push_back(static_cast<uint8_t>((r.number("tick") & 3) << 1 | (r.number("style") & 1)));
    d.push_back(static_cast<uint8_t>(title.size()));
    d.insert(d.end(), title.begin(), title.end());
  } else if (k == "BPMN") {
    put32(d, 0);
    put32(d, r.number("menu"));
    put32(d, 0);
  } else if (k == "TXTS") {
    // Text boxes carry no data: an empty, editable box.
  } else {
    fail("unknown view kind " + k);
  }
  return d;
}

// Writes the 40-byte prefix shared by windows and views: code 4, bounds 8, id 4, cmd 4, length 4,
// two zero words 8, flags 2, a zero byte, options 1, a zero word 2, child count 2. Bounds are
// stored as signed 16-bit, so -1 becomes 0xFFFF.
void header(Bytes& b, const Record& r, uint32_t data_length, uint16_t children) {
  put32(b, code(r.kind));
  for (int v : r.bounds) put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  std::string id = r.get("id");
  put32(b, id.empty() ? 0 : code(id));
  put32(b, r.number("cmd"));
  put32(b, data_length);
  put32(b, 0);
  put32(b, 0);
  put16(b, r.number("flags"));
  b.push_back(0);
  b.push_back(static_cast<uint8_t>(r.number("options")));
  put16(b, 0);
  put16(b, children);
}

// Writes the tree in preorder: a view's header, its data and padding, then each child in the same
// form. The child count in the header tells a reader how many subtrees follow.
void write_view(Bytes& b, const Record& r) {
  Bytes data = kind_data(r);
  header(b, r, static_cast<uint32_t>(data.size()), static_cast<uint16_t>(r.children.size()));
  b.insert(b.end(), data.begin(), data.end());
  pad4(b);
  for (const Record& child : r.children) write_view(b, child);
}

Bytes view_description(const Record& window) {
  if (window.children.size() != 1) fail("a window holds exactly one root view");
  Bytes b;
  put32(b, code("%VUU"));
  put32(b, 0x00010000);
  std::string title = window.get("title");
  Bytes data;
  put32(data, window.number("style"));
  put32(data, window.number("close"));
  put32(data, window.number("value2"));
  put16(data, window.number("minw"));
  put16(data, window.number("minh"));
  put16(data, window.number("maxw"));
  put16(data, window.number("maxh"));
  data.push_back(static_cast<uint8_t>(window.number("background")));
  data.push_back(0);
  data.push_back(0);
  data.push_back(0);
  // The fixed fields take 24 bytes; zeros extend them to 40 before the title.
  data.resize(40, 0);
  put16(data, 0);
  data.push_back(0);
  data.push_back(static_cast<uint8_t>(title.size()));
  data.insert(data.end(), title.begin(), title.end());
  // Written without "id", so the header's id field is 0. The window's id goes into the container's
  // index entry instead.
  Record vwin = window;
  vwin.values.erase("id");
  // The window header has a child count of 0, even though the root view's tree follows right after
  // it.
  header(b, vwin, static_cast<uint32_t>(data.size()), 0);
  b.insert(b.end(), data.begin(), data.end());
  pad4(b);
  write_view(b, window.children[0]);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: make_rez DESCRIPTION OUTPUT");
  std::ifstream in(argv[1]);
  if (!in) fail(std::string("cannot read ") + argv[1]);
  std::vector<Record> windows;
  // open[d] is the record last seen at depth d, and a line at depth d becomes a child of
  // open[d-1]. Each pointer into a vector is dropped by the resize or assign before that vector
  // grows, so no stale pointer is used.
  std::vector<Record*> open;  // the record at each depth
  std::string line;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    Record r = parse_line(line);
    if (r.depth == 0) {
      if (r.kind != "VWIN") fail("top-level records are windows");
      windows.push_back(r);
      // Replacing open here keeps it clear of pointers into windows, which push_back may have
      // moved.
      open.assign(1, &windows.back());
      continue;
    }
    // A line may go at most one level deeper than the line before it: depth 2 straight after a
    // window fails. A non-window line before any window also fails here, because open is still
    // empty.
    if (r.depth > static_cast<int>(open.size())) fail("indentation jumps: " + line);
    open.resize(static_cast<size_t>(r.depth));
    open.back()->children.push_back(r);
    open.push_back(&open.back()->children.back());
  }

  struct Entry {
    uint32_t type, id;
    Bytes data;
  };
  std::vector<Entry> entries;
  // code() fails unless the window's id has exactly four characters.
  for (const Record& w : windows) entries.push_back({code("VWIN"), code(w.get("id")), view_description(w)});
  // Orders by type, then id, each compared as a signed 32-bit value, so a code whose first
  // character is 0x80 or above sorts first.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    int32_t ta = static_cast<int32_t>(a.type), tb = static_cast<int32_t>(b.type);
    if (ta != tb) return ta < tb;
    return static_cast<int32_t>(a.id) < static_cast<int32_t>(b.id);
  });

  // A 24-byte header (tag, version, total size, two zero words, entry count), then one 20-byte
  // index entry per window, then the data.
  Bytes rez;
  put32(rez, code("%REZ"));
  put32(rez, 0x00010000);
  put32(rez, 0);  // total size, filled in below
  put32(rez, 0);
  put32(rez, 0);
  put32(rez, static_cast<uint32_t>(entries.size()));
  // The data starts right after the index: 2 entries give 24 + 40 = 64.
  uint32_t offset = static_cast<uint32_t>(24 + 20 * entries.size());
  for (const Entry& e : entries) {
    put32(rez, e.type);
    put32(rez, e.id);
    put32(rez, 0);
    put32(rez, static_cast<uint32_t>(e.data.size()));
    put32(rez, offset);
    // The stored length is the unpadded one, but offsets advance by the padded length: 50 bytes
    // move the next offset by 52.
    offset += static_cast<uint32_t>((e.data.size() + 3) / 4 * 4);
  }
  for (const Entry& e : entries) {
    rez.insert(rez.end(), e.data.begin(), e.data.end());
    pad4(rez);
  }
  // The container as a whole ends on a multiple of 8 bytes.
  while (rez.size() % 8) rez.push_back(0);
  uint32_t total = static_cast<uint32_t>(rez.size());
  // Patched last, so the total includes all padding.
  rez[8] = uint8_t(total >> 24);
  rez[9] = uint8_t(total >> 16);
  rez[10] = uint8_t(total >> 8);
  rez[11] = uint8_t(total);

  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(rez.data()), static_cast<std::streamsize>(rez.size()));
  if (!out) fail(std::string("cannot write ") + argv[2]);
  for (const Entry& e : entries)
    std::printf("'%c%c%c%c': %zu bytes\n", char(e.id >> 24), char(e.id >> 16), char(e.id >> 8), char(e.id), e.data.size());
  std::printf("container: %u bytes\n", total);
  return 0;
}
