// The open-file and choose-folder dialogs driven as a user drives them:
// the volume list, double clicks, Return, the folder-levels popup,
// confirming and the result, the completion, drops, unreadable folders,
// long folders listed off the loop's thread, and disposal.
//
// [SECTION] The volume list
// [SECTION] Navigation
// [SECTION] The open-file dialog
// [SECTION] The last folder
// [SECTION] Failures, drops, long folders
// [SECTION] Disposal
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/framework/dialogs/dialog_fixture.h"
#include "tests/support/error_code.h"
#include "tests/support/stall_gate.h"
#include "services/dropped_data.h"
#include "services/error.h"

namespace vh::test {
namespace {

// [SECTION] The volume list

TEST_F(DialogTest, ANewDialogShowsTheHomeFolderThenTheVolumesByName) {
  // Command 77 comes back as the completion's command; record and this are the callback and its
  // target.
  open(choose_folder_dialog(layer, record, this, 77));
  EXPECT_EQ(dialog->window()->title(), "Choose Folder");
  EXPECT_EQ(dialog->current_folder(), nullptr);
  // The home row comes first, then the volumes by name, although fake lists Work before PHOTOS and
  // Scratch.
  EXPECT_EQ(names(), (std::vector<std::string>{"home", "PHOTOS", "Scratch", "Work"}));
  EXPECT_EQ(levels(), (std::vector<std::string>{"Volumes"}));
  const DialogRows& rows = dialog->rows();
  EXPECT_TRUE(rows.at(0).home);
  // Icons by drive kind: CD-ROM 63, RAM disk 60, others 61; kind 8.
  EXPECT_EQ(rows.at(1).icon, 63);
  EXPECT_EQ(rows.at(2).icon, 60);
  EXPECT_EQ(rows.at(3).icon, 61);
  EXPECT_EQ(rows.at(3).kind, kRowKindVolume);
  auto* prompt = user.as<Label>(dialog_view::kPrompt);
  EXPECT_EQ(prompt->text(), "Choose a folder:");
}

TEST_F(DialogTest, TheControlsFollowTheWindowsSizeDownToItsMinimum) {
  // From the cases: open-file at 370 x 380 puts the list's right edge at 370 - 10 = 360 and its
  // bottom at 380 - 42 = 338, and Confirm's right edge at 370 - 30 = 340, 86 wide. A request below
  // 300 x 200 (370 x 300 for save) is laid out at that minimum, so 100 x 100 gives the list a
  // right edge of 290 and a bottom of 158.
  struct Case {
    bool save;
    int32_t w, h;          // asked for
    Rect list, confirm;    // then
  } cases[] = {
      {false, 370, 380, {10, 60, 360, 338}, {254, 347, 340, 373}},
      {false, 500, 480, {10, 60, 490, 438}, {384, 447, 470, 473}},
      {false, 100, 100, {10, 60, 290, 158}, {184, 167, 270, 193}},  // 300 x 200 at least
      {true, 370, 400, {10, 60, 360, 300}, {260, 366, 346, 392}},
      {true, 200, 200, {10, 60, 360, 200}, {260, 266, 346, 292}},  // 370 x 300 at least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    open(c.save ? save_file_dialog(layer, record, this, 1, "a", 0) : open_file_dialog(layer, record, this, 1));
    Rect content = dialog->window()->content_bounds();
    // Keeps the content's top-left corner and asks for the case's width and height.
    dialog->window()->set_content_bounds({content.left, content.top, content.left + c.w, content.top + c.h});
    EXPECT_EQ(dialog->list()->bounds, c.list);
    EXPECT_EQ(user.view(dialog_view::kConfirm)->bounds, c.confirm);
    // Each pass disposes of its dialog and clears the pointer, so neither the next open nor
    // TearDown disposes of it again.
    dispose_dialog(dialog);
    dialog = nullptr;
  }
}

TEST_F(DialogTest, VolumeRowIconsFollowTheDriveKind) {
  struct Case {
    uint32_t kind;
    uint16_t icon;
  } cases[] = {{0x100, 60}, {0x500, 63}, {0x502, 63}, {0x600, 63}, {0x602, 63},
               {0x503, 61}, {0x200, 61}, {0x300, 61}, {0x400, 61}, {0x603, 61}};
  // Among these cases 0x500, 0x502, 0x600 and 0x602 give 63 and 0x100 gives 60; neighbours such as
  // 0x503 and 0x603 fall back to 61.
  for (const Case& c : cases) EXPECT_EQ(volume_row_icon(c.kind), c.icon) << std::hex << c.kind;
}

TEST_F(DialogTest, ChoosingAVolumeRowReturnsItsRootAsAFolder) {
  // The fifth argument replaces the default prompt.
  open(choose_folder_dialog(layer, record, this, 77, "Choose volume or folder to catalog:"));
  click_row("PHOTOS");
  click(dialog_view::kConfirm);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].command, 77u);
  // Confirm sends kind 1 and value 1; Cancel sends 2 and 2, as the Escape test below shows.
  EXPECT_EQ(completions[0].kind, 1u);
  EXPECT_EQ(completions[0].value, 1u);
  EXPECT_EQ(completions[0].sender, dialog);
  EXPECT_EQ(completions[0].target, this);
  EXPECT_FALSE(dialog->window()->shown());
  StoredName name;
  uint32_t kind = 0;
  // A volume row yields its root path with the volume's name and kind 2, the kind also given for
  // folders; a file yields kind 1.
  EXPECT_EQ(result_path(&name, &kind), dir / "cd");
  EXPECT_EQ(name.text, "PHOTOS");
  EXPECT_EQ(kind, 2u);
  // The row is forgotten: a second call yields nothing.
  EXPECT_EQ(result_path(), "");
}

