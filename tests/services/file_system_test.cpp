// Item references on real temporary folders.
#include "services/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/folder_listing.h"
#include "services/pending_file.h"
#include "services/posix_io.h"
#include "services/process.h"
#include "support/error_code.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using test::TempDir;

class FileSystemTest : public ::testing::Test {
 protected:
  TempDir dir;
  // root is opened on the temporary folder when the fixture is constructed; here() wraps it as the
  // Base against which the open and create calls resolve names.
  RefPtr root{open_by_full_path(dir.path(), 0)};
  Base here() const { return Base::of(root.get()); }
};

TEST(Names, RulesForNewNames) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {{"ok name.txt", true}, {".hidden", false}, {"trailing.", false}, {"trailing ", false},
               {"a:b", false},        {"a/b", false},     {"a?", false},         {"q\"", false},
               {"x|y", false},        {"<", false},       {"back\\slash", false}, {std::string("nul\0", 4), false},
               {"line\nfeed", false}, {"", false},        {std::string(255, 'n'), true},
               {std::string(256, 'n'), false}, {"\xC4pfel", true}};
  // Each name is judged by is_valid_new_name alone; a name of 255 bytes passes and one of 256
  // fails.
  for (const Case& c : cases) EXPECT_EQ(is_valid_new_name(c.name), c.valid) << c.name;
}

TEST(Names, EncodingsRoundTrip) {
  struct Case {
    std::string raw;
    std::string stored;
    uint16_t encoding;
  } cases[] = {
      {"plain.txt", "plain.txt", 0},
      {"\xC3\x84pfel", "\xC4pfel", 0},             // Äpfel in UTF-8
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94", 0},  // curly quotes
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", 1},  // outside Windows-1252
      {"bad\xFFname", "bad\xFFname", 1},           // not UTF-8
  };
  // Raw names that are UTF-8 and fit Windows-1252 are stored as single bytes with encoding 0; any
  // other raw name is stored unchanged with encoding 1.
  for (const Case& c : cases) {
    StoredName n = name_from_file_system(c.raw);
    EXPECT_EQ(n.text, c.stored) << c.raw;
    EXPECT_EQ(n.encoding, c.encoding) << c.raw;
    // Converting back must give the exact raw bytes, so the stored form loses nothing for either
    // encoding.
    EXPECT_EQ(name_to_file_system(n.text, n.encoding), c.raw);
  }
}

TEST_F(FileSystemTest, OpeningByKind) {
  dir.write("f.txt", "hello");
  dir.mkdir("sub");
  dir.symlink("f.txt", "link");
  RefPtr file(open_item(here(), {}, "f.txt", 0, 0));
  EXPECT_EQ(file->kind, kRefFile);
  EXPECT_GE(file->fd, 0);
  EXPECT_EQ(RefPtr(open_item(here(), {}, "sub", 0, 0))->kind, kRefFolder);
  // open_item reports a link as an alias without following it, while open_file opens its target.
  EXPECT_EQ(RefPtr(open_item(here(), {}, "link", 0, 0))->kind, kRefAlias);
  EXPECT_EQ(RefPtr(open_file(here(), {}, "link", 0, 0))->kind, kRefFile);  // links are followed here

  // Each opener fails with its own code on a missing name, and open_file and open_folder fail with
  // further codes on an item of the other kind.
  EXPECT_EQ(test::error_code_of([&] { open_item(here(), {}, "none", 0, 0); }), 196710u);
  EXPECT_EQ(test::error_code_of([&] { open_file(here(), {}, "none", 0, 0); }), 196711u);
  EXPECT_EQ(test::error_code_of([&] { open_folder(here(), {}, "none", 0, 0); }), 196712u);
  EXPECT_EQ(test::error_code_of([&] { open_file(here(), {}, "sub", 0, 0); }), 196714u);
  EXPECT_EQ(test::error_code_of([&] { open_folder(here(), {}, "f.txt", 0, 0); }), 196715u);
}

