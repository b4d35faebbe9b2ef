// The file dialogs over a file system that stops answering (held through
// the file layer's hook): whatever the dialog waits for (the volume list,
// a folder, Get Info, a file chosen or saved), the loop goes on turning
// (timers fire, other windows take typed text), the dialog shows that it
// waits, and Escape closes it at once. When the file system answers again,
// the abandoned look finds nothing of the dialog and nothing happens.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "framework/loop/background_task.h"
#include "framework/views/container.h"
#include "framework/controls/text_box.h"
#include "tests/framework/dialogs/dialog_fixture.h"
#include "tests/support/stall_gate.h"

namespace vh::test {
namespace {

struct StalledDialogTest : DialogTest {
  int cancelled = 0;
  bool disposed = false;

  // The application's way: the dialog goes as soon as it completes.
  static void dispose_on_completion(void* target, const DialogCompletion& c) {
    auto* self = static_cast<StalledDialogTest*>(target);
    if (c.kind == 2) ++self->cancelled;
    dispose_dialog(c.sender);
    self->disposed = true;
  }

  // Another window with a text box, which must keep taking typed text.
  Window* other = nullptr;
  TextBox* other_box = nullptr;
  void open_other_window() {
    other = layer.create_window({0, 0, 300, 60}, 0, "Other");
    auto root = make_container({0, 0, 300, 60}, creation::kVisible);
    other_box = static_cast<TextBox*>(root->adopt(make_text_box({10, 10, 290, 36}, creation::kVisible, 0, 0)));
    Container* r = root.get();
    other->set_root(std::move(root));
    r->set_focused_child(other_box);
    other->show(true);
  }

  // Turns the loop (never waiting for the held task: a timer bounds every
  // wait) until `done` holds; false after 200 turns.
  bool turn_until(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) layer.loop().run_once(true);
    return done();
  }

