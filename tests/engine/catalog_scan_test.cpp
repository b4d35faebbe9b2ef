// The scanner on real temporary trees, driven by the event loop.
#include "engine/catalog_scan.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/loop/event_loop.h"
#include "services/big_endian.h"
#include "services/error.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using test::TempDir;

struct Scan {
  CatalogPtr catalog{create_catalog(3)};
  bool finished = false;
  int steps = 0;

  static bool callback(void* data) {
    auto* s = static_cast<Scan*>(data);
    ++s->steps;
    if (!scan_step(s->catalog.get())) s->finished = true;
    return true;
  }
};

// Catalogues a folder through the event loop, as a job does.
CatalogPtr scan(const std::string& path, int* steps = nullptr) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Scan s;
  RefPtr root(open_by_full_path(path, 0));
  scan_start(s.catalog.get(), root.get(), Scan::callback, &s);
  loop.run_until([&] { return s.finished; });
  EXPECT_TRUE(s.finished);
  if (steps) *steps = s.steps;
  return std::move(s.catalog);
}

struct Item {
  std::string name;
  uint32_t kind;
  uint64_t size;
  uint32_t descendants;
  uint32_t parent;
  std::string type;
};

std::vector<Item> items_of(const Catalog* c) {
  std::vector<Item> out;
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  uint32_t descendants = 0, parent = 0;
  for (uint32_t i = 0; catalog_item(c, i, &d, &descendants); ++i) {
    if (!catalog_parent(c, i, parent, nullptr)) parent = 0;
    out.push_back({name.str(), d.kind, d.size, descendants, parent, type.str()});
  }
  return out;
}

TEST(Scan, EmptyFolderIsOneItem) {
  TempDir dir;
  CatalogPtr c = scan(dir.path());
  EXPECT_EQ(catalog_header_count(c.get()), 1u);
  CatalogSummary s = catalog_summary(c.get());
  EXPECT_EQ(s.item_count, 0u);
  EXPECT_EQ(s.total_size, 0u);
  EXPECT_EQ(s.icon, 40);  // a folder catalog
  EXPECT_GT(s.catalogued, 0);
}

TEST(Scan, RecordsTheTreeInFoldedOrderWithTotals) {
  TempDir dir;
  dir.write("Zebra", "zz");
  dir.write("apple", "aaa");
  dir.write("\xC3\x84pfel", "1");  // Äpfel
  dir.write("A", "");
  dir.write("a", "");
  dir.write("Docs/report.doc", std::string(1000, 'r'));
  dir.write("Docs/Old/notes.txt", std::string(24, 'n'));
  dir.write(".hidden", "secret");
  dir.mkdir("Docs/.git");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  dir.symlink("apple", "link-to-apple");
  dir.symlink("Docs", "link-to-docs");
  dir.symlink("loop", "loop");  // a link loop is recorded, never followed

  std::vector<Item> items = items_of(scan(dir.path()).get());
  std::vector<std::string> names;
  for (const Item& i : items) names.push_back(i.name);
  std::string root = dir.path().substr(dir.path().rfind('/') + 1);
  EXPECT_EQ(names, (std::vector<std::string>{root, "A", "a", "\xC4pfel", "apple", "Docs", "Old", "notes.txt",
                                             "report.doc", "link-to-apple", "link-to-docs", "loop", "Zebra"}));
  // The root holds the plain files only: links are not counted.
  EXPECT_EQ(items[0].size, 0u + 0 + 1 + 3 + 1000 + 24 + 2);
  EXPECT_EQ(items[0].descendants, 12u);
  EXPECT_EQ(items[5].size, 1024u);       // Docs
  EXPECT_EQ(items[5].descendants, 3u);
  EXPECT_EQ(items[6].descendants, 1u);   // Old
  EXPECT_EQ(items[7].parent, 6u);        // notes.txt in Old
  EXPECT_EQ(items[8].parent, 5u);        // report.doc in Docs
  EXPECT_EQ(items[8].type, "app/msword");
  EXPECT_EQ(items[9].kind, item_kind::kAlias);
  EXPECT_EQ(items[9].size, 3u);
  EXPECT_EQ(items[10].kind, item_kind::kAlias | item_kind::kAliasFolder);
  EXPECT_EQ(items[10].descendants, 0u);  // never entered
  EXPECT_EQ(items[11].kind, item_kind::kAlias | item_kind::kAliasMissing);
  EXPECT_EQ(items[11].type, "alias/unattached");
}

