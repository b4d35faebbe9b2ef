// The catalogs folder's lock: the lock file takes the folder's permissions
// and is never a link, a lock that is held can be tried without waiting,
// and its holder is named.
#include "services/folder_lock.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "services/error.h"
#include "services/lock_holder.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(FolderLock, TheLockFileTakesTheFoldersPermissions) {
  struct Case {
    mode_t folder, lock;
  };
  const Case cases[] = {
      {0755, 0600},   // only the owner may write: only the owner may lock
      {02775, 0660},  // a folder shared by its group
      {0777, 0666},
      {01777, 0660},  // sticky, as /tmp: the others are no sharers
      {0700, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.folder);
    test::TempDir dir;
    dir.mkdir("cats");
    ASSERT_EQ(::chmod((dir / "cats").c_str(), c.folder), 0);
    { FolderLock lock(dir / "cats"); }
    EXPECT_EQ(mode_of(dir / "cats/.vellumhoard.lock"), c.lock);
    // A name lock makes the same file.
    ASSERT_EQ(::unlink((dir / "cats/.vellumhoard.lock").c_str()), 0);
    { NameLock lock(dir / "cats", "key"); }
    EXPECT_EQ(mode_of(dir / "cats/.vellumhoard.lock"), c.lock);
  }
}

TEST(FolderLock, TheOwnerKeepsAnOlderLockFileInStepWithTheFolder) {
  test::TempDir dir;
  dir.mkdir("cats");
  ASSERT_EQ(::chmod((dir / "cats").c_str(), 0755), 0);
  dir.write("cats/.vellumhoard.lock", "");
  ASSERT_EQ(::chmod((dir / "cats/.vellumhoard.lock").c_str(), 0666), 0);  // as once made
  { FolderLock lock(dir / "cats"); }
  EXPECT_EQ(mode_of(dir / "cats/.vellumhoard.lock"), 0600u);
  // The folder shared with its group since.
  ASSERT_EQ(::chmod((dir / "cats").c_str(), 02775), 0);
  { FolderLock lock(dir / "cats"); }
  EXPECT_EQ(mode_of(dir / "cats/.vellumhoard.lock"), 0660u);
}

TEST(FolderLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  test::TempDir dir;
  dir.mkdir("cats");
  dir.symlink(dir / "elsewhere", "cats/.vellumhoard.lock");
  const std::function<void()> locks[] = {
      [&] { FolderLock lock(dir / "cats"); },
      [&] { NameLock lock(dir / "cats", "key"); },
      [&] { (void)FolderLock::try_lock(dir / "cats"); },
  };
  for (const auto& lock : locks) {
    EXPECT_THROW(lock(), SError);
    EXPECT_NE(::access((dir / "elsewhere").c_str(), F_OK), 0);  // nothing made through it
  }
}

// A child process that holds a lock, named "vh-lock-holder", until told to
// let go.
class Holder {
 public:
  explicit Holder(const std::function<void()>& take) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, "vh-lock-holder");
      ::close(ready[0]);
      ::close(release[1]);
      try {
        take();
      } catch (...) {
        ::_exit(1);
      }
      char c = 1;
      (void)!::write(ready[1], &c, 1);
      (void)!::read(release[0], &c, 1);  // until the test closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    held_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() { let_go(); }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }
  void let_go() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST(FolderLock, AHeldLockIsNamedAndTriedWithoutWaiting) {
  test::TempDir dir;
  dir.mkdir("cats");
  const std::string folder = dir / "cats";
  EXPECT_EQ(lock_holder_description(folder), "");  // no lock file yet
  Holder holder([&] {
    static std::optional<FolderLock> lock;
    lock.emplace(folder);
  });
  ASSERT_TRUE(holder.held());
  const std::string expected = "process " + std::to_string(holder.pid()) + " (vh-lock-holder)";
  EXPECT_EQ(lock_holder_description(folder), expected);
  EXPECT_FALSE(FolderLock::try_lock(folder).has_value());
  // A name lock is another lock: not held by the folder lock's holder.
  EXPECT_EQ(name_lock_holder_description(folder, "Big"), "");
  holder.let_go();
  EXPECT_EQ(lock_holder_description(folder), "");
  std::optional<FolderLock> mine = FolderLock::try_lock(folder);
  EXPECT_TRUE(mine.has_value());
  // Held by this process now, through another open file: named as well.
  EXPECT_EQ(lock_holder_description(folder), "process " + std::to_string(::getpid()) + " (" +
                                                 [] {
                                                   char name[17] = {};
                                                   ::prctl(PR_GET_NAME, name);
                                                   return std::string(name);
                                                 }() + ")");
  mine.reset();
  EXPECT_TRUE(FolderLock::try_lock(folder).has_value());
}