// [SECTION] Navigation

TEST_F(DialogTest, DoubleClicksGoDownAndTheLevelsPopupGoesBackUp) {
  dir.write("disk/banana.txt", "b");
  dir.write("disk/Apple.txt", "a");
  // A name starting with a dot is hidden and must not be listed.
  dir.write("disk/.hidden", "h");
  dir.mkdir("disk/Letters/2003");
  open(choose_folder_dialog(layer, record, this, 77));
  double_click_row("Work");
  ASSERT_NE(dialog->current_folder(), nullptr);
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  // Folded order, hidden entries left out.
  EXPECT_EQ(names(), (std::vector<std::string>{"Apple.txt", "banana.txt", "Letters"}));
  // The levels popup lists the folder shown first and Volumes last.
  EXPECT_EQ(levels(), (std::vector<std::string>{"Work", "Volumes"}));
  double_click_row("Letters");
  EXPECT_EQ(levels(), (std::vector<std::string>{"Letters", "Work", "Volumes"}));
  double_click_row("2003");
  EXPECT_EQ(levels(), (std::vector<std::string>{"2003", "Letters", "Work", "Volumes"}));
  choose_level(0);  // the folder shown: nothing happens
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters/2003");
  // In 2003, Letters, Work, Volumes, index 2 is Work.
  choose_level(2);
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  double_click_row("Letters");
  // kParent from Letters goes up one level, to the volume root.
  dialog->command(dialog_command::kParent);
  settle();
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  dialog->command(dialog_command::kParent);  // a volume root: the volumes
  settle();
  EXPECT_EQ(dialog->current_folder(), nullptr);
  EXPECT_EQ(names().size(), 4u);
  dialog->command(dialog_command::kParent);  // nothing while they are shown
  EXPECT_EQ(dialog->current_folder(), nullptr);
  double_click_row("home");
  EXPECT_EQ(dialog->current_folder()->path, dir / "home");
  // The last item, Volumes, leads from the home folder back to the volume list too.
  choose_level(levels().size() - 1);
  EXPECT_EQ(dialog->current_folder(), nullptr);
}

