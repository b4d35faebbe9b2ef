// Names quoted in messages show as themselves: the Delete Catalog question,
// the "Replace?" question and the load-error window quote a catalog's name
// in its own characters, UTF-8 with encoding 1 when Windows-1252 lacks one
// of them, and a byte that is no character as "?".
#include <gtest/gtest.h>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "windows/app_fixture.h"
#include "windows/command_numbers.h"
#include "windows/load_error_window.h"

namespace vh::test {
namespace {

// One name to test: the file's name on disk, and the name as the message must quote it, with the
// encoding the message must carry.
struct QuotedName {
  std::string file_name;  // as the file system spells it
  std::string quoted;     // as the message holds it
  uint16_t encoding;      // the message's
};

// The first two names hold characters that Windows-1252 lacks, so their messages are UTF-8 with
// encoding 1. The third ends in a byte that is no character, so its message stays in encoding 0
// and shows that byte as "?".
const QuotedName kNames[] = {
    {"\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE", "\xE2\x80\x9C\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\xE2\x80\x9D", 1},  // Фото
    {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xE2\x80\x9C\xC5\x81\xC3\xB3\x64\xC5\xBA\xE2\x80\x9D", 1},          // Łódź
    {"Bad\xFF", "\x93" "Bad?\x94", 0},                                                                     // no character
};

// Joins the texts of every label in the window with "|". It is used only to show the window's
// contents when a check fails.
std::string detail_text(Window* w) {
  std::string all;
  for (const auto& child : static_cast<Container*>(w->root())->children())
    if (auto* label = dynamic_cast<Label*>(child.get())) all += std::string(label->text()) + "|";
  return all;
}

struct QuotedNamesTest : AppFixture {
  // Writes a one-item catalog file into the catalogs folder under the given name. The name goes
  // through name_from_file_system, so the application lists the catalog under the same stored text
  // and encoding it would read from disk.
  void put_named_catalog(const std::string& file_name) {
    dir.mkdir("Catalogs");
    CatalogPtr c = build_catalog("Disk/\n  a | size=1\n");
    uint32_t length = 0;
    const uint8_t* image = catalog_image(c.get(), &length);
    RefPtr folder(open_by_full_path(catalogs_path(), 0));
    StoredName name = name_from_file_system(file_name);
    write_catalog_file(folder.get(), name.text, name.encoding, image, length);
  }
  // Returns -1 when no row has the name, so the callers' ASSERT_GE stops the test there rather
  // than sending a command for a bad index.
  int32_t row_index(const std::string& file_name) {
    StoredName name = name_from_file_system(file_name);
    CatalogRow* row = app->rows().find_by_name(name.text, name.encoding);
    return row ? catalogs().index_of(row->number) : -1;
  }
};

TEST_F(QuotedNamesTest, TheDeleteQuestionQuotesTheNameAsItself) {
  for (const QuotedName& n : kNames) put_named_catalog(n.file_name);
  start();
  for (const QuotedName& n : kNames) {
    int32_t index = row_index(n.file_name);
    ASSERT_GE(index, 0) << n.file_name;
    command(command::kDelete, catalogs().window(), static_cast<uint32_t>(index));
    Alert* a = alert_titled("Delete Catalog");
    ASSERT_NE(a, nullptr) << n.file_name;
    EXPECT_EQ(a->request.message, "Delete catalog " + n.quoted + "?") << n.file_name;
    EXPECT_EQ(a->request.message_encoding, n.encoding) << n.file_name;
    // Each pass looks for an alert titled "Delete Catalog", so the previous one must be closed
    // first or it would be found again.
    close_alerts();
  }
}

TEST_F(QuotedNamesTest, TheDeleteQuestionCutsALongNameBetweenCharacters) {
  std::string name;
  for (int i = 0; i < 40; ++i) name += "\xD0\xA4";  // 80 bytes: 63 falls inside a character
  put_named_catalog(name);
  start();
  command(command::kDelete, catalogs().window(), static_cast<uint32_t>(row_index(name)));
  Alert* a = alert_titled("Delete Catalog");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->request.message_encoding, 1);
  // 40 two-byte characters make 80 bytes. Byte 63 falls inside the 32nd character, so the quote
  // keeps only the 62 bytes before it, 31 whole characters.
  EXPECT_EQ(a->request.message, "Delete catalog \xE2\x80\x9C" + name.substr(0, 62) + "\xE2\x80\x9D?");
}

TEST_F(QuotedNamesTest, TheReplaceQuestionQuotesTheNameAsItself) {
  for (const QuotedName& n : kNames) put_named_catalog(n.file_name);
  start();
  for (const QuotedName& n : kNames) {
    drop({make_source(n.file_name)});
    Alert* a = alert_titled("Replace?");
    ASSERT_NE(a, nullptr) << n.file_name;
    EXPECT_EQ(a->request.message, "There is already a catalog named " + n.quoted + ", replace it?") << n.file_name;
    EXPECT_EQ(a->request.message_encoding, n.encoding) << n.file_name;
    a->choose(1);  // Cancel
    // Lets the cancelled cataloguing job end before the next name is dropped.
    run_until_jobs_done();
  }
}

TEST_F(QuotedNamesTest, TheLoadErrorWindowQuotesTheFileAsItself) {
  put_named_catalog("Good");
  // Every file but "Good" fails to load. The check below expects one window that lists all of
  // them.
  for (const QuotedName& n : kNames) dir.write("Catalogs/" + n.file_name, "%ViZ this is not a catalog");
  start();
  ASSERT_EQ(app->load_error_windows().size(), 1u);
  Window* w = app->load_error_windows()[0];
  ListView* list = load_error_list(w);
  ASSERT_NE(list, nullptr);
  std::vector<StoredName> files = load_error_files(w);
  for (int32_t row = 0; row < static_cast<int32_t>(files.size()); ++row) {
    list->rows().select_only(row);
    // Selecting a row and sending the notice by hand makes the window show that file's detail.
    list->notice(ListNotice::kSelectionChanged, row, {});
    std::string file_name = name_to_file_system(files[static_cast<size_t>(row)].text, files[static_cast<size_t>(row)].encoding);
    const QuotedName* n = nullptr;
    for (const QuotedName& k : kNames)
      if (k.file_name == file_name) n = &k;
    ASSERT_NE(n, nullptr) << file_name;
    // The detail: the file, then the reason.
    std::string shown = n->quoted.substr(n->encoding ? 3 : 1, n->quoted.size() - (n->encoding ? 6 : 2));
    bool found = false;
    for (const auto& child : static_cast<Container*>(w->root())->children())
      if (auto* label = dynamic_cast<Label*>(child.get()))
        if (label->text().find("catalog file \"" + shown + "\": ") != std::string_view::npos) {
          found = true;
          EXPECT_EQ(label->encoding(), n->encoding) << file_name;
        }
    EXPECT_TRUE(found) << file_name << " " << detail_text(w);
  }
}

}  // namespace
}  // namespace vh::test