TEST_F(FileSystemTest, CreateFileFlags) {
  RefPtr a(create_file(here(), {}, "new.dat", 0, 0));
  // Without flags an existing name is refused; kOpenExisting opens it with its contents kept, and
  // kReplace empties it.
  EXPECT_EQ(test::error_code_of([&] { create_file(here(), {}, "new.dat", 0, 0); }), 196723u);
  write_at(a.get(), 0, "abcdef", 6, 0);
  RefPtr same(create_file(here(), {}, "new.dat", 0, open_flags::kOpenExisting));
  EXPECT_EQ(test::read_whole(dir / "new.dat"), "abcdef");
  RefPtr replaced(create_file(here(), {}, "new.dat", 0, open_flags::kReplace));
  EXPECT_EQ(test::read_whole(dir / "new.dat"), "");

  EXPECT_EQ(test::error_code_of([&] { create_file(here(), {}, ".dot", 0, 0); }), 196726u);
  EXPECT_EQ(test::error_code_of([&] { create_file(here(), {}, "dot.", 0, 0); }), 196726u);
  EXPECT_EQ(test::error_code_of([&] { create_file(here(), {}, "a:b", 0, 0); }), 196726u);
  EXPECT_NO_THROW(RefPtr(create_file(here(), {}, std::string(255, 'x'), 0, 0)));
  // An item path whose folder is absent makes create_file fail with the code open_folder gives for
  // a missing folder.
  std::vector<uint8_t> path = {0, 1, 0, 0, 7, 'm', 'i', 's', 's', 'i', 'n', 'g'};
  EXPECT_EQ(test::error_code_of([&] { create_file(here(), path, "x", 0, 0); }), 196712u);
}

TEST_F(FileSystemTest, CreateFolderFlags) {
  RefPtr f(create_folder(here(), {}, "made", 0, 0));
  EXPECT_EQ(f->kind, kRefFolder);
  EXPECT_EQ(test::error_code_of([&] { create_folder(here(), {}, "made", 0, 0); }), 196723u);
  EXPECT_NO_THROW(RefPtr(create_folder(here(), {}, "made", 0, open_flags::kOpenExisting)));
  EXPECT_NO_THROW(RefPtr(create_folder(here(), {}, "made", 0, open_flags::kReplace)));  // empty: replaced
  dir.write("plain", "x");
  // kOpenExisting does not accept a plain file in place of a folder: the name counts as taken.
  EXPECT_EQ(test::error_code_of([&] { create_folder(here(), {}, "plain", 0, open_flags::kOpenExisting); }), 196723u);
}

TEST_F(FileSystemTest, ReadingAndWriting) {
  dir.write("data.bin", "0123456789");
  RefPtr f(open_file(here(), {}, "data.bin", 0, open_flags::kWrite));
  // A read that runs past the end is cut to the bytes there, 6 of the 10 from offset 4.
  ReadResult r = read_file(f.get(), 4, 100, 0);  // cut at the end
  ASSERT_EQ(r.count, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data.get()), 6), "456789");
  r = read_file(f.get(), 10, 5, 0);  // at the end: no data, no error
  EXPECT_EQ(r.count, 0u);
  EXPECT_FALSE(r.data);
  // The second stream of a plain file reads as empty.
  EXPECT_EQ(read_file(f.get(), 0, 5, open_flags::kSecondStream).count, 0u);

  write_at(f.get(), 2, "AB", 2, 0);
  EXPECT_EQ(test::read_whole(dir / "data.bin"), "01AB456789");
  replace_contents(f.get(), "xyz", 3);
  EXPECT_EQ(test::read_whole(dir / "data.bin"), "xyz");
  // write_at refuses a null buffer and a zero length with one code, and a write to the second
  // stream with another.
  EXPECT_EQ(test::error_code_of([&] { write_at(f.get(), 0, nullptr, 3, 0); }), 65538u);
  EXPECT_EQ(test::error_code_of([&] { write_at(f.get(), 0, "a", 0, 0); }), 65538u);
  EXPECT_EQ(test::error_code_of([&] { write_at(f.get(), 0, "a", 1, open_flags::kSecondStream); }), 65541u);
  // An empty name opens the base folder itself, and reading a folder fails with the code open_file
  // gave for a folder.
  RefPtr folder(open_folder(here(), {}, "", 0, 0));
  EXPECT_EQ(test::error_code_of([&] { read_file(folder.get(), 0, 1, 0); }), 196714u);
}

