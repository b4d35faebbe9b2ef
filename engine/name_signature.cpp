// The byte-to-bit table of name signatures.
#include "engine/name_signature.h"

#include "services/case_fold.h"
#include "services/encoding.h"

namespace vh {
namespace {

// Every byte gets one bit at most. Both cases of a letter share bits 0-25, and accented
// Windows-1252 letters take their base letter's bit (À to a, Ñ to n, Ÿ to y). Digits, space, '.',
// '-' and two punctuation groups take bits 26-31, and every other byte stays 0. For example, "Ab1"
// gives bits 0, 1 and 26.
constexpr std::array<uint32_t, 256> make_bits() {
  std::array<uint32_t, 256> t{};
  auto set = [&t](int low, int high, int bit) {
    for (int c = low; c <= high; ++c) t[static_cast<size_t>(c)] = 1u << bit;
  };
  for (int i = 0; i < 26; ++i) {
    set('A' + i, 'A' + i, i);
    set('a' + i, 'a' + i, i);
  }
  set(0xC0, 0xC6, 0);  // À-Æ
  set(0xE0, 0xE6, 0);  // à-æ
  set(0xC7, 0xC7, 2);  // Ç
  set(0xE7, 0xE7, 2);  // ç
  set(0xC8, 0xCB, 4);  // È-Ë
  set(0xE8, 0xEB, 4);  // è-ë
  set(0xCC, 0xCF, 8);  // Ì-Ï
  set(0xEC, 0xEF, 8);  // ì-ï
  set(0xD1, 0xD1, 13); // Ñ
  set(0xF1, 0xF1, 13); // ñ
  set(0xD2, 0xD6, 14); // Ò-Ö
  set(0xD8, 0xD8, 14); // Ø
  set(0xF2, 0xF6, 14); // ò-ö
  set(0xF8, 0xF8, 14); // ø
  set(0xD9, 0xDC, 20); // Ù-Ü
  set(0xF9, 0xFC, 20); // ù-ü
  set(0xDD, 0xDD, 24); // Ý
  set(0xFD, 0xFD, 24); // ý
  set(0xFF, 0xFF, 24); // ÿ
  set(0x9F, 0x9F, 24); // Ÿ
  set('0', '9', 26);
  set(' ', ' ', 27);
  set('.', '.', 28);
  set('-', '-', 29);
  for (char c : {'!', '&', '*', '/', '?'}) set(c, c, 30);
  for (char c : {'(', ')', '[', ']', '{', '}'}) set(c, c, 31);
  return t;
}

}  // namespace

const std::array<uint32_t, 256> kSignatureBits = make_bits();

uint32_t folded_text_signature(std::string_view utf8) {
  // Characters with no Windows-1252 form become "?", which sets bit 30.
  return name_signature(utf8_to_cp1252_replacing(fold_utf8(utf8), '?'));
}

uint32_t raw_bytes_query_signature(std::string_view folded_utf8) {
  uint32_t signature = 0;
  for (char c : folded_utf8) {
    unsigned char b = static_cast<unsigned char>(c);
    // Bytes of 0x80 and up belong to non-ASCII characters and add nothing.
    if (b < 0x80 && b != 's' && b != 'k') signature |= kSignatureBits[b];
  }
  return signature;
}

}  // namespace vh
