// Messages that quote names.
#include "services/message_text.h"

#include <optional>

#include "services/encoding.h"
#include "services/characters.h"

namespace vh {
namespace {

// Characters that would not show as themselves in a line of text.
bool hidden(uint32_t code_point) {
  // This covers C0 controls, DEL and the C1 range 0x7F–0x9F, plus whatever is_direction_control
  // accepts.
  return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0) || is_direction_control(code_point);
}

void append_name(std::string& out, std::string_view bytes, uint16_t encoding) {
  out += shown_name_utf8(bytes, encoding, '?');
}

}  // namespace

std::string shown_name_utf8(std::string_view bytes, uint16_t encoding, uint32_t mark) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    std::optional<uint32_t> code_point;
    // Any encoding other than 1 is read as Windows-1252, one byte per character. A result of 0
    // leaves code_point empty, so that byte shows as the mark.
    if (encoding != 1) {
      uint32_t cp = cp1252_to_unicode(static_cast<unsigned char>(bytes[i++]));
      if (cp != 0) code_point = cp;
    } else if (!(code_point = decode_utf8_char(bytes, i))) {
      // An invalid sequence costs exactly one byte, so each bad byte becomes one mark and decoding
      // resumes at the next byte.
      ++i;
    }
    append_utf8(out, !code_point || hidden(*code_point) ? mark : *code_point);
  }
  return out;
}

MessageBuilder& MessageBuilder::words(std::string_view cp1252) {
  utf8_ += cp1252_to_utf8(cp1252);
  return *this;
}

MessageBuilder& MessageBuilder::name(std::string_view bytes, uint16_t encoding, size_t max_bytes) {
  size_t kept = prefix_within(bytes, encoding, max_bytes);
  append_name(utf8_, bytes.substr(0, kept), encoding);
  return *this;
}

MessageBuilder& MessageBuilder::name_characters(std::string_view bytes, uint16_t encoding, size_t max_characters) {
  size_t kept = characters_prefix(bytes, encoding, max_characters);
  append_name(utf8_, bytes.substr(0, kept), encoding);
  return *this;
}

MessageBuilder& MessageBuilder::message(const MessageText& text) {
  utf8_ += message_as_utf8(text);
  return *this;
}

MessageText MessageBuilder::done() const {
  // If the whole text converts to Windows-1252, the message is encoding 0; otherwise it stays
  // UTF-8 as encoding 1.
  if (std::optional<std::string> cp1252 = utf8_to_cp1252(utf8_)) return {std::move(*cp1252), 0};
  return {utf8_, 1};
}

MessageText cut_message(MessageText message, size_t max_bytes) {
  // The cut is measured in the message's own encoding, so a UTF-8 character is never split.
  size_t kept = prefix_within(message.text, message.encoding, max_bytes);
  message.text.resize(kept);
  return message;
}

std::string message_as_utf8(const MessageText& message) {
  // A UTF-8 message goes through valid_utf8, so stored bytes are not passed on unchecked.
  return message.encoding == 1 ? valid_utf8(message.text) : cp1252_to_utf8(message.text);
}

}  // namespace vh