TEST_F(DialogTest, ReturnOpensTheSelectedFolderAndConfirmsWithoutSelection) {
  open(choose_folder_dialog(layer, record, this, 77));
  click_row("Work");
  // Return with a folder row selected opens that folder rather than confirming, so no completion
  // is sent yet.
  user.key(Key::kReturn);
  settle();
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  EXPECT_TRUE(completions.empty());
  user.key(Key::kReturn);  // nothing selected: the folder shown is chosen
  settle();
  ASSERT_EQ(completions.size(), 1u);
  uint32_t kind = 0;
  EXPECT_EQ(result_path(nullptr, &kind), dir / "disk");
  EXPECT_EQ(kind, 2u);
}

TEST_F(DialogTest, ClickingAColumnTitleSortsTheRows) {
  // Sizes are 5000, 1 and 300 bytes; by name the case-folded order is big, Letters, Medium, small.
  dir.write("disk/big", std::string(5000, 'x'));
  dir.write("disk/small", "x");
  dir.write("disk/Medium", std::string(300, 'x'));
  open(open_file_dialog(layer, record, this, 5));
  double_click_row("Work");
  EXPECT_EQ(names(), (std::vector<std::string>{"big", "Letters", "Medium", "small"}));
  ColumnHeader* header = dialog->list()->header();
  auto span = header->column_span(dialog_column::kSize);
  ASSERT_TRUE(span.has_value());
  Rect strip = header->strip();
  // A one-pixel rectangle 8 pixels into the Size column and 2 below the strip's top, converted to
  // screen, gives a point inside that column's title.
  Rect cell = view_rect_on_screen(*dialog->list(), {span->left + 8, strip.top + 2, span->left + 9, strip.top + 3});
  user.click(Point{cell.left, cell.top});
  settle();
  EXPECT_EQ(header->sort_column(), dialog_column::kSize);
  // Folders first, then files by size.
  EXPECT_EQ(names(), (std::vector<std::string>{"Letters", "small", "Medium", "big"}));
}

// [SECTION] The open-file dialog

TEST_F(DialogTest, OpenFileDoubleClickOnAFileConfirmsIt) {
  dir.write("disk/Letters/note.txt", "hello");
  open(open_file_dialog(layer, record, this, 5));
  EXPECT_EQ(dialog->window()->title(), "Open File");
  double_click_row("Work");
  double_click_row("Letters");
  // In the open-file dialog, double-clicking a file confirms it at once, without the Confirm
  // button.
  double_click_row("note.txt");
  ASSERT_EQ(completions.size(), 1u);
  StoredName name;
  uint32_t kind = 0;
  EXPECT_EQ(result_path(&name, &kind), dir / "disk/Letters/note.txt");
  EXPECT_EQ(name.text, "note.txt");
  EXPECT_EQ(kind, 1u);
}

