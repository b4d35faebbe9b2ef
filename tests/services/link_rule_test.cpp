// Which links are followed, and paths resolved one name at a time.
#include "services/link_rule.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Distinct user ids; kMe is passed as the caller in every case, so links it owns are the caller's
// own.
constexpr uid_t kMe = 1000, kOther = 1001, kFolderOwner = 1002;

TEST(LinkRule, FollowsAsTheKernelsProtectedSymlinksRuleWould) {
  struct Case {
    uid_t link_owner;
    uid_t folder_owner;
    mode_t folder_mode;
    bool followed;
  } cases[] = {
      {kOther, kFolderOwner, S_IFDIR | 01777, false},  // /tmp: another user's link
      {kMe, kFolderOwner, S_IFDIR | 01777, true},      // my own link
      {kFolderOwner, kFolderOwner, S_IFDIR | 01777, true},  // the folder owner's
      {kOther, kOther, S_IFDIR | 01777, true},
      {kOther, kFolderOwner, S_IFDIR | 01770, true},  // sticky, not writable by everyone
      {kOther, kFolderOwner, S_IFDIR | 00777, true},  // writable by everyone, not sticky
      {kOther, kFolderOwner, S_IFDIR | 00755, true},
      {kOther, kFolderOwner, S_IFDIR | 01773, false},
  };
  // A link is refused only when its folder is sticky and writable by everyone and the link belongs
  // to neither the caller nor the folder's owner; 01773 is refused because its others bits still
  // include write.
  for (const Case& c : cases)
    EXPECT_EQ(link_may_be_followed(c.link_owner, c.folder_owner, c.folder_mode, kMe), c.followed)
        << c.link_owner << " " << c.folder_owner << " " << std::oct << c.folder_mode;
}

// Returns the SError that resolve_links_safely throws, or a default SError when it succeeds, so
// tests can inspect code, platform_error and subject.
SError error_of(const std::string& path) {
  try {
    resolve_links_safely(path);
  } catch (const SError& e) {
    return e;
  }
  return SError();
}

TEST(LinkRule, ResolvesLikeRealpathAndKeepsAMissingLastName) {
  test::TempDir dir;
  dir.mkdir("a/b");
  dir.write("a/b/file", "x");
  dir.symlink("a/b", "to-b");
  dir.symlink("../b/file", "a/b/again");
  // A dangling last link resolves to the path of its missing target.
  dir.symlink("missing-target", "dangling");
  struct Case {
    std::string path;
    std::string resolved;
  } cases[] = {
      {dir / "a/b/file", dir / "a/b/file"},
      {dir / "a//./b/../b/file", dir / "a/b/file"},
      {dir / "to-b/file", dir / "a/b/file"},
      {dir / "to-b/again", dir / "a/b/file"},
      {dir / "to-b/../b", dir / "a/b"},  // ".." after a link is taken from its target
      {dir / "a/new.txt", dir / "a/new.txt"},
      {dir / "dangling", dir / "missing-target"},
      {dir / "a/", dir / "a"},
      {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_links_safely(c.path), c.resolved) << c.path;
  // Relative paths start from the working directory, so the test moves into a and restores the old
  // one; getcwd with a null buffer allocates, hence the free.
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir((dir / "a").c_str()), 0);
  EXPECT_EQ(resolve_links_safely("b/file"), dir / "a/b/file");
  // From a, "../to-b" reaches the link dir/to-b, which leads to a/b.
  EXPECT_EQ(resolve_links_safely("../to-b"), dir / "a/b");
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
}

TEST(LinkRule, LoopsMissingFoldersAndFilesOnTheWayAreNamed) {
  test::TempDir dir;
  dir.write("file", "x");
  dir.symlink("loop2", "loop1");
  dir.symlink("loop1", "loop2");
  // Each subject names where resolution stopped: the looping link, the first missing folder, or
  // the file used as a folder.
  SError loop = error_of(dir / "loop1");
  EXPECT_EQ(loop.platform_error, ELOOP);
  EXPECT_EQ(loop.subject, dir / "loop1");
  SError folder = error_of(dir / "no/such.txt");
  // A missing folder is reported through code, not platform_error.
  EXPECT_EQ(folder.code, 196712u);
  EXPECT_EQ(folder.subject, dir / "no");
  SError file = error_of(dir / "file/x.txt");
  EXPECT_EQ(file.platform_error, ENOTDIR);
  EXPECT_EQ(file.subject, dir / "file");
}

TEST(LinkRule, AnotherUsersLinkInASharedFolderIsRefusedWhereverItIs) {
  test::TempDir dir;
  dir.mkdir("shared");
  dir.mkdir("private");
  ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
  dir.symlink(dir / "private", "shared/folder-link");
  dir.symlink(dir / "private/x.txt", "shared/file-link");
  dir.symlink(dir / "private/x.txt", "shared/my-link");
  // lchown gives the links themselves, not their targets, to user 65534; moving ownership to
  // another user needs privilege, so these asserts fail without it.
  ASSERT_EQ(::lchown((dir / "shared/folder-link").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::lchown((dir / "shared/file-link").c_str(), 65534, 65534), 0);
  // The refusal holds both when the link is a folder on the way and when it is the last name.
  for (const char* path : {"shared/folder-link/x.txt", "shared/file-link"}) {
    SError e = error_of(dir / path);
    EXPECT_EQ(e.code, err::kAccessDenied) << path;
    EXPECT_EQ(e.subject.rfind(dir / "shared/", 0), 0u) << e.subject;
    EXPECT_NE(e.subject.find("a link another user made"), std::string::npos) << e.subject;
  }
  // my-link keeps the test user's ownership, so it is followed.
  EXPECT_EQ(resolve_links_safely(dir / "shared/my-link"), dir / "private/x.txt");
  // The folder's owner may make links there that others follow.
  ASSERT_EQ(::chown((dir / "shared").c_str(), 65534, 65534), 0);
  // Now the link's owner and the folder's owner are the same user, so the link is followed.
  EXPECT_EQ(resolve_links_safely(dir / "shared/file-link"), dir / "private/x.txt");
}

}  // namespace
}  // namespace vh
