/*
 * Checks the built-in file type table and its lookups: a by-type index that must follow strcmp
 * order for searching, a code-to-row index in which 255 marks a code without a row, lookups of
 * icons and codes by type text, and typing of file names by their extension. Every row must be
 * found again by its text and its code, and unknown texts, unknown codes and small buffers each
 * give a fixed fallback.
 */
#include "services/file_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vh {
namespace {

TEST(FileTypeTable, SortedIndexIsInByteOrder) {
  // A strict order, so no two rows share a type text.
  for (size_t i = 1; i < kFileTypeRows; ++i)
    EXPECT_LT(std::strcmp(kFileTypes[kFileTypesSortedByType[i - 1]].type,
                          kFileTypes[kFileTypesSortedByType[i]].type),
              0)
        << i;
}

TEST(FileTypeTable, EveryRowIsFoundByTextAndByCode) {
  for (size_t row = 0; row < kFileTypeRows; ++row) {
    const FileTypeRow& r = kFileTypes[row];
    EXPECT_EQ(file_type_row(r.type), static_cast<int>(row));
    EXPECT_EQ(type_code_for_type(r.type), r.code);
    EXPECT_EQ(kFileTypeCodeToRow[r.code], row);
    uint16_t icon = 0;
    char buffer[64];
    // type_for_code writes the type into buffer and returns its length, and reports the row's icon
    // through the last argument.
    size_t n = type_for_code(r.code, buffer, sizeof buffer, &icon);
    EXPECT_EQ(std::string(buffer, n), r.type);
    EXPECT_EQ(icon, r.icon);
  }
}

TEST(FileTypeTable, CodeIndexGaps) {
  int with_row = 0;
  for (unsigned code = 0; code <= 100; ++code)
    if (kFileTypeCodeToRow[code] != 255) ++with_row;
  // Codes 0 to 100 are covered, 49 of them with a row.
  EXPECT_EQ(with_row, 49);
  for (unsigned code : {0u, 11u, 14u, 19u, 24u, 29u, 38u, 45u, 54u, 66u, 72u, 80u, 99u})
    EXPECT_EQ(kFileTypeCodeToRow[code], 255) << code;
}

TEST(FileTypeLookups, UnknownTextsAndCodes) {
  // Lookup is case-sensitive: a capitalised type finds no row, code 0 and the fallback icon.
  EXPECT_EQ(file_type_row("Image/JPEG"), -1);
  EXPECT_EQ(icon_for_type("Image/JPEG"), 17);
  EXPECT_EQ(type_code_for_type("Image/JPEG"), 0);
  EXPECT_EQ(file_type_row(""), -1);
  EXPECT_EQ(file_type_row("aaa"), -1);    // before the first row
  EXPECT_EQ(file_type_row("zzz"), -1);    // after the last row
  EXPECT_EQ(file_type_row("image"), -1);  // a prefix of rows
  EXPECT_EQ(icon_for_type("folder"), 40);

  uint16_t icon = 0;
  char buffer[64];
  // A code without a row gives length 0 but still sets the fallback icon.
  EXPECT_EQ(type_for_code(11, buffer, sizeof buffer, &icon), 0u);
  EXPECT_EQ(icon, 17);
  EXPECT_EQ(type_for_code(100, buffer, sizeof buffer, &icon), 17u);
  EXPECT_EQ(std::string(buffer, 17), "system/appearance");
  EXPECT_EQ(icon, 17);
  EXPECT_EQ(type_for_code(300, buffer, sizeof buffer, &icon), 0u);  // above 100 counts as 0
  // Output is cut to the buffer's capacity, here the first 5 bytes.
  EXPECT_EQ(type_for_code(31, buffer, 5, nullptr), 5u);             // cut to capacity
  EXPECT_EQ(std::string(buffer, 5), "image");
}

TEST(ExtensionRule, Table) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"PHOTO.JPG", "image/jpeg"}, {"photo.jpg", "image/jpeg"}, {"photo.jpeg", "data"},
      {"index.HTML", "text/html"}, {"index.htm", "text/html"},  {"Makefile", "data"},
      {"a.b.c", "text/source"},    {"main.cpp", "text/source"}, {"x.h", "text/source"},
      {"report.xyz", "wintype/xyz"}, {"notes.md", "wintype/md "}, {"a.z", "wintype/z  "},
      {"song.MP3", "audio/mpeg"},  {"file.dat", "data"},         {"prefs.stg", "wintype/stg"},
      {"tune.mid", "wintype/mid"}, {"x.lnk", "alias"},           {"setup.exe", "executable/program"},
      {"name.", "data"},           {".", "data"},                {"", "data"},
      {"archive.tar.gz", "archive/gzip"}, {"\xC9T\xC9.TXT", "text/plain"},
      {"a.\xC9Z", "wintype/\xE9z "}, {"x.html5", "data"},       {"ahtml", "data"},
  };
  // Only the last extension counts, matched without regard to case; an unknown extension of up to
  // three characters becomes "wintype/" plus the lowercased extension padded with spaces to three.
  for (const Case& c : cases) EXPECT_EQ(type_for_file_name(c.name), c.type) << c.name;
}

TEST(ExtensionRule, WintypeNeedsElevenCharacters) {
  char buffer[16];
  EXPECT_EQ(type_for_file_name("a.xyz", buffer, 10), 0u);
  // A wintype result needs all 11 bytes, or nothing is written, while a known type is cut to the
  // capacity given.
  EXPECT_EQ(type_for_file_name("a.xyz", buffer, 11), 11u);
  EXPECT_EQ(type_for_file_name("a.jpg", buffer, 5), 5u);
}

}  // namespace
}  // namespace vh