TEST_F(DialogTest, ConfirmingWithNothingSelected) {
  // Confirming with nothing selected beeps and leaves the window open unless the kind accepts the
  // folder shown: inside a folder, kOpenFile and kChooseFolderAlt yield that folder with kind 2,
  // while kFileOnly and the cases over the volume list beep.
  struct Case {
    uint32_t kind;
    bool in_folder;
    bool beeps;
  } cases[] = {
      {dialog_kind::kOpenFile, true, false},      {dialog_kind::kOpenFile, false, true},
      {dialog_kind::kFileOnly, true, true},       {dialog_kind::kChooseFolder, false, true},
      {dialog_kind::kChooseFolderAlt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    completions.clear();
    // Each case starts clean: a folder confirmed in an earlier case would open this dialog inside
    // Work, and the Work row would then be missing.
    forget_last_dialog_folder();
    bool chooser = c.kind == dialog_kind::kChooseFolder || c.kind == dialog_kind::kChooseFolderAlt;
    open(chooser ? choose_folder_dialog(layer, record, this, 5, {}, 0, c.kind)
                 : open_file_dialog(layer, record, this, 5, {}, 0, c.kind));
    EXPECT_EQ(dialog->kind(), c.kind);
    if (c.in_folder) double_click_row("Work");
    int beeps = platform.beeps;
    click(dialog_view::kConfirm);
    EXPECT_EQ(platform.beeps - beeps, c.beeps ? 1 : 0);
    EXPECT_EQ(completions.size(), c.beeps ? 0u : 1u);
    // The window stays shown exactly when the confirm was refused with a beep.
    EXPECT_EQ(dialog->window()->shown(), c.beeps);
    if (!c.beeps) {
      uint32_t kind = 0;
      EXPECT_EQ(result_path(nullptr, &kind), dir / "disk");
      EXPECT_EQ(kind, 2u);
    }
    dispose_dialog(dialog);
    dialog = nullptr;
    // Runs the loop after the disposal so the next case starts with nothing left pending.
    settle();
  }
}

TEST_F(DialogTest, AFileChooserOpensAFolderRowInsteadOfYieldingNothing) {
  open(open_file_dialog(layer, record, this, 5, {}, 0, dialog_kind::kFileOnly));
  double_click_row("Work");
  click_row("Letters");
  // With kFileOnly, Confirm on a folder row opens the folder instead of completing.
  click(dialog_view::kConfirm);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters");
}

TEST_F(DialogTest, AFolderChooserRefusesAFileRow) {
  dir.write("disk/a.txt", "a");
  open(choose_folder_dialog(layer, record, this, 5));
  double_click_row("Work");
  click_row("a.txt");
  int beeps = platform.beeps;
  // A folder chooser beeps at a file row and sends no completion.
  click(dialog_view::kConfirm);
  EXPECT_EQ(platform.beeps, beeps + 1);
  EXPECT_TRUE(completions.empty());
}

TEST_F(DialogTest, CancelSendsTheCancelValuesAndYieldsNothing) {
  open(choose_folder_dialog(layer, record, this, 77));
  click_row("Work");
  user.key(Key::kEscape);
  settle();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].kind, 2u);
  EXPECT_EQ(completions[0].value, 2u);
  EXPECT_FALSE(dialog->window()->shown());
  // A cancelled dialog leaves no last folder behind.
  EXPECT_EQ(last_dialog_folder(), nullptr);
  // The close box cancels too.
  bring_dialog_to_front(dialog);
  PlatformEvent close;
  close.type = PlatformEvent::kCloseRequest;
  close.window = dialog->window()->native.handle;
  // A close request on the native window acts as Cancel: a second completion, of kind 2.
  platform.send(close);
  settle();
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_EQ(completions[1].kind, 2u);
  EXPECT_EQ(result_path(), "");
}

TEST_F(DialogTest, WithoutACallbackTheCompletionGoesToTheApplication) {
  Window* from = nullptr;
  std::vector<Notice> notices;
  // With a null callback, the completion goes through the layer's command dispatcher as a Notice,
  // together with the dialog's window.
  layer.command_dispatcher = [&](Window* w, const Notice& n) {
    from = w;
    notices.push_back(n);
  };
  open(choose_folder_dialog(layer, nullptr, nullptr, 1012));
  click_row("Work");
  click(dialog_view::kConfirm);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].command, 1012u);
  EXPECT_EQ(notices[0].kind, 1u);
  // dialog_of_window maps the sending window back to its dialog.
  EXPECT_EQ(dialog_of_window(from), dialog);
}

// [SECTION] The last folder

TEST_F(DialogTest, ANewDialogStartsInTheLastConfirmedFolder) {
  open(choose_folder_dialog(layer, record, this, 77));
  double_click_row("Work");
  double_click_row("Letters");
  click(dialog_view::kConfirm);
  ASSERT_NE(last_dialog_folder(), nullptr);
  EXPECT_EQ(last_dialog_folder()->path, dir / "disk/Letters");
  // The first dialog is disposed of here; open below replaces the pointer, so TearDown disposes
  // only of the second.
  dispose_dialog(dialog);
  open(open_file_dialog(layer, record, this, 5));
  ASSERT_NE(dialog->current_folder(), nullptr);
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters");
  // The levels are rebuilt from the remembered path, down to Volumes.
  EXPECT_EQ(levels(), (std::vector<std::string>{"Letters", "Work", "Volumes"}));
}

