// The save dialog and the dialogs' own windows: the default name's
// selection, saving, the Replace question, "New Folder..." and its name
// rules, typed paths, Get Info, and names of every encoding.
#include "services/date_time.h"
#include "services/number_text.h"
#include "tests/framework/dialogs/dialog_fixture.h"
#include "tests/support/temp_tree.h"

namespace vh::test {
namespace {

struct SaveTest : DialogTest {
  // Command 9; the 0 after the name is the name's encoding, as the encoding-1 test below shows,
  // and text/plain fills the type label.
  void open_save(std::string_view name = "Catalog.txt", uint32_t flags = 0) {
    open(save_file_dialog(layer, record, this, 9, name, 0, {}, "text/plain", flags));
  }
  // Selecting the whole text first makes the typed text replace it rather than be inserted into
  // it.
  void type_name(std::string_view text) {
    user.click(dialog_view::kName);
    TextBox* box = dialog->name_box();
    box->select(0, box->text().size());
    user.type(text);
  }
};

// [SECTION] The default name

TEST_F(SaveTest, TheDefaultNameIsSelectedWithoutAShortExtension) {
  // Per the cases, an extension of one to four characters after the last dot is left out of the
  // selection; a longer one, or a name whose only dot comes first, selects the whole name:
  // photo.jpeg selects 5, x.12345 selects 7.
  struct Case {
    const char* name;
    size_t selected;
  } cases[] = {{"Catalog.txt", 7}, {"Readme", 6}, {"archive.backup", 14}, {"a.b.c", 3},
               {"photo.jpeg", 5},  {"x.12345", 7}, {"tar.gz", 3},          {".profile", 8}};
  for (const Case& c : cases) EXPECT_EQ(default_name_selection(c.name), c.selected) << c.name;
  open_save("Catalog.txt");
  EXPECT_EQ(dialog->window()->title(), "Save File");
  EXPECT_EQ(dialog->name_box()->text(), "Catalog.txt");
  // An opened dialog applies the same rule: 0 to 7 covers Catalog.
  EXPECT_EQ(dialog->name_box()->engine.selection_start(), 0u);
  EXPECT_EQ(dialog->name_box()->engine.selection_end(), 7u);
  EXPECT_EQ(user.as<Label>(dialog_view::kType)->text(), "text/plain");
  EXPECT_EQ(user.as<Label>(dialog_view::kPrompt)->text(), "Save file as:");
}

// [SECTION] Saving

TEST_F(SaveTest, SavingCreatesTheFileAndTheResultHandsItOver) {
  open_save();
  double_click_row("Work");
  type_name("Export");
  user.key(Key::kReturn);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].command, 9u);
  StoredName name;
  uint32_t kind = 0;
  // The result is an open file, handed over only once; RefPtr holds it for the write below.
  RefPtr file(dialog_result(dialog, &name, &kind));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, dir / "disk/Export");
  EXPECT_EQ(name.text, "Export");
  EXPECT_EQ(kind, 1u);
  EXPECT_EQ(dialog_result(dialog, nullptr, nullptr), nullptr);  // handed over once
  // Writing through the handed-over file reaches the new file on disk.
  write_at(file.get(), 0, "abc", 3, 0);
  EXPECT_EQ(read_whole(dir / "disk/Export"), "abc");
  EXPECT_EQ(last_dialog_folder()->path, dir / "disk");
}

TEST_F(SaveTest, SavingBeepsOverTheVolumeListOrWithNoName) {
  open_save();
  int beeps = platform.beeps;
  // Over the volume list, both Confirm and New Folder beep.
  click(dialog_view::kConfirm);  // volume list
  click(dialog_view::kNewFolder);
  EXPECT_EQ(platform.beeps, beeps + 2);
  double_click_row("Work");
  type_name("");
  // type_name with empty text only selects the old name; Backspace then deletes it, leaving the
  // box empty.
  user.key(Key::kBackspace);
  click(dialog_view::kConfirm);
  EXPECT_EQ(platform.beeps, beeps + 3);
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(dialog->window()->shown());
}