TEST_F(FileSystemTest, RenameNeverReplaces) {
  dir.write("one", "1");
  dir.write("two", "2");
  RefPtr f(open_file(here(), {}, "one", 0, 0));
  // Renaming onto an existing name fails, and the other file keeps its contents.
  EXPECT_EQ(test::error_code_of([&] { rename_item(f.get(), "two", 0); }), 196723u);
  EXPECT_EQ(test::read_whole(dir / "two"), "2");
  EXPECT_EQ(test::error_code_of([&] { rename_item(f.get(), "bad.", 0); }), 196726u);
  rename_item(f.get(), "\xC4pfel", 0);
  // The new name is given in its stored single-byte form and lands on disk as UTF-8; the reference
  // follows the rename and holds an open descriptor again.
  EXPECT_EQ(test::read_whole(dir / "\xC3\x84pfel"), "1");  // written as UTF-8
  EXPECT_EQ(f->path, dir / "\xC3\x84pfel");
  EXPECT_GE(f->fd, 0);  // reopened
  delete_file(f.get());
  // After the delete only "two" is left.
  EXPECT_EQ(test::entries_in(dir.path()), 1u);
}

TEST_F(FileSystemTest, ReferencesAndNames) {
  dir.mkdir("Sub");
  RefPtr sub(open_folder(here(), {}, "Sub", 0, 0));
  RefPtr lower(open_by_full_path(dir / "Sub", 0));
  // Two references reached by different routes are the same item; same_item compares items, not
  // references.
  EXPECT_TRUE(same_item(sub.get(), lower.get()));
  dir.mkdir("sub2");
  RefPtr other(open_folder(here(), {}, "sub2", 0, 0));
  EXPECT_FALSE(same_item(sub.get(), other.get()));
  RefPtr parent(parent_folder(sub.get(), 0));
  EXPECT_EQ(parent->path, dir.path());
  RefPtr top(open_by_full_path("/", 0));
  // At the top folder kNoParentIsFine turns the missing parent into a null result instead of an
  // error.
  EXPECT_EQ(parent_folder(top.get(), open_flags::kNoParentIsFine), nullptr);
  EXPECT_EQ(test::error_code_of([&] { parent_folder(top.get(), 0); }), 196712u);
  EXPECT_EQ(display_name(sub.get()).text, "Sub");
  EXPECT_EQ(ref_type_text(sub.get()), "folder");
  EXPECT_EQ(ref_icon_id(sub.get()), 40);
  dir.write("pic.JPG", "x");
  RefPtr pic(open_item(here(), {}, "pic.JPG", 0, 0));
  // The type comes from the extension, here written in capitals.
  EXPECT_EQ(ref_type_text(pic.get()), "image/jpeg");
  EXPECT_EQ(ref_icon_id(pic.get()), 19);

  ItemRef dead;
  // A reference whose mark is zero counts as invalid: display_name throws, and close_ref leaves it
  // alone.
  dead.mark = 0;
  EXPECT_EQ(test::error_code_of([&] { display_name(&dead); }), 65561u);
  EXPECT_EQ(test::error_code_of([&] { display_name(nullptr); }), 65538u);
  close_ref(&dead);  // ignored
}

TEST_F(FileSystemTest, ItemPathsResolveStoredNames) {
  dir.mkdir("bad\xFFname/\xC3\x84pfel");
  // Item path: "bad\xFF name" (raw, encoding 1) then "Äpfel" (Windows-1252).
  std::vector<uint8_t> path = {0, 2, 0, 1, 8, 'b', 'a', 'd', 0xFF, 'n', 'a', 'm', 'e', 0, 0, 5, 0xC4, 'p', 'f', 'e', 'l'};
  // Each component is decoded by its own encoding before being joined onto the base folder's path.
  std::optional<std::string> full = resolve_path(here(), path, "", 0);
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, dir / "bad\xFFname/\xC3\x84pfel");
  std::vector<uint8_t> broken = {0, 2, 0, 0, 1, 'a'};  // says two components, holds one
  EXPECT_FALSE(resolve_path(here(), broken, "", 0));
  std::vector<uint8_t> dotdot = {0, 1, 0, 0, 2, '.', '.'};
  bool invalid = false;
  // A ".." component is refused, and the optional flag reports it as invalid.
  EXPECT_FALSE(resolve_path(here(), dotdot, "", 0, &invalid));
  EXPECT_TRUE(invalid);
}

TEST_F(FileSystemTest, ListingSkipsHiddenAndSystemButCountsThem) {
  dir.write(".hidden", "h");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The hidden file and the pipe are left out of the listing but still counted by count_entries
  // and by describe's item_count.
  FolderListing only_hidden = list_folder(root.get(), false);
  EXPECT_TRUE(only_hidden.empty());
  EXPECT_EQ(count_entries(dir.path()), 2u);
  ItemDescription d;
  describe(root.get(), &d);
  EXPECT_EQ(d.item_count, 2u);
  EXPECT_EQ(d.size, 0u);
  EXPECT_EQ(d.kind, kRefFolder);
}

