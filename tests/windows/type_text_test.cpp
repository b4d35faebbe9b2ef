// Type texts made from an extension in another script keep its characters:
// catalogued, written to the catalog file and read back, shown in Get Info
// and written to the export text as themselves; Windows-1252 extensions
// keep the types they always had.
#include <gtest/gtest.h>

#include "engine/export_text.h"
#include "services/encoding.h"
#include "services/file_types.h"
#include "windows/app_fixture.h"
#include "windows/item_info_window.h"

namespace vh::test {
namespace {

struct TypeCase {
  std::string file_name;  // as the file system spells it
  std::string type;       // as stored and shown
  uint16_t encoding;
};

const TypeCase kTypes[] = {
    {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\x95\xD0\xA2.\xD0\xB6", "wintype/\xD0\xB6  ", 1},        // ПривЕТ.ж
    {"\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB.\xD0\xA2\xD0\xA5\xD0\xA2", "wintype/\xD1\x82\xD1\x85\xD1\x82", 1},  // Файл.ТХТ
    {"a.\xD0\xB6" "1", "wintype/\xD0\xB6" "1 ", 1},                                                 // a.ж1
    {"\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE.XyZ", "wintype/xyz", 0},  // a Cyrillic name, a Windows-1252 extension
    {"Caf\xC3\xA9.\xC3\x89T", "wintype/\xE9t ", 0},              // Café.ÉT: Windows-1252 all through
    {"plain.txt", "text/plain", 0},
};

TEST(TypeText, ComesFromTheExtensionsCharacters) {
  for (const TypeCase& c : kTypes) {
    StoredName name = name_from_file_system(c.file_name);
    TypeText t = type_for_name(name.text, name.encoding);
    EXPECT_EQ(t.text, c.type) << c.file_name;
    EXPECT_EQ(t.encoding, c.encoding) << c.file_name;
    // Windows-1252 names keep the type they always had.
    if (name.encoding == 0) {
      EXPECT_EQ(t.text, type_for_file_name(name.text)) << c.file_name;
    }
  }
}

struct TypeTextTest : AppFixture {};

TEST_F(TypeTextTest, IsStoredReadBackShownInGetInfoAndExported) {
  start();
  dir.mkdir("src/Types");
  for (const TypeCase& c : kTypes) dir.write("src/Types/" + c.file_name, "x");
  drop({dir / "src/Types"});
  run_until_jobs_done();
  restart();  // the catalog as its file holds it
  CatalogRow* row = app->rows().find_by_name("Types", 0);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->catalog, nullptr);
  const Catalog* catalog = row->catalog.get();
  std::string exported;
  export_catalog(catalog, row->name, row->name_encoding, [&](std::string_view chunk) { exported += chunk; }, {});
  for (const TypeCase& c : kTypes) {
    StoredName name = name_from_file_system(c.file_name);
    uint32_t count = catalog_summary(catalog).item_count + 1;
    bool found = false;
    for (uint32_t item = 0; item < count; ++item) {
      std::optional<ItemInfo> info = describe_item(catalog, item);
      if (!info || info->name.text != name.text) continue;
      found = true;
      EXPECT_EQ(info->type.text, c.type) << c.file_name;
      EXPECT_EQ(info->type.encoding, c.encoding) << c.file_name;
    }
    EXPECT_TRUE(found) << c.file_name;
    // The export text is UTF-8: the type converted or as stored.
    std::string type_utf8 = c.encoding ? c.type : cp1252_to_utf8(c.type);
    EXPECT_NE(exported.find("Types/" + c.file_name + "\t1\t" + type_utf8 + "\t"), std::string::npos)
        << c.file_name << "\n" << exported;
  }
}

}  // namespace
}  // namespace vh::test
