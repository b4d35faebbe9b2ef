// Fuzz target: the companion's text functions. The input split at NUL bytes
// is an argument vector for the option reader; the whole input is a name for
// escaping, JSON and columns. Checks:
// - options: operands are the arguments in their order, flags never have
//   values and value options never count as flags, and arguments that
//   cannot be options are all operands, without error;
// - escaped: valid UTF-8 without C0, DEL or C1 control characters or
//   direction controls that reads back to exactly the input, and plain
//   printable ASCII without
//   backslashes passes unchanged; printable names are as safe;
// - json_string: a quoted string of bytes >= 0x20 that is valid UTF-8 and
//   decodes (\udcXX back to the byte) to exactly the input;
// - column: exactly `width` characters, the text's own characters first (or
//   last, right-aligned) and spaces for the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_output.h"

using namespace vh::cli;

namespace {

// The length of the valid UTF-8 character at `i` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
size_t utf8_char(std::string_view s, size_t i, uint32_t* code = nullptr) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp;
  if (b < 0x80) {
    n = 1;
    cp = b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3Fu);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  if (code) *code = cp;
  return n;
}

// The characters that change the direction of the text after them.
bool direction_control(uint32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
         cp == 0x061C;
}

// Appends a character as UTF-8.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8_char(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void check_options(std::string_view input) {
  Args args;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\0') {
      args.emplace_back(input.substr(start, i - start));
      start = i + 1;
    }
    if (args.size() >= 64) break;
  }
  const std::vector<OptionSpec> specs = {{"--json"},           {"--null", '0'},  {"--help", 'h'},
                                         {"--max", 0, true},   {"--type", 0, true}, {"--catalogs", 'c', true},
                                         {"--size-min", 0, true}, {"--phrase"}};
  Options o(args, specs);

  // Operands are a subsequence of the arguments.
  size_t next = 0;
  for (const std::string& operand : o.operands()) {
    while (next < args.size() && args[next] != operand) ++next;
    if (next == args.size()) std::abort();
    ++next;
  }
  for (const OptionSpec& s : specs) {
    if (s.takes_value && o.has(s.name)) std::abort();
    if (!s.takes_value && o.value(s.name)) std::abort();
  }
  // Without a single argument that starts like an option, everything is an
  // operand and nothing is wrong.
  bool option_like = false;
  for (const std::string& a : args)
    if (a.size() >= 2 && a[0] == '-') option_like = true;
  if (!option_like && (!o.error().empty() || o.operands() != args)) std::abort();
  // A value given to the last occurrence wins.
  std::optional<std::string> max = o.value("--max");
  if (max) {
    bool seen = false;
    for (const std::string& a : args)
      if (a == "--max=" + *max || a == *max) seen = true;
    if (!seen) std::abort();
  }
}

// Reads an escaped text back: \t \r \n, \xNN (a byte), \uNNNN (a C1
// control or a direction control), \\ (a backslash); any other backslash
// stands for itself.
std::string unescaped(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i++];
      continue;
    }
    char e = s[i + 1];
    auto hex = [&](size_t at, int digits, uint32_t& v) {
      if (at + static_cast<size_t>(digits) > s.size()) return false;
      v = 0;
      for (int k = 0; k < digits; ++k) {
        int h = hex_digit(s[at + static_cast<size_t>(k)]);
        if (h < 0) return false;
        v = v << 4 | static_cast<uint32_t>(h);
      }
      return true;
    };
    uint32_t v;
    if (e == '\\') {
      out += '\\';
      i += 2;
    } else if (e == 't' || e == 'r' || e == 'n') {
      out += e == 't' ? '\t' : (e == 'r' ? '\r' : '\n');
      i += 2;
    } else if (e == 'x' && hex(i + 2, 2, v)) {
      out += static_cast<char>(v);
      i += 4;
    } else if (e == 'u' && hex(i + 2, 4, v) && ((v >= 0x80 && v < 0xA0) || direction_control(v))) {
      append_utf8(out, v);
      i += 6;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// What a terminal may be shown: valid UTF-8 without control characters or
// direction controls.
void check_terminal_safe(const std::string& out) {
  if (!valid_utf8(out)) std::abort();
  for (size_t i = 0; i < out.size();) {
    uint32_t cp = 0;
    size_t n = utf8_char(out, i, &cp);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || direction_control(cp)) std::abort();
    i += n;
  }
}