TEST_F(FileSystemTest, ListingRecordsLinksWithoutFollowing) {
  dir.write("target.png", "12345");
  dir.mkdir("folder");
  dir.write("folder/inner", "i");
  dir.symlink("target.png", "to-file");
  dir.symlink("folder", "to-folder");
  dir.symlink("nowhere", "dangling");
  dir.symlink("loop-b", "loop-a");
  dir.symlink("loop-a", "loop-b");
  FolderListing l = list_folder(root.get(), true);
  std::vector<std::string> names;
  for (const ListingEntry& e : l.entries) names.push_back(std::string(l.name(e)));
  // Entries come sorted by byte order, and links are recorded without following them.
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "folder", "loop-a", "loop-b", "target.png", "to-file",
                                             "to-folder"}));
  // Throws on a missing name, so a lost entry fails the test instead of returning a reference to
  // nothing.
  auto entry = [&](const char* n) -> const ListingEntry& {
    for (const ListingEntry& e : l.entries)
      if (l.name(e) == n) return e;
    throw std::runtime_error(n);
  };
  EXPECT_EQ(entry("to-file").description.kind, item_kind::kAlias);
  // A link to a file carries its target's size, 5 bytes, and its target's type.
  EXPECT_EQ(entry("to-file").description.size, 5u);
  EXPECT_EQ(l.type(entry("to-file")), "image/png");  // the target's own type
  EXPECT_EQ(entry("to-folder").description.kind, item_kind::kAlias | item_kind::kAliasFolder);
  EXPECT_EQ(l.type(entry("to-folder")), "alias/folder");
  EXPECT_EQ(entry("dangling").description.kind, item_kind::kAlias | item_kind::kAliasMissing);
  EXPECT_EQ(l.type(entry("dangling")), "alias/unattached");
  // A loop of links is marked as missing, as a dangling link is.
  EXPECT_EQ(entry("loop-a").description.kind, item_kind::kAlias | item_kind::kAliasMissing);
  EXPECT_EQ(entry("folder").description.kind, item_kind::kFolder);
  EXPECT_EQ(entry("folder").description.size, 0u);
  EXPECT_EQ(entry("folder").description.item_count, 0xFFFF);
  EXPECT_EQ(l.type(entry("target.png")), "image/png");
  EXPECT_NE(entry("target.png").description.modified, 0);
}