TEST(FolderLock, ANameLocksHolderIsNamed) {
  test::TempDir dir;
  dir.mkdir("cats");
  const std::string folder = dir / "cats";
  Holder holder([&] {
    static std::optional<NameLock> lock;
    lock.emplace(folder, "Big");
  });
  ASSERT_TRUE(holder.held());
  EXPECT_EQ(name_lock_holder_description(folder, "Big"),
            "process " + std::to_string(holder.pid()) + " (vh-lock-holder)");
  EXPECT_EQ(name_lock_holder_description(folder, "Small"), "");
  EXPECT_EQ(lock_holder_description(folder), "");  // the folder lock is free
  holder.let_go();
  EXPECT_EQ(name_lock_holder_description(folder, "Big"), "");
}

TEST(LockHolder, LinesOfProcLocksAndFdinfo) {
  struct Case {
    const char* line;
    bool parsed;
    bool flock;
    long pid;
    unsigned major, minor;
    uint64_t inode, first, last;
  };
  const Case cases[] = {
      {"1: FLOCK  ADVISORY  WRITE 9651 fe:00:10952724 0 EOF", true, true, 9651, 0xfe, 0, 10952724, 0, UINT64_MAX},
      {"2: OFDLCK ADVISORY  WRITE -1 08:11:42 5 5", true, false, -1, 8, 0x11, 42, 5, 5},
      {"\t1: POSIX  ADVISORY  READ 77 103:2a:18446744073709551615 0 99", true, false, 77, 0x103, 0x2a,
       UINT64_MAX, 0, 99},
      {"3: -> FLOCK  ADVISORY  WRITE 12 fe:00:1 0 EOF", false, false, 0, 0, 0, 0, 0, 0},  // a waiter
      {"4: LEASE  ACTIVE    READ 12 fe:00:1 0 EOF", false, false, 0, 0, 0, 0, 0, 0},
      {"5: FLOCK  ADVISORY  WRITE x fe:00:1 0 EOF", false, false, 0, 0, 0, 0, 0, 0},
      {"6: FLOCK  ADVISORY  WRITE 1 fe00:1 0 EOF", false, false, 0, 0, 0, 0, 0, 0},
      {"", false, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<LockLine> l = parse_lock_line(c.line);
    ASSERT_EQ(l.has_value(), c.parsed);
    if (!l) continue;
    EXPECT_EQ(l->flock, c.flock);
    EXPECT_EQ(l->pid, c.pid);
    EXPECT_EQ(l->major, c.major);
    EXPECT_EQ(l->minor, c.minor);
    EXPECT_EQ(l->inode, c.inode);
    EXPECT_EQ(l->first, c.first);
    EXPECT_EQ(l->last, c.last);
  }
  EXPECT_EQ(describe_lock_holder(std::nullopt), "another program");
  EXPECT_EQ(describe_lock_holder(LockHolder{42, "odd\x1b[1mname"}), "process 42 (odd?[1mname)");
}

}  // namespace
}  // namespace vh
