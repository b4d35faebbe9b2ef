// dialog_screenshots: pictures of the three file dialogs as a user sees
// them, drawn by the headless back end over a sample disk.
//
//   dialog_screenshots FOLDER
//
// Writes FOLDER/choose-folder-dialog.png, open-file-dialog.png,
// save-file-dialog.png, get-info-window.png and
// choose-folder-dialog-loading.png (a folder on a disk that does not
// answer).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "framework/windows/alert.h"
#include "framework/loop/background_task.h"
#include "framework/windows/headless_platform.h"
#include "framework/lists/list_view.h"
#include "services/appearance.h"
#include "framework/dialogs/file_dialog.h"
#include "services/file_system_hook.h"
#include "services/volumes.h"
#include "tools/png_writer.h"

using namespace vh;

namespace {

// Root of the sample disk, a fresh temporary folder; every path made below is relative to it.
std::string g_root;

// Creates each level of relative in turn: "Work/Letters" makes root/Work, then root/Work/Letters.
// mkdir failures are ignored, so a level that already exists, such as Work from an earlier call,
// does no harm.
void make_folder(const std::string& relative) {
  std::string path = g_root;
  size_t at = 0;
  while (at != std::string::npos) {
    size_t next = relative.find('/', at);
    path = g_root + "/" + relative.substr(0, next);
    ::mkdir(path.c_str(), 0755);
    at = next == std::string::npos ? next : next + 1;
  }
}

// A file of `size` bytes dated `days` days before 1 March 2026.
void make_file(const std::string& relative, off_t size, int days) {
  std::string path = g_root + "/" + relative;
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // ftruncate gives the file its size without writing data; a failure is only printed.
  if (ftruncate(fd, size) != 0) std::perror("ftruncate");
  timespec times[2];
  // Access and change times get the same second: the base less days whole days, plus nine hours
  // and (days * 431) % 3600 seconds, so files of different ages show different clock times; days 3
  // adds 1293 seconds, 9:21:33 after the base.
  times[0].tv_sec = times[1].tv_sec = 1772323200 - days * 86400L + 9 * 3600 + days * 431 % 3600;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  futimens(fd, times);
  ::close(fd);
}

void sample_disk() {
  for (const char* f : {"Work/Letters", "Work/Photos 2003", "Work/Projects", "Work/Invoices", "home/Documents",
                        "home/Music", "cd", "usb"})
    make_folder(f);
  make_file("Work/Budget 2026.xls", 48 * 1024 + 310, 3);
  make_file("Work/Holiday.jpg", 3 * 1024 * 1024 + 204800, 40);
  make_file("Work/Meeting notes.txt", 1536, 1);
  make_file("Work/Presentation.pdf", 880 * 1024, 12);
  make_file("Work/Readme", 412, 200);
  make_file("Work/Song.mp3", 6 * 1024 * 1024 + 900000, 90);
  // A UTF-8 name with non-ASCII characters, to show how the list draws such names.
  make_file("Work/caf\xC3\xA9 \xE6\x97\xA5\xE8\xA8\x98.txt", 2048, 5);
  make_file("Work/Catalog.txt", 20480, 2);
}

// Draws every window, then this one, so its picture is current before it is written; returns false
// when the window has no picture or the PNG cannot be written.
bool save(HeadlessPlatform& platform, Window* w, const std::string& folder, const char* name) {
  w->layer().update_all();
  w->update();
  const HeadlessPlatform::ShownWindow* shown = platform.window(w->native.handle);
  if (!shown || !shown->picture) return false;
  std::string path = folder + "/" + name;
  if (!tools::write_png(*shown->picture, path)) {
    std::fprintf(stderr, "dialog_screenshots: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_screenshots FOLDER\n");
    return 2;
  }
  char pattern[] = "/tmp/vh-dialog-shots-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  g_root = pattern;
  sample_disk();
  // HOME points into the sample, so the home folder the dialogs show holds Documents and Music.
  setenv("HOME", (g_root + "/home").c_str(), 1);
  FakeVolumeSource volumes;
  // Three fake volumes over sample folders, each with a device, file system, name, kind and two
  // byte counts, so the dialogs list these instead of the machine's own disks.
  volumes.volumes = {{g_root + "/Work", "/dev/sda2", "ext4", "Work", drive_kind::kFixed, 500ull << 30, 120ull << 30},
                     {g_root + "/cd", "/dev/sr0", "iso9660", "PHOTOS 2003", drive_kind::kCdRom, 700u << 20, 650u << 20},
                     {g_root + "/usb", "/dev/sdb1", "vfat", "STICK", drive_kind::kRemovable, 16ull << 30, 3ull << 30}};
  set_volume_source(&volumes);
  apply_appearance({});
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  install_alert_presenter(layer);
  // Runs the loop with a condition that never becomes true, so pending events and background
  // results are handled before each picture.
  auto settle = [&] { layer.loop().run_until([] { return false; }); };
  std::string out = argv[1];
  bool ok = true;

  // Choose folder: the volume list, a volume selected.
  FileDialog* choose = choose_folder_dialog(layer, nullptr, nullptr, 1, "Choose volume or folder to catalog:");
  settle();
  choose->list()->rows().select_only(choose->rows().find("PHOTOS 2003"));
  ok &= save(platform, choose->window(), out, "choose-folder-dialog.png");
  dispose_dialog(choose);

  // Open file: inside the volume, a file selected.
  FileDialog* open = open_file_dialog(layer, nullptr, nullptr, 1);
  settle();
  // kList with a row's index opens that row; "Work" is looked up among the dialog's rows.
  open->command(dialog_command::kList, static_cast<uint32_t>(open->rows().find("Work")));
  settle();
  open->list()->rows().select_only(open->rows().find("Meeting notes.txt"));
  ok &= save(platform, open->window(), out, "open-file-dialog.png");
  // Get Info on that file.
  open->command(dialog_command::kGetInfo, static_cast<uint32_t>(open->rows().find("Meeting notes.txt")));
  settle();  // the item is described off the loop's thread
  // With no info window there is no picture, and that counts as a failure.
  if (open->info_window()) ok &= save(platform, open->info_window(), out, "get-info-window.png");
  else ok = false;
  dispose_dialog(open);

  // Choose folder: a folder on a disk that does not answer, still loading.
  // The file layer's hook holds every look into it until the picture is
  // taken.
  {
    const std::string slow = g_root + "/Work/Photos 2003";
    std::mutex mutex;
    std::condition_variable released;
    bool holding = true;
    // Any file access under Photos 2003 waits on the condition variable until holding is cleared,
    // so the dialog's listing stays unfinished and loading() stays true for the picture.
    set_file_system_hook([&](const std::string& path) {
      if (path.compare(0, slow.size(), slow) != 0) return;
      std::unique_lock<std::mutex> lock(mutex);
      released.wait(lock, [&] { return !holding; });
    });
    // Clears the remembered folder, so this dialog does not start in a folder confirmed earlier.
    forget_last_dialog_folder();
    FileDialog* waiting = choose_folder_dialog(layer, nullptr, nullptr, 1, "Choose volume or folder to catalog:");
    settle();
    waiting->command(dialog_command::kList, static_cast<uint32_t>(waiting->rows().find("Work")));
    settle();
    waiting->command(dialog_command::kList, static_cast<uint32_t>(waiting->rows().find("Photos 2003")));
    ok &= waiting->loading() && save(platform, waiting->window(), out, "choose-folder-dialog-loading.png");
    // The dialog goes first, then holding is cleared so the blocked thread can finish, and only
    // after the background threads end is the hook removed: the hook refers to mutex, released and
    // holding, which end with this block.
    dispose_dialog(waiting);
    {
      std::lock_guard<std::mutex> lock(mutex);
      holding = false;
      released.notify_all();
    }
    wait_for_background_threads(10'000);
    set_file_system_hook(nullptr);
    settle();
  }

  // Save: a confirmed folder makes the next dialog start there.
  forget_last_dialog_folder();
  FileDialog* save_dialog =
      save_file_dialog(layer, nullptr, nullptr, 1, "Catalog.txt", 0, "Export catalog as:", "text/plain");
  settle();
  save_dialog->command(dialog_command::kList, static_cast<uint32_t>(save_dialog->rows().find("Work")));
  settle();
  ok &= save(platform, save_dialog->window(), out, "save-file-dialog.png");
  dispose_dialog(save_dialog);
  settle();

  set_volume_source(nullptr);
  // Removes the sample disk; the folder name made by mkdtemp holds no quote, so the single quotes
  // keep the path as one shell word.
  std::string clean = "rm -rf '" + g_root + "'";
  if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "dialog_screenshots: %s left behind\n", g_root.c_str());
  // Status 1 if any picture was missing or could not be written.
  return ok ? 0 : 1;
}