TEST_F(DialogTest, ALastFolderThatWentAwayLeavesTheVolumeList) {
  dir.mkdir("disk/gone");
  open(choose_folder_dialog(layer, record, this, 77));
  double_click_row("Work");
  double_click_row("gone");
  click(dialog_view::kConfirm);
  dispose_dialog(dialog);
  ASSERT_EQ(::rmdir((dir / "disk/gone").c_str()), 0);
  open(choose_folder_dialog(layer, record, this, 77));
  // A remembered folder that no longer exists opens on the volume list, with no Error alert.
  EXPECT_EQ(dialog->current_folder(), nullptr);
  EXPECT_EQ(names().size(), 4u);
  EXPECT_EQ(alert("Error"), nullptr);
}

// [SECTION] Failures, drops, long folders

TEST_F(DialogTest, AnUnreadableFolderIsReportedAndTheDialogStaysWhereItWas) {
  dir.mkdir("disk/Private");
  open(choose_folder_dialog(layer, record, this, 77));
  double_click_row("Work");
  // Access is removed only after Work is listed, so only the double-click into Private runs into
  // it.
  ASSERT_EQ(::chmod((dir / "disk/Private").c_str(), 0), 0);
  // Root reads every folder: the check runs with another user's file
  // access (which drops the override of permissions).
  bool root = geteuid() == 0;
  if (root) setfsuid(65534);
  double_click_row("Private");
  // Both restores come before the first ASSERT below, which would return early and leave the
  // folder unreadable for cleanup.
  if (root) setfsuid(0);
  ::chmod((dir / "disk/Private").c_str(), 0755);
  // The failed open leaves the dialog in disk with its rows unchanged.
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  EXPECT_EQ(names(), (std::vector<std::string>{"Letters", "Private"}));
  Alert* a = alert("Error");
  ASSERT_NE(a, nullptr);
  // The message names the folder that could not be read.
  EXPECT_NE(a->request.message.find("Private"), std::string::npos) << a->request.message;
  EXPECT_NE(a->request.message.find("ID 1/20"), std::string::npos) << a->request.message;
}

TEST_F(DialogTest, DroppingAFolderShowsItAndDroppingAFileIsReported) {
  dir.write("disk/Letters/x.txt", "x");
  open(open_file_dialog(layer, record, this, 5));
  PlatformEvent drop;
  drop.type = PlatformEvent::kDropFiles;
  drop.window = dialog->window()->native.handle;
  // Coordinates inside the window; files carries full paths.
  drop.x = 100, drop.y = 200;
  drop.files = {dir / "disk/Letters"};
  platform.send(drop);
  settle();
  ASSERT_NE(dialog->current_folder(), nullptr);
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters");
  // A dropped folder is shown as if it had been double-clicked.
  EXPECT_EQ(names(), (std::vector<std::string>{"x.txt"}));
  drop.files = {dir / "disk/Letters/x.txt"};
  // The same event is sent again, now carrying a file path.
  platform.send(drop);
  settle();
  // A dropped file is refused with an Error alert, and the folder shown stays.
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters");
  Alert* a = alert("Error");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->request.message.find("Expected folder, but got something else."), std::string::npos)
      << a->request.message;
}

TEST_F(DialogTest, ALongFolderIsListedOffTheLoopsThreadWhileTheListShowsLoading) {
  // 5000 entries make Letters a long folder, listed off the loop's thread.
  for (int i = 0; i < 5000; ++i) dir.write("disk/Letters/f" + std::to_string(i), "");
  dir.write("disk/a.txt", "");
  open(open_file_dialog(layer, record, this, 5));
  double_click_row("Work");
  click_row("Letters");
  // Enter starts the listing: at once the list waits, empty, under the
  // folder's levels; the folder shown before is still the current one.
  user.key(Key::kReturn);
  EXPECT_TRUE(dialog->listing());
  EXPECT_TRUE(dialog->loading());
  EXPECT_EQ(dialog->list()->rows().row_count(), 0);
  EXPECT_EQ(dialog->list()->placeholder(), "Loading...");
  EXPECT_EQ(levels(), (std::vector<std::string>{"Letters", "Work", "Volumes"}));
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  // Choosing meanwhile only beeps.
  int beeps = platform.beeps;
  // command() is used rather than click(), which would settle the loop and let the listing finish.
  dialog->command(dialog_command::kConfirm);
  EXPECT_EQ(platform.beeps, beeps + 1);
  EXPECT_TRUE(completions.empty());
  // Running the loop delivers the finished listing, which then becomes the current folder.
  settle();
  EXPECT_FALSE(dialog->listing());
  EXPECT_FALSE(dialog->loading());
  EXPECT_EQ(dialog->list()->placeholder(), "");
  EXPECT_EQ(dialog->rows().size(), 5000u);
  EXPECT_EQ(dialog->list()->rows().row_count(), 5000);
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk/Letters");
}

