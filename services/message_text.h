// Messages that quote names. The system's own words are Windows-1252; a
// quoted name keeps its characters. A message whose characters Windows-1252
// all has stays Windows-1252 (encoding 0); one that quotes a character
// Windows-1252 lacks is UTF-8 as a whole (encoding 1, as names are), so the
// drawing shows it as itself. A quoted name never brings its raw bytes: a
// byte that is no character, a control character (a line end would cut the
// message) and a direction control (it would turn the text after it round)
// each become one "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vh {

struct MessageText {
  std::string text;
  uint16_t encoding = 0;  // 0 Windows-1252, 1 UTF-8
};

class MessageBuilder {
 public:
  static constexpr size_t kWhole = std::numeric_limits<size_t>::max();

  // The system's own words (Windows-1252; a carriage return breaks the line).
  MessageBuilder& words(std::string_view cp1252);
  // A stored name (encoding 0 Windows-1252, 1 raw bytes) cut to at most
  // `max_bytes` bytes of its stored form, between characters.
  MessageBuilder& name(std::string_view bytes, uint16_t encoding, size_t max_bytes = kWhole);
  // The same cut to at most `max_characters` characters.
  MessageBuilder& name_characters(std::string_view bytes, uint16_t encoding, size_t max_characters);
  // A text in UTF-8 (a path, an error's subject), quoted as a name is.
  MessageBuilder& utf8(std::string_view text) { return name(text, 1); }
  // Another message, as it is (its line breaks too).
  MessageBuilder& message(const MessageText& text);
  // The message in the smallest form that holds it.
  MessageText done() const;

 private:
  std::string utf8_;  // the message so far
};

// A stored name (encoding 0 Windows-1252, 1 raw bytes) as UTF-8 with every
// character that would not show as itself in a line of text (a byte that
// is no character, a control, a direction control) as `mark`.
std::string shown_name_utf8(std::string_view bytes, uint16_t encoding, uint32_t mark);

// A message cut to at most `max_bytes` bytes, between characters.
MessageText cut_message(MessageText message, size_t max_bytes);

// The message as UTF-8, for the clipboard, the standard error and traces.
std::string message_as_utf8(const MessageText& message);

}  // namespace vh