TEST_F(SaveTest, SavingOverAFileAsksReplaceAndCancelLeavesTheDialogOpen) {
  dir.write("disk/Catalog.txt", "old contents");
  open_save();
  double_click_row("Work");
  click(dialog_view::kConfirm);
  // Saving over an existing name asks first; the file stays untouched until the question is
  // answered.
  Alert* a = alert("Replace");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->request.message,
            "A file named \x93" "Catalog.txt\x94 already exists.  Replace the existing file with this one?");
  EXPECT_EQ(a->request.flags, 0x01);
  EXPECT_EQ(a->request.picture_kind, AlertPicture::kCaution);
  EXPECT_EQ(a->request.button_titles[0], "Replace");
  EXPECT_EQ(a->request.shortcut_keys[1], 144);
  // Button 2 dismisses the question: no completion, and the dialog stays open.
  a->choose(2);
  settle();
  EXPECT_EQ(alert("Replace"), nullptr);
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(dialog->window()->shown());
  EXPECT_EQ(read_whole(dir / "disk/Catalog.txt"), "old contents");
  // Asked again and answered "Replace": the file is created anew.
  click(dialog_view::kConfirm);
  ASSERT_NE(alert("Replace"), nullptr);
  // Button 1 replaces: the file is created anew, so its old contents are gone.
  alert("Replace")->choose(1);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  RefPtr file(dialog_result(dialog, nullptr, nullptr));
  ASSERT_TRUE(file);
  EXPECT_EQ(read_whole(dir / "disk/Catalog.txt"), "");
}

TEST_F(SaveTest, ReplaceAnswersOnlyForTheNameItWasAskedAbout) {
  dir.write("disk/Catalog.txt", "one");
  dir.write("disk/Other.txt", "two");
  open_save();
  double_click_row("Work");
  click(dialog_view::kConfirm);
  ASSERT_NE(alert("Replace"), nullptr);
  alert("Replace")->choose(1);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  // The same dialog shown again for another name: asked again.
  bring_dialog_to_front(dialog);
  type_name("Other.txt");
  click(dialog_view::kConfirm);
  EXPECT_NE(alert("Replace"), nullptr);
  // Other.txt is not overwritten while its own question is unanswered.
  EXPECT_EQ(read_whole(dir / "disk/Other.txt"), "two");
}

TEST_F(SaveTest, TheReplaceMessageNamesAtMost40Characters) {
  std::string name(39, 'a');
  // 39 a's plus b make exactly 40 characters, quoted whole; with c added, the 41st character is
  // cut.
  EXPECT_NE(replace_message(name + "b", 0).text.find(name + "b\x94"), std::string::npos);
  EXPECT_NE(replace_message(name + "bc", 0).text.find(name + "b\x94"), std::string::npos);
  EXPECT_EQ(replace_message(name + "bc", 0).text.find("c\x94"), std::string::npos);
  // Characters, not bytes: a name stored as UTF-8 is cut after 40 of them.
  std::string utf8;
  for (int i = 0; i < 45; ++i) utf8 += "\xC3\xA9";
  // 45 two-byte characters of encoding 1 are cut to 40, each written as a single byte between the
  // quotes.
  EXPECT_NE(replace_message(utf8, 1).text.find("\x93" + std::string(40, '\xE9') + "\x94"), std::string::npos);
}

// [SECTION] Typed paths

TEST_F(SaveTest, APathTypedIntoTheNameBoxGoesThereOrSavesThere) {
  open_save();
  // HOME is dir/home, so ~/docs names an existing folder: the dialog goes there and puts the
  // default name back.
  type_name("~/docs");
  user.key(Key::kReturn);
  settle();
  ASSERT_NE(dialog->current_folder(), nullptr);
  EXPECT_EQ(dialog->current_folder()->path, dir / "home/docs");
  EXPECT_EQ(dialog->name_box()->text(), "Catalog.txt");
  EXPECT_TRUE(completions.empty());
  // A full path into an existing folder saves there, under the path's last part.
  type_name(dir / "disk/Letters/out.txt");
  user.key(Key::kReturn);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  StoredName name;
  RefPtr file(dialog_result(dialog, &name, nullptr));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, dir / "disk/Letters/out.txt");
  EXPECT_EQ(name.text, "out.txt");
}

TEST_F(SaveTest, ATypedPathThatLeadsNowhereIsReported) {
  open_save();
  double_click_row("Work");
  // The folder part does not exist: an Error alert appears, and the dialog stays in disk.
  type_name(dir / "nowhere/at/all.txt");
  user.key(Key::kReturn);
  settle();
  EXPECT_NE(alert("Error"), nullptr);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
}

