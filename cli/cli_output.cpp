// Escaping, JSON and NUL-separated records, columns, progress lines.
#include "cli/cli_output.h"

#include <chrono>
#include <cstring>
#include <unistd.h>

#include "services/encoding.h"

namespace vh::cli {
namespace {

// The length of the valid UTF-8 character at `i`, or 0; `code` gets the
// character.
size_t utf8_length(std::string_view s, size_t i, uint32_t* code = nullptr) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp, minimum;
  if (code) *code = b;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) { n = 2; cp = b & 0x1F; minimum = 0x80; }
  else if ((b & 0xF0) == 0xE0) { n = 3; cp = b & 0x0F; minimum = 0x800; }
  else if ((b & 0xF8) == 0xF0) { n = 4; cp = b & 0x07; minimum = 0x10000; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (code) *code = cp;
  return n;
}

// True when escaped() writes the character at `i` as an escape (a control
// character, a direction control or a byte that is not valid UTF-8), which
// starts with a backslash.
bool written_as_escape(std::string_view s, size_t i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  uint32_t cp = 0;
  size_t n = utf8_length(s, i, &cp);
  return n == 0 || (n == 1 && (b < 0x20 || b == 0x7F)) || (n == 2 && cp < 0xA0) || is_direction_control(cp);
}

void hex_escape(std::string& out, const char* prefix, unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%0*x", prefix, digits, value);
  out += buffer;
}

uint64_t now_ms() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::string shown(std::string_view name, uint16_t encoding) {
  return encoding == 1 ? std::string(name) : cp1252_to_utf8(name);
}

std::string escaped(std::string_view text) {
  // Most names are plain printable ASCII: nothing to do.
  bool plain = true;
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || b == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    // A run of printable ASCII goes over in one piece.
    size_t run = i;
    while (run < text.size()) {
      unsigned char c = static_cast<unsigned char>(text[run]);
      if (c < 0x20 || c >= 0x7F || c == '\\') break;
      ++run;
    }
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    size_t n = utf8_length(text, i, &cp);
    if (n == 0) {
      hex_escape(out, "\\x", b, 2);
      ++i;
    } else if (is_direction_control(cp)) {
      hex_escape(out, "\\u", cp, 4);
      i += n;
    } else if (n == 1 && (b < 0x20 || b == 0x7F)) {
      if (b == '\t') out += "\\t";
      else if (b == '\r') out += "\\r";
      else if (b == '\n') out += "\\n";
      else hex_escape(out, "\\x", b, 2);
      ++i;
    } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // C1 controls: some terminals act on them as on escape sequences.
      hex_escape(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
      i += 2;
    } else {
      // A backslash that would read as the start of an escape is doubled:
      // before the letters of the escapes, a backslash, or a character
      // written as an escape ("\\" then "\r" must not read as "\\r").
      if (b == '\\' && i + 1 < text.size() &&
          (std::memchr("trnxu\\", text[i + 1], 6) || written_as_escape(text, i + 1)))
        out += '\\';
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string printable(std::string_view name, uint16_t encoding) { return escaped(shown(name, encoding)); }

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    size_t n = utf8_length(text, i);
    if (n == 0) {
      hex_escape(out, "\\u", 0xDC00 | b, 4);
      ++i;
      continue;
    }
    if (n == 1) {
      if (b == '"') out += "\\\"";
      else if (b == '\\') out += "\\\\";
      else if (b == '\n') out += "\\n";
      else if (b == '\r') out += "\\r";
      else if (b == '\t') out += "\\t";
      else if (b < 0x20 || b == 0x7F) hex_escape(out, "\\u", b, 4);
      else out += static_cast<char>(b);
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out + "\"";
}

void print_record(Format format, const std::vector<Field>& fields) {
  if (format == Format::kNull) {
    for (const Field& f : fields) {
      std::fwrite(f.text.data(), 1, f.text.size(), stdout);
      std::fputc('\0', stdout);
    }
    return;
  }
  std::string line = "{";
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    if (i) line += ",";
    line += json_string(f.key);
    line += ":";
    switch (f.kind) {
      case Field::kText: line += json_string(f.text); break;
      case Field::kNumber:
      case Field::kBool: line += f.text; break;
      case Field::kNull: line += "null"; break;
    }
  }
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

std::string column(const std::string& utf8, size_t width, bool right) {
  // Count characters, not bytes: UTF-8 continuation bytes take no room.
  size_t chars = 0, cut = utf8.size();
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (chars == width) {
      cut = i;
      break;
    }
    ++chars;
  }
  std::string text = utf8.substr(0, cut);
  std::string pad(width > chars ? width - chars : 0, ' ');
  return right ? pad + text : text + pad;
}

void error_line(const SError& e) {
  std::string text = cp1252_to_utf8(ErrorText(e));
  if (!e.subject.empty()) text = escaped(e.subject) + ": " + text;
  std::fprintf(stderr, "Error: %s\n", text.c_str());
}

bool stdout_ok() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  int e = errno;
  SError error;
  error.code = OsErrorToCode(e);
  error.platform_error = e;
  error.subject = "standard output";
  error_line(error);
  return false;
}

ProgressLine::ProgressLine() : terminal_(isatty(STDERR_FILENO)) {}

void ProgressLine::show(const std::string& text) {
  if (!terminal_) return;
  uint64_t now = now_ms();
  if (shown_ && now - last_ms_ < 250) return;
  last_ms_ = now;
  shown_ = true;
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
}

void ProgressLine::clear() {
  if (!shown_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace vh::cli
