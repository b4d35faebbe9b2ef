// Messages that quote names: each name as itself, the message UTF-8 with
// encoding 1 only when Windows-1252 lacks one of its characters, cuts
// between characters.
#include "services/message_text.h"

#include <gtest/gtest.h>

#include "services/alerts.h"
#include "services/real_item.h"

namespace vh {
namespace {

// Both names hold characters Windows-1252 lacks, so a message quoting either stays UTF-8.
const std::string kFoto = "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";  // Фото
const std::string kLodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA";      // Łódź
// Curly quotes in UTF-8; in Windows-1252 they are the bytes 0x93 and 0x94 used below.
const std::string kOpen = "\xE2\x80\x9C", kClose = "\xE2\x80\x9D";

TEST(MessageText, ANameIsQuotedAsItself) {
  struct Case {
    std::string bytes;
    uint16_t name_encoding;
    size_t max_bytes;
    std::string text;
    uint16_t encoding;
  };
  // Each case quotes bytes of the given encoding between the words "<" and ">", optionally limited
  // to max_bytes of the name, and gives the message text and encoding expected.
  const Case cases[] = {
      {kFoto, 1, MessageBuilder::kWhole, "<" + kFoto + ">", 1},
      {kLodz, 1, MessageBuilder::kWhole, "<" + kLodz + ">", 1},
      {"Bad\xFF", 1, MessageBuilder::kWhole, "<Bad?>", 0},         // a byte that is no character
      {"Caf\xC3\xA9", 1, MessageBuilder::kWhole, "<Caf\xE9>", 0},  // Windows-1252 holds it
      {"Caf\xE9", 0, MessageBuilder::kWhole, "<Caf\xE9>", 0},
      {"a\rb\x7F", 0, MessageBuilder::kWhole, "<a?b?>", 0},         // controls would break the line
      {"a\xE2\x80\xAE" "b", 1, MessageBuilder::kWhole, "<a?b>", 0},  // a direction control
      {kFoto, 1, 3, "<\xD0\xA4>", 1},                              // cut between characters
      {kFoto, 1, 1, "<>", 0},
      {kLodz, 1, 4, "<\xC5\x81\xC3\xB3>", 1},
      {"Bad\xFF" "x", 1, 4, "<Bad?>", 0},
      {"Caf\xE9", 0, 3, "<Caf>", 0},
  };
  for (const Case& c : cases) {
    // With kFoto and a limit of 3 bytes only the first two-byte character fits; with a limit of 1
    // nothing of it fits, no character outside Windows-1252 remains, and the message falls back to
    // encoding 0.
    MessageText m = MessageBuilder().words("<").name(c.bytes, c.name_encoding, c.max_bytes).words(">").done();
    EXPECT_EQ(m.text, c.text) << c.bytes;
    EXPECT_EQ(m.encoding, c.encoding) << c.bytes;
  }
}

TEST(MessageText, TheSystemsWordsTurnIntoUtf8WithAQuotedName) {
  // Words are given in Windows-1252; once the name forces UTF-8 they are converted, 0x93 and 0x94
  // to curly quotes and 0xE9 to a two-byte é, while the carriage return in words is kept.
  MessageText m = MessageBuilder().words("\x93").name(kFoto, 1).words("\x94 \xE9\r(x)").done();
  EXPECT_EQ(m.text, kOpen + kFoto + kClose + " \xC3\xA9\r(x)");
  EXPECT_EQ(m.encoding, 1);
  // Text already in UTF-8 comes back unchanged, and encoding-0 text is converted.
  EXPECT_EQ(message_as_utf8(m), m.text);
  EXPECT_EQ(message_as_utf8({"\x93" "a\x94", 0}), kOpen + "a" + kClose);
}

TEST(MessageText, CutsFallBetweenCharacters) {
  MessageText m{"ab" + kFoto, 1};
  EXPECT_EQ(cut_message(m, 5).text, "ab\xD0\xA4");
  // "ab" plus the first character is 4 bytes, so limits 5 and 4 keep it and 3 would split it.
  EXPECT_EQ(cut_message(m, 4).text, "ab\xD0\xA4");
  EXPECT_EQ(cut_message(m, 3).text, "ab");
  // In encoding 0 each byte is one character, so the cut falls exactly at the limit.
  EXPECT_EQ(cut_message({"abc\xE9", 0}, 3).text, "abc");
}

TEST(MessageText, AnErrorAlertQuotesItsSubjectAsItself) {
  struct Case {
    std::string subject;
    std::string start;
    uint16_t encoding;
  };
  const Case cases[] = {
      {"/media/" + kFoto, "/media/" + kFoto + ": ", 1},
      {"/media/" + kLodz, "/media/" + kLodz + ": ", 1},
      {"/media/Bad\xFF", "/media/Bad?: ", 0},
      {"/media/Caf\xC3\xA9", "/media/Caf\xE9: ", 0},
  };
  for (const Case& c : cases) {
    SError e;
    e.code = err::kAccessDenied;
    e.subject = c.subject;
    // The message begins with the subject, converted like a quoted name, followed by ": ".
    MessageText m = error_alert_text(e);
    EXPECT_EQ(m.text.rfind(c.start, 0), 0u) << m.text;
    EXPECT_EQ(m.encoding, c.encoding) << c.subject;
  }
  // A long subject is cut between characters within 255 bytes.
  SError e;
  e.code = err::kAccessDenied;
  for (int i = 0; i < 200; ++i) e.subject += "\xD0\xA4";
  e.subject = "xy" + e.subject;  // byte 255 falls inside a character
  MessageText m = error_alert_text(e);
  EXPECT_EQ(m.encoding, 1);
  // The subject is 2 + 400 bytes with character starts at even offsets after "xy", so the last
  // boundary within 255 is 254; the whole message is then just that cut subject.
  EXPECT_EQ(m.text, e.subject.substr(0, 254));
}

TEST(MessageText, TheMissingDiskAlertQuotesTheNameAsItself) {
  struct Case {
    ItemPathName volume;
    std::string quoted;
    uint16_t encoding;
  };
  std::string long_name;
  for (int i = 0; i < 70; ++i) long_name += "\xD0\xA4";
  const Case cases[] = {
      {{kFoto, 1}, kOpen + kFoto + kClose, 1},
      {{kLodz, 1}, kOpen + kLodz + kClose, 1},
      {{"Bad\xFF", 1}, "\x93" "Bad?\x94", 0},
      {{long_name, 1}, kOpen + long_name.substr(0, 128) + kClose, 1},  // 64 characters
  };
  for (const Case& c : cases) {
    // The volume name is quoted at most 64 characters long: the 70 two-byte characters are cut to
    // 128 bytes, and a name that cannot stay UTF-8 uses the Windows-1252 quote bytes.
    MessageText m = missing_volume_text(c.volume);
    EXPECT_EQ(m.text, "Cannot find a volume/disk named " + c.quoted + ".") << c.volume.text;
    EXPECT_EQ(m.encoding, c.encoding) << c.volume.text;
  }
}

}  // namespace
}  // namespace vh