// [SECTION] New Folder

TEST_F(SaveTest, NewFolderCreatesAndShowsTheFolderUnderTheNameRules) {
  open_save();
  double_click_row("Work");
  click(dialog_view::kNewFolder);
  Window* sub = dialog->create_folder_window();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->title(), "Create Folder");
  auto* box = dynamic_cast<TextBox*>(sub->find_view(dialog_view::kFolderName));
  ASSERT_NE(box, nullptr);
  int beeps = platform.beeps;
  // The name box is still empty here, so creating only beeps.
  dialog->command(dialog_command::kCreateFolder);  // empty name
  EXPECT_EQ(platform.beeps, beeps + 1);
  // Each refused name raises an Error alert, while the Create Folder window and the folder shown
  // stay as they were.
  for (const char* bad : {".hidden", "a:b", "trailing.", "trailing ", "what?"}) {
    SCOPED_TRACE(bad);
    box->set_text(bad);
    dialog->command(dialog_command::kCreateFolder);
    settle();
    ASSERT_NE(alert("Error"), nullptr);
    // Each alert is closed so that alert("Error") in the next pass finds only the new one.
    close_alert(alert("Error"));
    EXPECT_EQ(dialog->create_folder_window(), sub);
    EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  }
  box->set_text("Reports 2003");
  // A second driver, attached to the Create Folder window, sends its Return there.
  ViewDriver sub_user(platform, layer);
  sub_user.attach(sub);
  sub_user.key(Key::kReturn);
  settle();
  EXPECT_EQ(dialog->create_folder_window(), nullptr);
  // The new folder is created and shown, and its window closes.
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Reports 2003");
  EXPECT_EQ(levels(), (std::vector<std::string>{"Reports 2003", "Work", "Volumes"}));
}

// [SECTION] Get Info

TEST_F(SaveTest, GetInfoShowsTheItemTitledByItsKind) {
  dir.write("disk/notes.txt", std::string(1536, 'n'));
  // notes.txt holds 1536 bytes; link.txt is a symbolic link to it.
  dir.symlink("notes.txt", "disk/link.txt");
  open_save();
  struct Case {
    const char* row;
    bool in_volume;
    const char* title;
  } cases[] = {{"Work", false, "Volume Info"},
               {"Letters", true, "Folder Info"},
               {"notes.txt", true, "File Info"},
               {"link.txt", true, "Alias Info"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Work is a row only over the volume list, so the first case runs there and the rest inside
    // Work.
    if (c.in_volume && !dialog->current_folder()) double_click_row("Work");
    // The row index is passed as the command's argument.
    dialog->command(dialog_command::kGetInfo, static_cast<uint32_t>(row(c.row)));
    settle();  // the item is described off the loop's thread
    Window* info = dialog->info_window();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title(), c.title);
  }
  // The file's size and location.
  dialog->command(dialog_command::kGetInfo, static_cast<uint32_t>(row("notes.txt")));
  settle();
  Window* info = dialog->info_window();
  ASSERT_NE(info, nullptr);
  bool size_shown = false;
  for (const auto& child : static_cast<Container*>(info->root())->children())
    if (auto* l = dynamic_cast<Label*>(child.get()); l && l->text() == "1.5K (1,536)") size_shown = true;
  EXPECT_TRUE(size_shown);
  auto* location = dynamic_cast<PopupButton*>(info->find_view(dialog_view::kInfoLocation));
  ASSERT_NE(location, nullptr);
  ASSERT_EQ(location->menu().items().size(), 1u);
  // For a file in the root of disk, the location popup holds the single item Work.
  EXPECT_EQ(location->menu().items()[0].title, "Work");
  // Escape closes it.
  ViewDriver info_user(platform, layer);
  info_user.attach(info);
  info_user.key(Key::kEscape);
  settle();
  EXPECT_EQ(dialog->info_window(), nullptr);
  // Escape closes the info window and destroys it.
  EXPECT_FALSE(layer.alive(info));
}