  // What each case checks while the file system holds the dialog's look,
  // then Escape, then the file system answers again.
  void check_the_loop_turns_and_escape_closes(StallGate& gate) {
    ASSERT_TRUE(gate.wait_until_held(10'000)) << "the dialog never looked at the file system";
    EXPECT_TRUE(dialog->listing());
    // A timer fires while the look is held.
    int fired = 0;
    Timer* timer = layer.loop().create_timer([](void* data, Timer*) { ++*static_cast<int*>(data); }, &fired, 500, true);
    EXPECT_TRUE(turn_until([&] { return fired >= 2; })) << "the timer did not fire";
    // Another window takes typed text through the loop.
    open_other_window();
    layer.activate(other);
    for (char c : std::string("typed")) {
      PlatformEvent key;
      key.type = PlatformEvent::kKeyDown;
      key.window = other->native.handle;
      key.character = static_cast<unsigned char>(c);
      platform.queue(platform.now_ms() + 10, key);
    }
    EXPECT_TRUE(turn_until([&] { return other_box->text() == "typed"; })) << "text reached: " << other_box->text();
    EXPECT_EQ(gate.held(), 1u);
    // Escape closes the dialog at once, the look still held.
    layer.activate(dialog->window());
    user.key(Key::kEscape);
    EXPECT_TRUE(disposed);
    EXPECT_EQ(cancelled, 1);
    dialog = nullptr;
    EXPECT_EQ(gate.held(), 1u);
    EXPECT_EQ(layer.loop().background_count(), 0u) << "the loop still waits for the abandoned look";
    layer.loop().dispose_timer(timer);
    settle();  // nothing left to wait for
    // The file system answers: the abandoned look ends and touches nothing.
    gate.open();
    ASSERT_TRUE(wait_for_background_threads(10'000));
    settle();
    EXPECT_EQ(alert("Error"), nullptr);
    EXPECT_EQ(cancelled, 1);
    layer.destroy_window(other);
    EXPECT_TRUE(layer.windows().empty());
  }
};

TEST_F(StalledDialogTest, AVolumeThatDoesNotAnswerLeavesTheVolumeListLoading) {
  // Asking the CD for its size blocks.
  StallGate gate(dir / "cd");
  dialog = choose_folder_dialog(layer, dispose_on_completion, this, 7, "Choose volume or folder to catalog:");
  user.attach(dialog->window());
  EXPECT_TRUE(dialog->window()->shown());
  EXPECT_TRUE(dialog->loading());
  EXPECT_EQ(dialog->list()->placeholder(), "Loading...");
  EXPECT_EQ(dialog->list()->rows().row_count(), 0);
  EXPECT_EQ(levels(), std::vector<std::string>{"Volumes"});
  check_the_loop_turns_and_escape_closes(gate);
}

TEST_F(StalledDialogTest, AFolderThatDoesNotAnswerIsShownLoadingUnderItsName) {
  dir.write("disk/Letters/a.txt", "a");
  open(choose_folder_dialog(layer, dispose_on_completion, this, 7));
  // Looking up the volume's folder blocks.
  StallGate gate(dir / "disk");
  dialog->command(dialog_command::kList, static_cast<uint32_t>(row("Work")));
  EXPECT_TRUE(dialog->loading());
  EXPECT_EQ(dialog->list()->placeholder(), "Loading...");
  EXPECT_EQ(levels(), (std::vector<std::string>{"Work", "Volumes"}));
  // Choosing meanwhile beeps: the folder is not known yet.
  int beeps = platform.beeps;
  dialog->command(dialog_command::kConfirm);
  EXPECT_EQ(platform.beeps, beeps + 1);
  check_the_loop_turns_and_escape_closes(gate);
}

TEST_F(StalledDialogTest, TheLevelsPopupLeavesAFolderThatDoesNotAnswer) {
  dir.mkdir("disk/Slow");
  open(choose_folder_dialog(layer, dispose_on_completion, this, 7));
  double_click_row("Work");
  StallGate gate(dir / "disk/Slow");
  dialog->command(dialog_command::kList, static_cast<uint32_t>(row("Slow")));
  ASSERT_TRUE(gate.wait_until_held(10'000));
  EXPECT_EQ(levels(), (std::vector<std::string>{"Slow", "Work", "Volumes"}));
  // One level up: the folder above is shown; the held look is let go.
  choose_level(1);
  EXPECT_FALSE(dialog->loading());
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
  EXPECT_EQ(names(), (std::vector<std::string>{"Letters", "Slow"}));
  EXPECT_EQ(gate.held(), 1u);
  gate.open();
  ASSERT_TRUE(wait_for_background_threads(10'000));
  settle();
  EXPECT_EQ(dialog->current_folder()->path, dir / "disk");
}

TEST_F(StalledDialogTest, GetInfoOnAnItemThatDoesNotAnswer) {
  dir.write("disk/notes.txt", "n");
  open(choose_folder_dialog(layer, dispose_on_completion, this, 7));
  double_click_row("Work");
  StallGate gate(dir / "disk/notes.txt");
  dialog->command(dialog_command::kGetInfo, static_cast<uint32_t>(row("notes.txt")));
  EXPECT_EQ(dialog->info_window(), nullptr);
  check_the_loop_turns_and_escape_closes(gate);
}

TEST_F(StalledDialogTest, AFileChosenOnADiskThatDoesNotAnswer) {
  dir.write("disk/notes.txt", "n");
  open(open_file_dialog(layer, dispose_on_completion, this, 7));
  double_click_row("Work");
  StallGate gate(dir / "disk/notes.txt");
  dialog->command(dialog_command::kList, static_cast<uint32_t>(row("notes.txt")));
  EXPECT_FALSE(disposed) << "completed before the file was opened";
  check_the_loop_turns_and_escape_closes(gate);
}

TEST_F(StalledDialogTest, SavingOnADiskThatDoesNotAnswerLeavesNoFileOnceItAnswers) {
  open(save_file_dialog(layer, dispose_on_completion, this, 7, "new.txt", kEncodingCp1252));
  double_click_row("Work");
  StallGate gate(dir / "disk/new.txt");
  dialog->command(dialog_command::kConfirm);
  EXPECT_FALSE(disposed);
  check_the_loop_turns_and_escape_closes(gate);
  // The file the abandoned look made once the disk answered went again.
  EXPECT_NE(::access((dir / "disk/new.txt").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vh::test