TEST_F(FileSystemTest, PendingFileAppearsWholeOrNotAtAll) {
  std::string data(100'000, 'c');
  {
    PendingFile f(root.get(), data.data(), data.size());
    // Before publish the data lives in an unnamed file, so the folder shows no entry at all.
    EXPECT_EQ(test::entries_in(dir.path()), 0u);  // an unnamed file until it is published
    EXPECT_TRUE(list_folder(root.get(), false).empty());
    ASSERT_TRUE(f.publish("catalog", 0));
  }
  EXPECT_EQ(test::read_whole(dir / "catalog"), data);
  {
    PendingFile f(root.get(), "x", 1);
    // publish returns false on a taken name and keeps the file pending, so another name can still
    // be tried.
    EXPECT_FALSE(f.publish("catalog", 0));  // taken: the file stays pending
    EXPECT_TRUE(f.publish("catalog2", 0));
  }
  {
    PendingFile f(root.get(), "y", 1);
    EXPECT_FALSE(f.publish("catalog", 0));
  }  // never published: removed
  // Only "catalog" and "catalog2" remain; the unpublished file was removed when its object went
  // out of scope.
  EXPECT_EQ(test::entries_in(dir.path()), 2u);

  for (size_t after : {size_t{0}, size_t{4096}, size_t{99'999}}) {
    // Each injected write failure makes construction throw; the fault is cleared before the checks
    // so later writes in the test run normally.
    set_write_fault(ENOSPC, after);
    uint32_t code = test::error_code_of([&] { PendingFile f(root.get(), data.data(), data.size()); });
    set_write_fault(0, 0);
    EXPECT_EQ(code, 196720u);
    EXPECT_EQ(test::entries_in(dir.path()), 2u) << "nothing left behind after " << after << " bytes";
  }
  set_write_fault(EIO, 10);
  // An EIO fault gives a code distinct from the one for ENOSPC, and again leaves nothing behind.
  EXPECT_EQ(test::error_code_of([&] { PendingFile f(root.get(), data.data(), data.size()); }), 65557u);
  set_write_fault(0, 0);
  EXPECT_EQ(test::entries_in(dir.path()), 2u);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

TEST_F(FileSystemTest, ALinkIsDescribedByItsTarget) {
  dir.write("target.bin", std::string(1234, 't'));
  dir.symlink("target.bin", "link");
  dir.symlink("missing", "dangling");
  ItemDescription d;
  RefPtr link(open_item(here(), {}, "link", 0, 0));
  ASSERT_EQ(link->kind, kRefAlias);
  describe(link.get(), &d);
  // describe on a link reports its target's size, 1234 bytes.
  EXPECT_EQ(d.size, 1234u);
  RefPtr dangling(open_item(here(), {}, "dangling", 0, 0));
  describe(dangling.get(), &d);
  EXPECT_EQ(d.size, 7u);  // the link's own size: the length of "missing"
}

TEST_F(FileSystemTest, OpeningNeverBlocksOnPipes) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  // A blocking open of a pipe with no writer would never return.
  RefPtr pipe(open_file(here(), {}, "pipe", 0, 0));
  // With no writer, reading the pipe gives code 0 from error_code_of instead of blocking.
  EXPECT_EQ(test::error_code_of([&] { read_file(pipe.get(), 0, 10, 0); }), 0u);
  uint32_t kind = 0;
  // open_by_full_path reports the pipe's kind through its last argument as a file.
  RefPtr by_path(open_by_full_path(dir / "pipe", 0, nullptr, &kind));
  EXPECT_EQ(kind, kRefFile);
}

TEST_F(FileSystemTest, ErrorsNameThePath) {
  struct Case {
    std::function<void()> call;
    uint32_t code;
    std::string subject;
  } cases[] = {
      {[&] { open_by_full_path(dir / "nothing/here", 0); }, 196710, dir / "nothing/here"},
      {[&] { open_file(here(), {}, "absent.txt", 0, 0); }, 196711, dir / "absent.txt"},
      {[&] { open_folder(here(), {}, "absent", 0, 0); }, 196712, dir / "absent"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.subject;
    } catch (const SError& e) {
      EXPECT_EQ(e.code, c.code) << c.subject;
      EXPECT_EQ(e.subject, c.subject);
      // ErrorTextAbout begins with the error's subject path followed by ": ".
      EXPECT_EQ(ErrorTextAbout(e).rfind(c.subject + ": ", 0), 0u);
    }
  }
}

TEST_F(FileSystemTest, RelativePathsBecomeAbsolute) {
  dir.mkdir("sub/inner");
  dir.symlink("sub", "link");
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir((dir / "sub/inner").c_str()), 0);
  // The expected paths use the real path of the temporary folder, since the working folder reached
  // by chdir is resolved too.
  char* real_dir = ::realpath(dir.path().c_str(), nullptr);
  std::string base = real_dir;
  std::free(real_dir);
  struct Case {
    const char* typed;
    std::string absolute;
  } cases[] = {{".", base + "/sub/inner"}, {"..", base + "/sub"}, {"../../link", base + "/link"},
               {"x.txt", base + "/sub/inner/x.txt"}, {"/etc/", "/etc"}};
  for (const Case& c : cases) EXPECT_EQ(absolute_path(c.typed), c.absolute) << c.typed;
  StoredName name;
  RefPtr here_ref(open_by_full_path(".", 0, &name));
  // A reference opened as "." is named after the folder it stands for.
  EXPECT_EQ(name.text, "inner");  // named after the folder, not "."
  // The previous working folder is restored so later tests resolve relative paths as before.
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
}

TEST_F(FileSystemTest, AFolderHandleDuplicatedForAnotherThreadFollowsTheFolder) {
  dir.mkdir("Old/inner");
  RefPtr folder(open_folder(here(), {}, "Old", kEncodingCp1252, open_flags::kRead));
  ASSERT_GE(folder->fd, 0);
  // The copy gets its own descriptor on the same folder, so it does not depend on the original
  // staying open.
  RefPtr copy(duplicate_folder_handle(folder.get()));
  EXPECT_EQ(copy->path, folder->path);
  EXPECT_GE(copy->fd, 0);
  EXPECT_NE(copy->fd, folder->fd);
  // The original may be closed meanwhile; the copy still finds what the
  // folder holds, through its own handle, after a rename too.
  folder.reset();
  ASSERT_EQ(::rename((dir / "Old").c_str(), (dir / "New").c_str()), 0);
  // Opening through the copy still works after the original is closed and the folder renamed,
  // because lookup goes through the copy's descriptor and not its recorded path.
  RefPtr inner(open_folder(Base::of(copy.get()), {}, "inner", kEncodingCp1252, open_flags::kRead));
  EXPECT_EQ(inner->kind, kRefFolder);
}

TEST_F(FileSystemTest, AFolderNamedByItsPathAloneIsNotLookedUp) {
  // folder_ref builds a folder reference from an absolute path without opening it, so fd stays -1
  // even when the folder is absent.
  RefPtr gone(folder_ref(dir / "not there"));
  EXPECT_EQ(gone->path, dir / "not there");
  EXPECT_EQ(gone->kind, kRefFolder);
  EXPECT_EQ(gone->fd, -1);
  // A relative path is refused with kNoSuchItemFs.
  EXPECT_EQ(test::error_code_of([] { folder_ref("relative/path"); }), err::kNoSuchItemFs);
  EXPECT_TRUE(is_folder_path(dir.path()));
  dir.write("file", "x");
  EXPECT_FALSE(is_folder_path(dir / "file"));
  // is_folder_path is true only for an existing folder, not for a file or an absent name.
  EXPECT_FALSE(is_folder_path(dir / "not there"));
}

TEST(Process, AWaitThatCannotSucceedEnds) {
  // With SIGCHLD ignored the child is reaped by the system, and waiting for
  // it fails with ECHILD: that must end the wait, not repeat it forever.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  // The old SIGCHLD action is kept so it can be restored right after the call, before the second
  // run needs a normal wait.
  sigaction(SIGCHLD, &ignore, &old);
  int status = run_and_wait({"/bin/true"});
  sigaction(SIGCHLD, &old, nullptr);
  EXPECT_EQ(status, -1);
  // Otherwise the child's exit status, 3 here, is returned.
  EXPECT_EQ(run_and_wait({"/bin/sh", "-c", "exit 3"}), 3);
}

// A program of the same name left in the working folder is never run, however
// PATH names the working folder (an empty entry, "." or another relative one);
// the program found gets PATH without those entries.
TEST(Process, ProgramsAreFoundOnlyInAbsoluteFoldersOfPath) {
  TempDir dir;
  const std::string tool = "vh-probe-tool";
  // The planted program records that it ran; the real one records the PATH it was given.
  dir.write("work/" + tool, "#!/bin/sh\necho planted > '" + dir / "planted-ran" + "'\n");
  dir.write("bin/" + tool, "#!/bin/sh\nprintf %s \"$PATH\" > '" + dir / "path-seen" + "'\n");
  ASSERT_EQ(::chmod((dir / ("work/" + tool)).c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / ("bin/" + tool)).c_str(), 0755), 0);
  char* previous_folder = ::getcwd(nullptr, 0);
  const char* old_path = std::getenv("PATH");
  std::string previous_path = old_path ? old_path : "";
  ASSERT_EQ(::chdir((dir / "work").c_str()), 0);
  // PATH values made only of empty, "." or relative entries: the bare name must not be found,
  // spawn_detached must fail, and an explicit "./" name is refused as well.
  for (std::string path : {"", ":", "/usr/bin:", ":/usr/bin", "/usr/bin::/bin", ".", "./", "work", "../work"}) {
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(run_and_wait({tool}), -1) << "PATH=" << path;
    EXPECT_FALSE(spawn_detached({tool})) << "PATH=" << path;
    EXPECT_EQ(run_and_wait({"./" + tool}), -1) << "PATH=" << path;
  }
  ::setenv("PATH", (":.:" + dir / "bin" + ":work::/usr/bin:/bin").c_str(), 1);
  EXPECT_EQ(run_and_wait({tool}), 0);
  ::setenv("PATH", previous_path.c_str(), 1);
  ASSERT_EQ(::chdir(previous_folder), 0);
  std::free(previous_folder);
  EXPECT_NE(::access((dir / "planted-ran").c_str(), F_OK), 0) << "the program in the working folder ran";
  // The program saw only the absolute entries, in their original order.
  EXPECT_EQ(test::read_whole(dir / "path-seen"), dir / "bin" + ":/usr/bin:/bin");
}

}  // namespace
}  // namespace vh
