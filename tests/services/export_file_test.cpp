// The export's file on real folders: links in shared folders, the written
// file's permissions, and what an interrupted export left behind.
#include "services/export_file.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "services/error.h"
#include "services/file_system.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Owner given to links and files that must belong to another user; the lchown and chown calls that
// use it must succeed, so these tests need the right to change ownership.
constexpr uid_t kNobody = 65534;

// Runs an export in the order it needs: open on the target path, append the text, then commit. Any
// SError from these steps reaches the caller.
void export_text(const std::string& path, std::string_view text) {
  ExportFile file(path);
  file.append(text);
  file.commit();
}

// Turns a thrown SError into a return value so one loop can check several paths. A
// default-constructed SError comes back when the export succeeded, and the callers' checks on its
// code then fail.
SError export_error(const std::string& path) {
  try {
    export_text(path, "exported");
  } catch (const SError& e) {
    return e;
  }
  return SError();
}

// Uses lstat, so a link is described itself and not its target. A failed call is recorded as a
// test failure naming the path, and a zero-filled stat is returned.
struct stat lstat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A sticky folder everyone may write in, as /tmp, with a private 0600 file
// beside it.
class SharedFolder : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Both paths are built from dir when the fixture is constructed, before SetUp makes the folder
  // and the file they name.
  std::string shared = dir / "shared";
  std::string secret = dir / "secret";
  void SetUp() override {
    dir.mkdir("shared");
    // 01777 gives the world-writable, sticky mode that the export treats as a shared folder; the
    // plain folder in a later test lacks it and its links are followed.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    dir.write("secret", "private text");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  }
  // The link is made inside shared, and then the link itself, not its target, is given to owner,
  // so the export sees a link made by that user.
  void link_by(uid_t owner, const std::string& target, const std::string& name) {
    dir.symlink(target, "shared/" + name);
    ASSERT_EQ(::lchown((shared + "/" + name).c_str(), owner, owner), 0);
  }
  // Checks content, mode and owner of the private file, the three things an export written through
  // a link could change.
  void expect_secret_untouched() {
    EXPECT_EQ(test::read_whole(secret), "private text");
    struct stat st = lstat_of(secret);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
  }
};

TEST_F(SharedFolder, AnotherUsersLinkIsRefusedAndTheTargetUntouched) {
  dir.mkdir("private");
  link_by(kNobody, secret, "report.txt");
  link_by(kNobody, dir / "private", "folder");
  link_by(kNobody, dir / "private/new.txt", "dangling.txt");
  // Three routes through another user's links: onto an existing file, through a linked folder to a
  // name inside it, and onto a name that does not exist yet. Each must fail with access denied,
  // and the error must name the path and the reason.
  for (const char* name : {"report.txt", "folder/report.txt", "dangling.txt"}) {
    SError e = export_error(shared + "/" + name);
    EXPECT_EQ(e.code, err::kAccessDenied) << name;
    EXPECT_NE(e.subject.find(shared + "/"), std::string::npos) << e.subject;
    EXPECT_NE(e.subject.find("a link another user made"), std::string::npos) << e.subject;
  }
  expect_secret_untouched();
  EXPECT_TRUE(S_ISLNK(lstat_of(shared + "/report.txt").st_mode));
  // Nothing was created through the links: private stays empty, shared holds only its three links,
  // and dir holds only shared, secret and private.
  EXPECT_EQ(test::entries_in(dir / "private"), 0u);
  EXPECT_EQ(test::entries_in(shared), 3u);  // the links, and nothing written beside them
  EXPECT_EQ(test::entries_in(dir.path()), 3u);
}

TEST_F(SharedFolder, MyOwnLinkAndTheFolderOwnersAreFollowed) {
  link_by(::geteuid(), secret, "mine.txt");
  export_text(shared + "/mine.txt", "first");
  EXPECT_EQ(test::read_whole(secret), "first");
  struct stat st = lstat_of(secret);
  EXPECT_EQ(st.st_mode & 07777, 0600u);  // the permissions written over are kept
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_TRUE(S_ISLNK(lstat_of(shared + "/mine.txt").st_mode));
  // A link of the folder's owner.
  link_by(kNobody, secret, "owners.txt");
  // Making the link's owner the owner of shared turns the same kind of link into one of the
  // folder's owner, which is followed.
  ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
  export_text(shared + "/owners.txt", "second");
  EXPECT_EQ(test::read_whole(secret), "second");
  EXPECT_EQ(lstat_of(secret).st_mode & 07777, 0600u);
}

