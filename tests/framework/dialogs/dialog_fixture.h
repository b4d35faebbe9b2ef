// File dialogs on the headless back end over fake volumes: three volumes
// (folders of a temporary directory) and a home folder, a recorded
// completion, and helpers that click rows, buttons and popup items the way
// a user does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/windows/alert.h"
#include "framework/loop/background_task.h"
#include "framework/windows/headless_platform.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "services/appearance.h"
#include "framework/dialogs/file_dialog.h"
#include "services/volumes.h"
#include "tests/framework/views/view_driver.h"
#include "tests/support/temp_tree.h"

namespace vh::test {

// Each test builds its own fixture; members are constructed in declaration order, so platform
// exists before layer and user are built from it.
struct DialogTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  ViewDriver user{platform, layer};
  TempDir dir;
  FakeVolumeSource fake;
  // HOME as it was before SetUp, or empty when it was unset, so TearDown can restore or unset it.
  std::optional<std::string> saved_home;
  std::vector<DialogCompletion> completions;
  // The dialog under test, disposed of by TearDown; tests that dispose of it themselves set it
  // back to null first.
  FileDialog* dialog = nullptr;

  // Completion callback passed to the dialog factories with this as target; it casts the target
  // back to the fixture and appends the completion.
  static void record(void* target, const DialogCompletion& c) {
    static_cast<DialogTest*>(target)->completions.push_back(c);
  }

  void SetUp() override {
    apply_appearance({});
    install_alert_presenter(layer);
    // Clears any folder confirmed by an earlier test, which would otherwise open the new dialog
    // inside it instead of over the volume list.
    forget_last_dialog_folder();
    dir.mkdir("cd");
    dir.mkdir("disk/Letters");
    dir.mkdir("ram");
    dir.mkdir("home/docs");
    // Three volumes over folders of the temporary tree, given out of name order; the dialog lists
    // them by name after the home row.
    fake.volumes = {{dir / "disk", "/dev/sda2", "ext4", "Work", drive_kind::kFixed, 1u << 30, 1u << 20},
                    {dir / "cd", "/dev/sr0", "iso9660", "PHOTOS", drive_kind::kCdRom, 700u << 20, 650u << 20},
                    {dir / "ram", "", "tmpfs", "Scratch", drive_kind::kRamDisk, 1u << 20, 0}};
    set_volume_source(&fake);
    // HOME points at dir/home, so the home row and typed paths starting with ~ resolve inside the
    // temporary tree.
    if (const char* h = std::getenv("HOME")) saved_home = h;
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override {
    dispose_dialog(dialog);
    // A look the dialog let go may still be reading `fake`.
    EXPECT_TRUE(wait_for_background_threads(10'000));
    settle();
    // Walks from the last alert down to index 0, so if closing one removes it from open_alerts,
    // the indexes still to visit stay valid.
    for (size_t i = open_alerts().size(); i-- > 0;) close_alert(open_alerts()[i].get());
    forget_last_dialog_folder();
    // Runs after the wait above, so background looks have finished before the volume source they
    // read is unset.
    set_volume_source(nullptr);
    if (saved_home) setenv("HOME", saved_home->c_str(), 1);
    else unsetenv("HOME");
  }

  // The condition is never true, so run_until returns only by its own stopping rule; helpers call
  // this after each input so the work it queued has run.
  void settle() { layer.loop().run_until([] { return false; }); }
  void open(FileDialog* d) {
    dialog = d;
    user.attach(d->window());
    settle();
  }

  // Index of the named row in the dialog's rows, negative when absent, as click_row asserts.
  int32_t row(std::string_view name) const { return dialog->rows().find(name); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < dialog->rows().size(); ++i)
      out.emplace_back(dialog->rows().name(dialog->rows().at(i)));
    return out;
  }
  Point row_point(int32_t r) const {
    ListView* list = dialog->list();
    return centre(view_rect_on_screen(*list, list->rows().row_rect(r)));
  }
  // x is 40 left of the middle: a row spanning 10 to 360 gives (10 + 360) / 2 - 40 = 145.
  static Point centre(const Rect& r) { return {(r.left + r.right) / 2 - 40, (r.top + r.bottom) / 2}; }
  void click_row(std::string_view name) {
    ASSERT_GE(row(name), 0) << name;
    user.click(row_point(row(name)));
    settle();
  }
  void double_click_row(std::string_view name) {
    ASSERT_GE(row(name), 0) << name;
    Point p = row_point(row(name));
    // The first plain click selects the row; the down event sent below then carries the
    // double-click flag.
    user.click(p);
    // The raw platform event takes window coordinates: screen point (145, 120) in a frame at (50,
    // 40) becomes (95, 80).
    Point f{p.x - dialog->window()->native.frame.left, p.y - dialog->window()->native.frame.top};
    PlatformEvent e = platform_mouse(PlatformEvent::kMouseDown, dialog->window()->native.handle, f.x, f.y);
    e.double_click = true;
    platform.send(e);
    platform.release(dialog->window()->native.handle, f.x, f.y);
    settle();
  }
  void click(uint32_t id) {
    user.click(id);
    settle();
  }
  void choose_level(size_t n) {
    // Items run from the folder shown at index 0 to Volumes at the last index.
    dialog->levels()->open_menu();
    dialog->levels()->menu().choose(n);
    settle();
  }
  std::vector<std::string> levels() const {
    std::vector<std::string> out;
    for (const MenuItem& i : dialog->levels()->menu().items()) out.push_back(i.title);
    return out;
  }
  // The open alert with this title, or null.
  static Alert* alert(std::string_view title) {
    for (const auto& a : open_alerts())
      if (a->request.title == title && a->window && a->window->shown()) return a.get();
    return nullptr;
  }
  // The result, closed at once; its path, or empty for none.
  std::string result_path(StoredName* name = nullptr, uint32_t* kind = nullptr) {
    RefPtr r(dialog_result(dialog, name, kind));
    return r ? r->path : std::string();
  }
  void go_to_volume(std::string_view name) {
    // Inside a folder, the last popup item returns to the volume list before the volume row is
    // double-clicked.
    if (dialog->current_folder()) {
      choose_level(dialog->levels()->menu().items().size() - 1);
    }
    double_click_row(name);
  }
};

}  // namespace vh::test