TEST_F(SaveTest, TheListContextMenuOffersGetInfoAndNotChooseInTheSaveDialog) {
  open_save();
  PopupMenu menu;
  // Row 0 of the save dialog is the home row; its context menu holds only Get Info.
  ASSERT_TRUE(dialog->list()->context_menu(0, menu, {}));
  ASSERT_EQ(menu.items().size(), 1u);
  EXPECT_EQ(menu.items()[0].title, "Get Info");
  dispose_dialog(dialog);
  open(choose_folder_dialog(layer, record, this, 1));
  PopupMenu choose_menu;
  // In a choose-folder dialog row 1 is PHOTOS, and its menu ends with Choose.
  ASSERT_TRUE(dialog->list()->context_menu(1, choose_menu, {}));
  ASSERT_EQ(choose_menu.items().size(), 3u);
  EXPECT_EQ(choose_menu.items()[2].title, "Choose");
  // Choosing from the menu confirms that row: the root of cd, with kind 2.
  choose_menu.choose(2);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  uint32_t kind = 0;
  EXPECT_EQ(result_path(nullptr, &kind), dir / "cd");
  EXPECT_EQ(kind, 2u);
}

// [SECTION] Names in their encoding

TEST_F(SaveTest, NamesWithoutWindows1252CharactersKeepTheirBytes) {
  const std::string raw = "\xE6\x97\xA5\xE8\xA8\x98.txt";  // two CJK characters
  dir.write("disk/" + raw, "x");
  dir.write("disk/caf\xC3\xA9.txt", "y");
  open(open_file_dialog(layer, record, this, 5));
  double_click_row("Work");
  int32_t r = row(raw);
  ASSERT_GE(r, 0);
  // A name with characters Windows-1252 lacks keeps its UTF-8 bytes and gets encoding 1.
  EXPECT_EQ(dialog->rows().at(static_cast<size_t>(r)).encoding, 1);
  ASSERT_GE(row("caf\xE9.txt"), 0);  // Windows-1252 has it: encoding 0
  EXPECT_EQ(dialog->rows().at(static_cast<size_t>(row("caf\xE9.txt"))).encoding, 0);
  double_click_row(raw);
  StoredName name;
  // The result path and the stored name keep the bytes the name has on disk.
  EXPECT_EQ(result_path(&name, nullptr), dir / "disk" + "/" + raw);
  EXPECT_EQ(name.text, raw);
  EXPECT_EQ(name.encoding, 1);
}

TEST_F(SaveTest, ANameTypedInAnyScriptSavesAndMakesFoldersUnderItsOwnName) {
  const std::string report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82";  // "Отчёт"
  const std::string photo = "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE 2003";       // "Фото 2003"
  // The 1 after the default name marks it as encoding 1.
  open(save_file_dialog(layer, record, this, 9, report + ".txt", 1, {}, "text/plain", 0));
  // A default name of encoding 1 opens with its real text.
  EXPECT_EQ(dialog->name_box()->text(), report + ".txt");
  EXPECT_EQ(dialog->name_box()->encoding(), 1);
  double_click_row("Work");
  // New Folder, its name typed.
  click(dialog_view::kNewFolder);
  Window* sub = dialog->create_folder_window();
  ASSERT_NE(sub, nullptr);
  // type_utf8 sends the text as typed input to the Create Folder window, and the Return that
  // follows creates the folder.
  platform.type_utf8(sub->native.handle, photo);
  platform.key(sub->native.handle, code_of(Key::kReturn));
  settle();
  EXPECT_EQ(dialog->create_folder_window(), nullptr);
  // The folder is made under its typed name, in its UTF-8 bytes.
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/" + photo);
  // The file, its name typed over the default.
  user.click(dialog_view::kName);
  TextBox* box = dialog->name_box();
  box->select(0, box->text().size());
  // The typed name mixes two scripts and replaces the selected default.
  platform.type_utf8(dialog->window()->native.handle, report + " \xE5\x86\x99.txt");
  user.key(Key::kReturn);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  StoredName name;
  EXPECT_EQ(result_path(&name, nullptr), dir / "disk/" + photo + "/" + report + " \xE5\x86\x99.txt");
  EXPECT_EQ(name.text, report + " \xE5\x86\x99.txt");
  // The saved name keeps encoding 1.
  EXPECT_EQ(name.encoding, 1);
}

}  // namespace
}  // namespace vh::test