TEST_F(SharedFolder, ALinkOutsideASharedFolderIsFollowedWhoeverMadeIt) {
  dir.mkdir("plain");
  dir.symlink(secret, "plain/link.txt");
  ASSERT_EQ(::lchown((dir / "plain/link.txt").c_str(), kNobody, kNobody), 0);
  export_text(dir / "plain/link.txt", "through");
  EXPECT_EQ(test::read_whole(secret), "through");
}

TEST_F(SharedFolder, SavingThroughAnotherUsersLinkIsRefusedToo) {
  link_by(kNobody, secret, "report.txt");
  link_by(kNobody, dir / "made-by-the-link.txt", "dangling.txt");
  // Both kOpenExisting and kReplace go through create_file on the same link names, so opening an
  // existing file and replacing one are refused alike.
  RefPtr folder(open_by_full_path(shared, 0));
  for (uint32_t flags : {open_flags::kOpenExisting, open_flags::kReplace}) {
    for (const char* name : {"report.txt", "dangling.txt"}) {
      SError e;
      try {
        RefPtr file(create_file(Base::of(folder.get()), {}, name, 0, flags));
      } catch (const SError& caught) {
        e = caught;
      }
      EXPECT_EQ(e.code, err::kAccessDenied) << name << " " << flags;
    }
  }
  expect_secret_untouched();
  // The dangling link's target must not have been created, kReplace included.
  EXPECT_NE(::access((dir / "made-by-the-link.txt").c_str(), F_OK), 0);
  // My own link is opened through.
  link_by(::geteuid(), secret, "mine.txt");
  RefPtr mine(create_file(Base::of(folder.get()), {}, "mine.txt", 0, open_flags::kOpenExisting));
  // The reference records the link's target path, not the link's own path.
  EXPECT_EQ(mine->path, secret);
}

// Where a folder has no unnamed files an export writes a hidden temporary
// file beside its target, which a crash leaves behind: the next export into
// that folder removes it, and nothing else.
TEST(ExportLeftovers, TheNextExportIntoTheFolderRemovesOnlyThoseOfDeadWriters) {
  test::TempDir dir;
  // A child that exits at once and is then reaped leaves a process id with no live process behind
  // it, used to name a dead writer's leftover.
  pid_t dead_pid = ::fork();
  if (dead_pid == 0) ::_exit(0);
  ASSERT_GT(dead_pid, 0);
  ::waitpid(dead_pid, nullptr, 0);
  const std::string dead = std::to_string(dead_pid), live = std::to_string(::getpid());
  // The leftover's full shape: a dot, the prefix, the writer's pid, a dash, a number and ".part".
  const std::string stale = ".vellumhoard-" + dead + "-3.part";
  dir.write(stale, "half an export");
  // Each name breaks that shape in one point or belongs to the live test process, so every one of
  // them must survive the cleanup.
  std::vector<std::string> kept = {
      ".vellumhoard-" + live + "-9.part",  // still being written
      ".vellumhoard-" + dead + "-3.part.txt", ".vellumhoard-" + dead + "-x.part", ".vellumhoard-" + dead + ".part",
      ".vellumhoard-" + dead + "-3-4.part",   ".vellumhoard-" + dead + "x-3.part", ".vellumhoard-" + dead + "-.part",
      "vellumhoard-" + dead + "-3.part",     ".vellumhoard--3.part",              ".vellumhoard-0-3.part",
      "notes.txt"};
  for (const std::string& name : kept) dir.write(name, "kept");
  // Named like ours but not a plain file of ours.
  const std::string theirs = ".vellumhoard-" + dead + "-5.part", link = ".vellumhoard-" + dead + "-6.part",
                    folder = ".vellumhoard-" + dead + "-7.part";
  dir.write(theirs, "another user's");
  ASSERT_EQ(::lchown((dir / theirs).c_str(), kNobody, kNobody), 0);
  dir.symlink("notes.txt", link);
  dir.mkdir(folder);
  // Names of the right shape that are owned by another user, are a link or are a folder are kept
  // as well.
  kept.insert(kept.end(), {theirs, link, folder});

  export_text(dir / "out.txt", "text");
  EXPECT_NE(::access((dir / stale).c_str(), F_OK), 0) << "the leftover stayed";
  for (const std::string& name : kept) {
    struct stat st {};
    EXPECT_EQ(::lstat((dir / name).c_str(), &st), 0) << name << " was removed";
  }
  EXPECT_EQ(test::read_whole(dir / "out.txt"), "text");
  // Only the kept names and out.txt remain, so this export left no temporary file of its own
  // either.
  EXPECT_EQ(test::entries_in(dir.path()), kept.size() + 1);
}

}  // namespace
}  // namespace vh