void check_escaped(std::string_view input) {
  std::string out = escaped(input);
  check_terminal_safe(out);
  // Two different names never look the same: the escapes read back.
  if (unescaped(out) != input) std::abort();
  bool plain = true;
  for (char c : input)
    if (c < 0x20 || c > 0x7E || c == '\\') plain = false;
  if (plain && out != input) std::abort();
  // Stored names: as stored (encoding 1) or from Windows-1252 (encoding 0).
  if (printable(input, 1) != out) std::abort();
  check_terminal_safe(printable(input, 0));
}

void check_json(std::string_view input) {
  std::string out = json_string(input);
  if (out.size() < 2 || out.front() != '"' || out.back() != '"') std::abort();
  for (char c : out)
    if (static_cast<unsigned char>(c) < 0x20) std::abort();
  if (!valid_utf8(out)) std::abort();

  // Decode it as a JSON reader would, \udcXX giving back the byte XX.
  std::string decoded;
  for (size_t i = 1; i + 1 < out.size();) {
    char c = out[i];
    if (c == '"') std::abort();  // an unescaped quote would end the string early
    if (c != '\\') {
      decoded += c;
      ++i;
      continue;
    }
    if (i + 2 >= out.size()) std::abort();  // a backslash escaping the closing quote
    char e = out[i + 1];
    i += 2;
    switch (e) {
      case '"': decoded += '"'; break;
      case '\\': decoded += '\\'; break;
      case '/': decoded += '/'; break;
      case 'b': decoded += '\b'; break;
      case 'f': decoded += '\f'; break;
      case 'n': decoded += '\n'; break;
      case 'r': decoded += '\r'; break;
      case 't': decoded += '\t'; break;
      case 'u': {
        if (i + 4 >= out.size()) std::abort();
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
          int h = hex_digit(out[i + k]);
          if (h < 0) std::abort();
          v = v << 4 | static_cast<uint32_t>(h);
        }
        i += 4;
        if (v < 0x80) decoded += static_cast<char>(v);
        else if (v >= 0xDC80 && v <= 0xDCFF) decoded += static_cast<char>(v & 0xFF);
        else std::abort();  // nothing else is written as an escape
        break;
      }
      default: std::abort();
    }
  }
  if (decoded != input) std::abort();
}

size_t characters(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool all_spaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

void check_column(std::string_view input, size_t width, bool right) {
  std::string out = column(std::string(input), width, right);
  if (characters(out) != width) std::abort();
  std::string_view o(out);
  if (right) {
    // Spaces, then a beginning of the text.
    bool found = false;
    for (size_t pad = 0; !found && pad <= o.size() && all_spaces(o.substr(0, pad)); ++pad)
      found = input.substr(0, o.size() - pad) == o.substr(pad);
    if (!found) std::abort();
  } else {
    // A beginning of the text, then spaces.
    size_t same = 0;
    while (same < o.size() && same < input.size() && o[same] == input[same]) ++same;
    if (!all_spaces(o.substr(same))) std::abort();
  }
  // A text that fits is kept whole.
  if (characters(input) <= width &&
      (o.size() < input.size() || o.substr(right ? o.size() - input.size() : 0, input.size()) != input))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  check_options(input);
  check_escaped(input);
  check_json(input);
  size_t width = size ? data[0] % 80 : 0;
  check_column(input, width, false);
  check_column(input, width, true);
  check_column(input, 0, false);
  return 0;
}