TEST(Scan, DeeperThan32LevelsStopsEnteringAtTheLimit) {
  TempDir dir;
  std::string deep;
  for (int i = 1; i <= 35; ++i) deep += (i > 1 ? "/" : "") + std::string("d") + std::to_string(i);
  dir.mkdir(deep);
  dir.write(deep.substr(0, deep.find("/d32")) + "/file31", "x");  // inside level 31: recorded
  std::vector<Item> items = items_of(scan(dir.path()).get());
  // Root, d1 ... d32 (d32 recorded inside d31 but not entered), and file31.
  ASSERT_EQ(items.size(), 34u);
  EXPECT_EQ(items[32].name, "d32");
  EXPECT_EQ(items[32].descendants, 0u);
  EXPECT_EQ(items[33].name, "file31");
  EXPECT_EQ(items[31].name, "d31");
  EXPECT_EQ(items[31].descendants, 2u);
  EXPECT_EQ(items[0].descendants, 33u);
  EXPECT_EQ(items[0].size, 1u);
}

TEST(Scan, NamesOutsideWindows1252RoundTripToTheRealPath) {
  TempDir dir;
  dir.write("\xE6\x97\xA5\xE6\x9C\xAC/\xE2\x82\xAC.txt", "euro");  // 日本/€.txt
  dir.write("bad\xFFname", "b");
  CatalogPtr c = scan(dir.path());
  RefPtr base(open_by_full_path(dir.path(), 0));
  uint32_t count = catalog_header_count(c.get());
  ASSERT_EQ(count, 4u);
  for (uint32_t i = 1; i < count; ++i) {
    std::vector<uint8_t> path = catalog_item_path(c.get(), i);
    // Drop the root's component: the rest resolves below the folder.
    uint16_t n = read_be16(path.data());
    size_t root_length = 3 + path[4];
    std::vector<uint8_t> below(path.begin() + 2 + static_cast<long>(root_length), path.end());
    below.insert(below.begin(), {static_cast<uint8_t>((n - 1) >> 8), static_cast<uint8_t>(n - 1)});
    std::optional<std::string> real = resolve_path(Base::of(base.get()), below, "", 0);
    ASSERT_TRUE(real);
    struct stat st {};
    EXPECT_EQ(::lstat(real->c_str(), &st), 0) << *real;
  }
  ItemDescription d;
  Str255 name;
  d.name = &name;
  // Raw bytes sort like any others: 0xE6 folds to "a", before "bad".
  ASSERT_TRUE(catalog_item(c.get(), 1, &d));
  EXPECT_EQ(name.view(), "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(d.name_encoding, 1);
  ASSERT_TRUE(catalog_item(c.get(), 2, &d));
  EXPECT_EQ(name.view(), "\x80.txt");  // € in Windows-1252
  EXPECT_EQ(d.name_encoding, 0);
  ASSERT_TRUE(catalog_item(c.get(), 3, &d));
  EXPECT_EQ(name.view(), "bad\xFFname");
  EXPECT_EQ(d.name_encoding, 1);
}

TEST(Scan, FolderOfHundredThousandEntries) {
  TempDir dir;
  dir.mkdir("big");
  for (int i = 0; i < 100'000; ++i) {
    std::string name = dir / ("big/f" + std::to_string(i));
    FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  int steps = 0;
  CatalogPtr c = scan(dir.path(), &steps);
  EXPECT_EQ(catalog_header_count(c.get()), 100'002u);
  EXPECT_EQ(catalog_summary(c.get()).item_count, 100'001u);
  // A folder is listed in one step and walked in slices, so the loop turns
  // (and progress moves) inside a huge folder.
  EXPECT_GE(steps, 100'000 / static_cast<int>(kScanSlice));
  EXPECT_LE(steps, 100'000 / static_cast<int>(kScanSlice) + 8);
  ItemDescription d;
  Str255 name;
  d.name = &name;
  ASSERT_TRUE(catalog_item(c.get(), 2, &d));
  EXPECT_EQ(name.view(), "f0");
  ASSERT_TRUE(catalog_item(c.get(), 3, &d));
  EXPECT_EQ(name.view(), "f1");
  ASSERT_TRUE(catalog_item(c.get(), 4, &d));
  EXPECT_EQ(name.view(), "f10");
}

// Root reads every folder, so an unreadable folder needs another user: the
// scan runs in a child process that has given up root.
TEST(Scan, UnreadableFolderIsRecordedEmpty) {
  TempDir dir;
  dir.write("open/seen.txt", "s");
  dir.write("locked/unseen.txt", "u");
  ::chmod((dir / "locked").c_str(), 0);
  ::chmod((dir / "open").c_str(), 0755);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    std::vector<Item> items = items_of(scan(dir.path()).get());
    if (items.size() != 4) _exit(11);
    if (items[1].name != "locked" || items[1].descendants != 0) _exit(12);
    if (items[2].name != "open" || items[3].name != "seen.txt") _exit(13);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Scan, StartGuards) {
  TempDir dir;
  RefPtr root(open_by_full_path(dir.path(), 0));
  CatalogPtr c(create_catalog(3));
  EXPECT_EQ(test::error_code_of([&] { scan_start(nullptr, root.get(), Scan::callback, nullptr); }), 65538u);
  EXPECT_EQ(test::error_code_of([&] { scan_start(c.get(), nullptr, Scan::callback, nullptr); }), 65538u);
  EXPECT_EQ(test::error_code_of([&] { scan_start(c.get(), root.get(), nullptr, nullptr); }), 65538u);
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  scan_start(c.get(), root.get(), Scan::callback, nullptr);
  EXPECT_EQ(test::error_code_of([&] { scan_start(c.get(), root.get(), Scan::callback, nullptr); }), 65539u);
  // Destroying a catalog in the middle of a scan closes its folders: no
  // completion arrives afterwards.
  c.reset();
  loop.run_until([] { return false; });
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// Runs a scan to its end or its first error.
struct Outcome {
  CatalogPtr catalog;
  std::optional<SError> error;
};
Outcome scan_catching(const std::string& path) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  struct State {
    Scan scan;
    std::optional<SError> error;
    static bool callback(void* data) {
      auto* s = static_cast<State*>(data);
      try {
        if (!scan_step(s->scan.catalog.get())) s->scan.finished = true;
      } catch (const SError& e) {
        s->error = e;
      }
      return true;
    }
  } state;
  RefPtr root(open_by_full_path(path, 0));
  scan_start(state.scan.catalog.get(), root.get(), State::callback, &state);
  loop.run_until([&] { return state.scan.finished || state.error.has_value(); });
  return {std::move(state.scan.catalog), state.error};
}

// In a child that has given up root (so permissions apply); returns the
// child's exit status.
int as_nobody(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Scan, AnUnreadableRootIsAnErrorWithItsPath) {
  TempDir dir;
  dir.write("root/secret.txt", "s");
  ::chmod((dir / "root").c_str(), 0311);
  int status = as_nobody([&] {
    Outcome o = scan_catching(dir / "root");
    if (!o.error) return 11;
    if (o.error->code != err::kAccessDenied) return 12;
    if (o.error->subject != dir / "root") return 13;
    return 0;
  });
  ::chmod((dir / "root").c_str(), 0755);
  EXPECT_EQ(status, 0);
}

TEST(Scan, FoldersRecordedWithoutContentsAreCounted) {
  TempDir dir;
  dir.write("tree/open/a.txt", "a");
  dir.write("tree/locked1/x", "x");
  dir.write("tree/locked2/y", "y");
  ::chmod((dir / "tree/locked1").c_str(), 0);
  ::chmod((dir / "tree/locked2").c_str(), 0311);  // enterable, not listable
  // 33 levels below the root: the folder at level 32 is recorded, not entered.
  std::string deep = "tree/deep";
  for (int i = 0; i < 32; ++i) deep += "/d" + std::to_string(i);
  dir.write(deep + "/hidden-by-depth.txt", "z");
  int status = as_nobody([&] {
    Outcome o = scan_catching(dir / "tree");
    if (o.error) return 11;
    const ScanSkips& s = o.catalog->skips;
    if (s.unreadable != 2) return 12;
    if (s.too_deep != 1) return 13;
    if (s.vanished != 0 || s.other_volume != 0) return 14;
    return 0;
  });
  ::chmod((dir / "tree/locked1").c_str(), 0755);
  ::chmod((dir / "tree/locked2").c_str(), 0755);
  EXPECT_EQ(status, 0);
}

// Folders are opened relative to their parent, so a path far longer than
// the system's limit is still walked.
TEST(Scan, PathsLongerThanTheSystemLimitAreWalked) {
  TempDir dir;
  std::string path = "long";
  for (int i = 0; i < 24; ++i) path += "/" + std::string(200, static_cast<char>('a' + i));
  ASSERT_GT((dir / path).size(), 4096u);
  // Made relative to each parent, as the shell cannot name it whole.
  int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    ASSERT_EQ(::mkdirat(fd, part.c_str(), 0755), 0);
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  ::close(::openat(fd, "leaf.txt", O_CREAT | O_WRONLY, 0644));
  ::close(fd);
  Outcome o = scan_catching(dir / "long");
  ASSERT_FALSE(o.error.has_value());
  EXPECT_EQ(catalog_summary(o.catalog.get()).item_count, 25u);  // 24 folders and the leaf
  EXPECT_EQ(o.catalog->skips.total(), 0u);
  // GNU rm walks relative to each folder; the temporary folder's own
  // remover works by full paths.
  EXPECT_EQ(std::system(("rm -rf '" + (dir / "long") + "'").c_str()), 0);
}

}  // namespace
}  // namespace vh