// [SECTION] Disposal

TEST_F(DialogTest, DisposedAndNullDialogsAreRefused) {
  // A null dialog fails with kInvalidValue, a disposed one with kInvalidObject.
  EXPECT_EQ(error_code_of([&] { dialog_result(nullptr, nullptr, nullptr); }), err::kInvalidValue);
  FileDialog* d = choose_folder_dialog(layer, record, this, 77);
  dispose_dialog(d);
  EXPECT_EQ(error_code_of([&] { dialog_result(d, nullptr, nullptr); }), err::kInvalidObject);
  EXPECT_EQ(error_code_of([&] { bring_dialog_to_front(d); }), err::kInvalidObject);
  dispose_dialog(d);  // ignored
  dispose_dialog(nullptr);
  // No window remains once the dialog has been disposed of.
  EXPECT_TRUE(layer.windows().empty());
}

TEST_F(DialogTest, ACallbackMayDisposeOfItsDialog) {
  struct Taker {
    std::string path;
    static void take(void* target, const DialogCompletion& c) {
      // The callback takes the result and then disposes of its own dialog while the completion is
      // still being delivered.
      RefPtr r(dialog_result(c.sender, nullptr, nullptr));
      static_cast<Taker*>(target)->path = r ? r->path : "";
      dispose_dialog(c.sender);
    }
  } taker;
  FileDialog* d = choose_folder_dialog(layer, Taker::take, &taker, 77);
  user.attach(d->window());
  settle();
  // Set after attaching so the row helpers can read it, and cleared once the callback has disposed
  // of the dialog so TearDown does not dispose of it again.
  dialog = d;
  click_row("Work");
  click(dialog_view::kConfirm);
  dialog = nullptr;
  // The result was read inside the callback, before the disposal.
  EXPECT_EQ(taker.path, dir / "disk");
  settle();
  EXPECT_TRUE(layer.windows().empty());
}

TEST_F(DialogTest, CancellingWhileAFolderIsListedDisposesOfTheDialogQuietly) {
  for (int i = 0; i < 5000; ++i) dir.write("disk/Letters/f" + std::to_string(i), "");
  struct Canceller {
    int completions = 0;
    static void take(void* target, const DialogCompletion& c) {
      ++static_cast<Canceller*>(target)->completions;
      dispose_dialog(c.sender);
    }
  } canceller;
  FileDialog* d = choose_folder_dialog(layer, Canceller::take, &canceller, 77);
  user.attach(d->window());
  settle();
  dialog = d;
  double_click_row("Work");
  click_row("Letters");
  // The folder's file system holds the listing until the test lets it go.
  StallGate gate(dir / "disk/Letters");
  user.key(Key::kReturn);
  ASSERT_TRUE(dialog->listing());
  // Waits, with a bound of 10'000, until the listing is actually blocked in the gate.
  ASSERT_TRUE(gate.wait_until_held(10'000));
  // One pass of the loop; the listing is still held, so it must still be running.
  layer.loop().run_once(false);
  ASSERT_TRUE(dialog->listing());
  // Cancel arrives while the listing is held, and the callback disposes of the dialog.
  click(dialog_view::kCancel);
  dialog = nullptr;
  settle();
  // One completion and no Error alert: the listing that ends after the disposal produces no
  // report.
  EXPECT_EQ(canceller.completions, 1);
  EXPECT_EQ(alert("Error"), nullptr);
  EXPECT_TRUE(layer.windows().empty());
}

}  // namespace
}  // namespace vh::test
