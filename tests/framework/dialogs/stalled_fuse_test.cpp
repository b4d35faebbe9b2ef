// The choose dialog over a real file system that stops answering: a FUSE
// mount (tests/support/stall_fs) whose folder "slow" is held in the kernel
// while a file exists. Listing it must not hold up the loop, Escape must
// close the dialog at once, and the abandoned listing, when the file
// system answers at last, must touch nothing. Skipped, with the reason,
// where FUSE cannot be mounted (no /dev/fuse, no right to mount, the helper
// not built).
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/loop/background_task.h"
#include "tests/framework/dialogs/dialog_fixture.h"

#ifndef VH_STALL_FS_PATH
#define VH_STALL_FS_PATH ""
#endif

namespace vh::test {
namespace {

constexpr long kFuseMagic = 0x65735546;

// The helper mounted at a folder, unmounted and ended when it goes.
class StallMount {
 public:
  // Empty when mounted; else why not.
  // The helper's messages go to `log`.
  std::string mount(const std::string& point, const std::string& hold_file, const std::string& log) {
    point_ = point;
    if (std::string(VH_STALL_FS_PATH).empty()) return "the FUSE helper was not built (libfuse3-dev missing)";
    int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) return "/dev/fuse cannot be opened here: " + std::string(std::strerror(errno));
    ::close(fd);
    pid_ = fork();
    if (pid_ < 0) return "fork failed";
    if (pid_ == 0) {
      int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
      }
      execl(VH_STALL_FS_PATH, VH_STALL_FS_PATH, point.c_str(), hold_file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Polls for the mount, at most 10 seconds.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
      struct statfs s {};
      if (statfs(point.c_str(), &s) == 0 && s.f_type == kFuseMagic) return {};
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return "the FUSE helper could not mount (exit status " + std::to_string(WEXITSTATUS(status)) +
               "): " + read_whole(log);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "the FUSE mount did not appear within 10 seconds";
  }
  ~StallMount() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    // Whatever the helper left behind.
    if (!point_.empty()) umount2(point_.c_str(), MNT_DETACH);
  }

 private:
  std::string point_;
  pid_t pid_ = -1;
};

TEST_F(DialogTest, AFuseFolderThatHangsInTheKernelHoldsUpNoWindowAndEscapeStillCloses) {
  dir.mkdir("fuse");
  std::string hold = dir / "hold";
  dir.write("hold", "");
  StallMount fuse;
  std::string why = fuse.mount(dir / "fuse", hold, dir / "stall_fs.log");
  if (!why.empty()) GTEST_SKIP() << why;

  struct Closer {
    int cancelled = 0;
    static void take(void* target, const DialogCompletion& c) {
      if (c.kind == 2) ++static_cast<Closer*>(target)->cancelled;
      dispose_dialog(c.sender);
    }
  } closer;
  FileDialog* d = choose_folder_dialog(layer, Closer::take, &closer, 7);
  user.attach(d->window());
  dialog = d;
  settle();
  // The mount's root answers.
  dialog->show_folder(open_by_full_path(dir / "fuse", open_flags::kRead));
  settle();
  ASSERT_EQ(names(), (std::vector<std::string>{"open", "slow"}));
  // "slow" is held in the kernel: its listing waits there.
  dialog->command(dialog_command::kList, static_cast<uint32_t>(row("slow")));
  EXPECT_TRUE(dialog->loading());
  EXPECT_EQ(dialog->list()->placeholder(), "Loading...");
  ASSERT_FALSE(levels().empty());
  EXPECT_EQ(levels().front(), "slow");
  int fired = 0;
  Timer* timer = layer.loop().create_timer([](void* data, Timer*) { ++*static_cast<int*>(data); }, &fired, 500, true);
  for (int i = 0; i < 200 && fired < 3; ++i) layer.loop().run_once(true);
  EXPECT_EQ(fired, 3) << "the loop did not turn";
  EXPECT_TRUE(dialog->loading()) << "the held folder was listed";
  EXPECT_EQ(background_threads_running(), 1u);
  // Escape closes the dialog at once.
  user.key(Key::kEscape);
  EXPECT_EQ(closer.cancelled, 1);
  dialog = nullptr;
  layer.loop().dispose_timer(timer);
  settle();
  EXPECT_TRUE(layer.windows().empty());
  // The file system answers: the abandoned listing ends and touches nothing.
  ASSERT_EQ(::unlink(hold.c_str()), 0);
  ASSERT_TRUE(wait_for_background_threads(10'000)) << "the listing never came back from the kernel";
  settle();
  EXPECT_EQ(alert("Error"), nullptr);
}

}  // namespace
}  // namespace vh::test
