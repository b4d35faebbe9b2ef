// Never losing a catalog, never crashing on a damaged one: the safe
// replace, the one size limit for writing and reading, mapped files that
// shrink, leftovers of crashed writers, names unique ignoring case, and
// damaged images that once cost unbounded memory or time.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/catalog_check.h"
#include "engine/catalog_file.h"
#include "engine/catalog_layout.h"
#include "engine/catalog_search.h"
#include "engine/cataloging_job.h"
#include "engine/export_text.h"
#include "framework/loop/event_loop.h"
#include "services/big_endian.h"
#include "services/mapped_file.h"
#include "services/posix_io.h"
#include "support/catalog_builder.h"
#include "support/error_code.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using test::TempDir;

struct Loaded {
  std::vector<std::pair<std::string, CatalogPtr>> rows;
  std::vector<SError> failures;
  std::vector<SError> listing_errors;
  bool listed = false;
};

// Runs the loading pass over `base`/Catalogs.
Loaded load(const std::string& base) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Loaded out;
  CatalogLoader::Handlers h;
  h.add_row = [&](const StoredName& n, CatalogPtr c) { out.rows.emplace_back(n.text, std::move(c)); };
  h.load_failed = [&](const StoredName&, const SError& e) { out.failures.push_back(e); };
  h.listing_failed = [&](const SError& e) { out.listing_errors.push_back(e); };
  CatalogLoader loader(base, h);
  loop.run_until([&] { return loader.finished(); });
  EXPECT_TRUE(loader.finished());
  out.listed = loader.listed();
  return out;
}

struct Observer : JobObserver {
  CatalogingJob* job = nullptr;
  std::optional<ClashAnswer> answer;
  std::string outcome;
  void ask_clash(const std::string&) override {
    if (answer) job->answer_clash(*answer);
  }
  void finished(CatalogRow* r, const SError* e) override {
    outcome = r ? "row " + r->name : e ? "failed " + std::to_string(e->code) : "cancelled";
  }
};

class SafeReplace : public ::testing::Test {
 protected:
  TempDir dir;
  VirtualTimeBackend backend;
  EventLoop loop{backend};
  CatalogRows rows;
  RefPtr catalogs;
  std::vector<uint32_t> reported;
  std::string old_bytes;

  void SetUp() override {
    dir.mkdir("Catalogs");
    catalogs = open_by_full_path(dir / "Catalogs", 0);
    SetErrorReporter([](void* r, const SError& e) { static_cast<std::vector<uint32_t>*>(r)->push_back(e.code); },
                     &reported);
    for (int i = 0; i < 30; ++i) dir.write("Disk/old" + std::to_string(i) + "/f.txt", "1");
    Observer first;
    run_job(first, std::nullopt, -1);
    ASSERT_EQ(first.outcome, "row Disk");
    old_bytes = test::read_whole(dir / "Catalogs/Disk");
    for (int i = 0; i < 30; ++i) dir.write("Disk/new" + std::to_string(i) + "/g.txt", "22");
  }
  void TearDown() override { SetErrorReporter(nullptr, nullptr); }

  // Runs a job on "Disk"; with `turns` >= 0 it is cancelled after that many
  // turns of the loop, checking meanwhile that the old catalog is there.
  void run_job(Observer& o, std::optional<ClashAnswer> answer, int turns) {
    RefPtr item(open_by_full_path(dir / "Disk", 0));
    CatalogingJob job(rows, catalogs.get(), loop, item.get(), display_name(item.get()), false, o);
    o.job = &job;
    o.answer = answer;
    job.begin();
    for (int t = 0; turns >= 0 && t < turns && !job.done(); ++t) {
      loop.run_once(false);
      ASSERT_EQ(rows.size(), 1u);  // the old row stays listed and searchable
      SearchCriteria criteria;
      criteria.name_text.assign("old5");
      EXPECT_EQ(catalog_search(rows.rows()[0]->catalog.get(), 0, &criteria).size(), 1u);
      EXPECT_EQ(test::read_whole(dir / "Catalogs/Disk"), old_bytes);
    }
    if (turns >= 0) job.cancel();
    loop.run_until([&] { return job.done(); });
  }
  void expect_old_catalog_untouched() {
    EXPECT_EQ(test::read_whole(dir / "Catalogs/Disk"), old_bytes);
    EXPECT_EQ(test::entries_in(dir / "Catalogs"), 1u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.rows()[0]->item_count, 60u);
  }
};

TEST_F(SafeReplace, CancelLeavesTheOldCatalog) {
  Observer o;
  run_job(o, ClashAnswer::kReplace, 20);
  EXPECT_EQ(o.outcome, "cancelled");
  expect_old_catalog_untouched();
}

TEST_F(SafeReplace, FailureLeavesTheOldCatalog) {
  for (size_t after : {size_t{0}, size_t{1000}}) {
    set_write_fault(ENOSPC, after);
    Observer o;
    run_job(o, ClashAnswer::kReplace, -1);
    set_write_fault(0, 0);
    EXPECT_EQ(o.outcome, "failed 196720");
    expect_old_catalog_untouched();
  }
}

TEST_F(SafeReplace, SuccessReplacesFileAndRow) {
  Observer o;
  run_job(o, ClashAnswer::kReplace, -1);
  EXPECT_EQ(o.outcome, "row Disk");
  EXPECT_EQ(test::entries_in(dir / "Catalogs"), 1u);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.rows()[0]->item_count, 120u);
  std::vector<uint8_t> image = test::image_vector(rows.rows()[0]->catalog.get());
  EXPECT_EQ(test::read_whole(dir / "Catalogs/Disk"), std::string(image.begin(), image.end()));
}

TEST_F(SafeReplace, ANameTakenMeanwhileFailsWhenToldTo) {
  rows.remove(rows.rows()[0]->number);  // as if another process wrote "Disk"
  Observer o;
  RefPtr item(open_by_full_path(dir / "Disk", 0));
  CatalogingJob job(rows, catalogs.get(), loop, item.get(), display_name(item.get()), false, o);
  job.set_unasked_clash(NameClash::kFail);
  job.begin();
  loop.run_until([&] { return job.done(); });
  EXPECT_EQ(o.outcome, "failed 196723");
  EXPECT_EQ(test::read_whole(dir / "Catalogs/Disk"), old_bytes);
  EXPECT_EQ(test::entries_in(dir / "Catalogs"), 1u);
}

// The loader reads what the writer writes: a catalog whose index lies past
// 256 MiB (a sparse file, so the test costs no disk) loads.
TEST(CatalogLimits, ACatalogPast256MiBLoads) {
  EXPECT_EQ(kMaxCatalogFileBytes, 0xFFFFFFFFu);
  TempDir dir;
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("Root/\n  f | size=7\n").get());
  uint32_t index = read_be32(image.data() + catalog_layout::kIndexOffset);
  uint32_t count = read_be32(image.data() + catalog_layout::kCountOffset);
  constexpr uint32_t kFar = 300u << 20;
  write_be32(image.data() + catalog_layout::kIndexOffset, kFar);
  dir.mkdir("Catalogs");
  int fd = ::open((dir / "Catalogs/Big").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  write_fully(fd, 0, image.data(), index);
  write_fully(fd, kFar, image.data() + index, 8 * count);
  ::close(fd);
  Loaded l = load(dir.path());
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_TRUE(l.failures.empty());
  Str255 name;
  ItemDescription d;
  d.name = &name;
  ASSERT_TRUE(catalog_item(l.rows[0].second.get(), 1, &d));
  EXPECT_EQ(name.view(), "f");
  EXPECT_EQ(d.size, 7u);
}

// A catalog file shortened by another program while it is mapped: reading
// it finds zeros where the pages went, never a crash.
TEST(CatalogLimits, AFileShortenedWhileMappedDoesNotCrash) {
  TempDir dir;
  std::string tree = "Root/\n";
  for (int i = 0; i < 3000; ++i) tree += "  file number " + std::to_string(i) + ".txt | size=5\n";
  std::vector<uint8_t> image = test::image_vector(test::build_catalog(tree).get());
  dir.write("Catalogs/Shrinking", std::string(image.begin(), image.end()));
  Loaded l = load(dir.path());
  ASSERT_EQ(l.rows.size(), 1u);
  const Catalog* c = l.rows[0].second.get();
  ASSERT_EQ(::truncate((dir / "Catalogs/Shrinking").c_str(), 4096), 0);
  Str255 name;
  ItemDescription d;
  d.name = &name;
  for (uint32_t i = 0; i < 3001; ++i) catalog_item(c, i, &d);
  // The pages past the new end read as zeros: the item is gone.
  EXPECT_FALSE(catalog_item(c, 2000, &d) && name.view() == "file number 1999.txt");
  SearchCriteria criteria;
  criteria.name_text.assign("number");
  EXPECT_NO_THROW(catalog_search(c, 0, &criteria));
  EXPECT_NO_THROW(export_catalog_text(c, "Shrinking"));
  EXPECT_TRUE(mapping_damaged(catalog_image(c, nullptr)));
}

TEST(CatalogLimits, LoadedCatalogsAreMappedNotCopied) {
  TempDir dir;
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("Root/\n  a\n").get());
  dir.write("Catalogs/One", std::string(image.begin(), image.end()));
  Loaded l = load(dir.path());
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_TRUE(is_mapped(l.rows[0].second->image));
  EXPECT_FALSE(mapping_damaged(catalog_image(l.rows[0].second.get(), nullptr)));
}

TEST(Loader, RemovesOnlyTheLeftoversOfDeadWriters) {
  TempDir dir;
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  std::string dead_part = ".vellumhoard-" + std::to_string(dead) + "-3.part";
  std::string live_part = ".vellumhoard-" + std::to_string(getpid()) + "-9.part";
  dir.write("Catalogs/" + dead_part, "half");
  dir.write("Catalogs/" + live_part, "being written");
  dir.write("Catalogs/.vellumhoard-notes", "kept");
  load(dir.path());
  EXPECT_NE(::access((dir / ("Catalogs/" + dead_part)).c_str(), F_OK), 0);
  EXPECT_EQ(::access((dir / ("Catalogs/" + live_part)).c_str(), F_OK), 0);
  EXPECT_EQ(::access((dir / "Catalogs/.vellumhoard-notes").c_str(), F_OK), 0);
}

TEST(Loader, NamesTheFileAndNeverBlocksOnPipes) {
  TempDir dir;
  dir.write("Catalogs/Holiday", "not a catalog at all, but long enough to have a header");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  dir.symlink("../pipe", "Catalogs/Piped");
  Loaded l = load(dir.path());  // a blocking open would hang here
  ASSERT_EQ(l.failures.size(), 2u);
  std::vector<std::string> subjects = {l.failures[0].subject, l.failures[1].subject};
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(subjects, (std::vector<std::string>{"catalog file \"Holiday\"", "catalog file \"Piped\""}));
  EXPECT_EQ(ErrorTextAbout(l.failures[0]).rfind("catalog file \"", 0), 0u);
}

// Devices and pipes reached through links are looked at, never opened:
// opening /dev/ptmx makes a terminal, opening a pipe waits for a writer.
TEST(Loader, OpensNothingButPlainFiles) {
  TempDir dir;
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("Root/\n  a\n").get());
  dir.write("Catalogs/Good", std::string(image.begin(), image.end()));
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
  dir.symlink("../pipe", "Catalogs/Piped");
  dir.symlink("../device", "Catalogs/Device");
  dir.symlink("/dev/ptmx", "Catalogs/Terminal");
  int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(opens, 0);
  ASSERT_GE(::inotify_add_watch(opens, (dir / "pipe").c_str(), IN_OPEN), 0);
  ASSERT_GE(::inotify_add_watch(opens, (dir / "device").c_str(), IN_OPEN), 0);
  Loaded l = load(dir.path());
  char events[4096];
  EXPECT_LT(::read(opens, events, sizeof events), 0) << "the pipe or the device was opened";
  ::close(opens);
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_EQ(l.rows[0].first, "Good");
  ASSERT_EQ(l.failures.size(), 3u);
  for (const SError& e : l.failures) {
    EXPECT_EQ(e.code, err::kBadFormat) << e.subject;  // not a catalog file
    EXPECT_EQ(e.subject.rfind("catalog file \"", 0), 0u) << e.subject;
  }
}

// Root reads every folder, so the unreadable catalogs folder is tried by a
// child process that has given up root.
TEST(Loader, AnUnreadableCatalogsFolderIsAnErrorNotAnEmptyList) {
  TempDir dir;
  dir.write("Catalogs/One", "x");
  ::chmod((dir / "Catalogs").c_str(), 0333);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    Loaded l = load(dir.path());
    if (l.listed) _exit(11);
    if (l.listing_errors.size() != 1 || l.listing_errors[0].code != err::kAccessDenied) _exit(12);
    if (l.listing_errors[0].subject != dir / "Catalogs") _exit(13);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ::chmod((dir / "Catalogs").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Rows, NamesStayUniqueIgnoringLetterCase) {
  TempDir dir;
  dir.mkdir("Catalogs");
  RefPtr folder(open_by_full_path(dir / "Catalogs", 0));
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("R/\n").get());
  CatalogRows rows;
  for (const char* name : {"Photos", "Odd"}) {
    dir.write(std::string("Catalogs/") + name, std::string(image.begin(), image.end()));
    rows.add_row(name, 0, test::adopt_copy(image));
  }
  dir.write("Catalogs/Stray", "a file another process wrote");
  uint16_t photos = rows.find_by_name("Photos", 0)->number;
  struct Case {
    const char* to;
    uint32_t code;  // 0: allowed
  } cases[] = {{"odd", 196723}, {"ODD", 196723}, {"stray", 196723}, {"PHOTOS", 0}, {"Pictures", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(test::error_code_of([&] { rows.rename(photos, folder.get(), c.to, 0); }), c.code) << c.to;
    if (c.code) {
      EXPECT_EQ(test::entries_in(dir / "Catalogs"), 3u) << c.to;
    }
  }
  EXPECT_EQ(rows.find_by_number(photos)->name, "Pictures");
  EXPECT_EQ(::access((dir / "Catalogs/Odd").c_str(), F_OK), 0);
  EXPECT_EQ(::access((dir / "Catalogs/Pictures").c_str(), F_OK), 0);
}

// A chain of folders `depth` names deep (the root counts), each the parent
// of the next, built record by record.
CatalogPtr chain(uint32_t depth, uint32_t root_descendants) {
  CatalogPtr c(create_catalog(3));
  catalog_begin_image(c.get(), catalog_layout::kKindFolder, 0);
  ItemDescription d;
  d.kind = item_kind::kFolder;
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i < depth; ++i)
    offsets.push_back(catalog_append_texts(c.get(), d, "level" + std::to_string(i), "folder", {}, i ? i - 1 : 0));
  for (uint32_t i = depth; i-- > 0;) catalog_finish_folder(c.get(), i, offsets[i], 0);
  catalog_build_index(c.get());
  // Damage the root's descendant count where asked.
  uint32_t length = 0;
  uint8_t* image = const_cast<uint8_t*>(catalog_image(c.get(), &length));
  if (root_descendants) write_be32(image + catalog_layout::kHeaderSize + catalog_layout::kDescendantsField, root_descendants);
  return c;
}

TEST(DamagedImages, CostWhatIsThereNotWhatTheyClaim) {
  // A root claiming four billion descendants: export sizes its text from
  // what is there.
  CatalogPtr huge_count = chain(3, 0xFFFFFFF0u);
  std::string text;
  EXPECT_NO_THROW(text = export_catalog_text(huge_count.get(), "C"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_TRUE(check_catalog(huge_count.get()).has_value());

  // A chain of 40,000 parents: paths stop at 33 names, the rest is damage,
  // and the export takes time in proportion to the items, not their square.
  CatalogPtr long_chain = chain(40'000, 0);
  auto start = std::chrono::steady_clock::now();
  text = export_catalog_text(long_chain.get(), "C");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 40'000);
  EXPECT_TRUE(catalog_item_path(long_chain.get(), 39'999).empty());
  EXPECT_FALSE(catalog_item_path(long_chain.get(), 32).empty());
  EXPECT_TRUE(catalog_item_path(long_chain.get(), 33).empty());
}

TEST(DamagedImages, CheckNamesTheFirstProblem) {
  EXPECT_EQ(check_catalog(test::build_catalog("R/\n  a/\n    b\n  c | size=3\n").get()), std::nullopt);
  EXPECT_EQ(check_catalog(chain(33, 0).get()), std::nullopt);
  struct Case {
    CatalogPtr catalog;
    const char* words;
  };
  std::vector<Case> cases;
  cases.push_back({chain(34, 0), "more than 33 names deep"});
  cases.push_back({chain(3, 7), "does not hold every item"});
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("R/\n  a/\n    b\n  c\n").get());
  std::vector<uint8_t> wrong_parent = image;
  // Item 3 ("c") claims "a" (item 1) as its parent though it lies after a's items.
  uint32_t index = read_be32(image.data() + catalog_layout::kIndexOffset);
  uint32_t count = read_be32(image.data() + catalog_layout::kCountOffset);
  uint32_t c_offset = read_be32(image.data() + index + 4 * count + 4 * 3);
  write_be32(wrong_parent.data() + c_offset + catalog_layout::kParentField, 1);
  cases.push_back({test::adopt_copy(wrong_parent), "item 3: its parent 1"});
  std::vector<uint8_t> wrong_signature = image;
  write_be32(wrong_signature.data() + index + 4 * 2, 0);
  cases.push_back({test::adopt_copy(wrong_signature), "item 2: its index entry"});
  for (const Case& c : cases) {
    std::optional<std::string> problem = check_catalog(c.catalog.get());
    ASSERT_TRUE(problem.has_value()) << c.words;
    EXPECT_NE(problem->find(c.words), std::string::npos) << *problem;
  }
}

TEST(Export, TextIsUtf8Throughout) {
  // "café" in Windows-1252 (encoding 0) beside "日本" kept as UTF-8 bytes
  // (encoding 1), under a catalog named "Été".
  CatalogPtr c = test::build_catalog("R/\n  caf\xE9.txt | size=1\n  \xE6\x97\xA5\xE6\x9C\xAC | enc=1 size=2\n");
  std::string text = export_catalog_text(c.get(), "\xC9t\xE9", 0);
  EXPECT_NE(text.find("\xC3\x89t\xC3\xA9/caf\xC3\xA9.txt\t1\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\xC3\x89t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC\t2\t"), std::string::npos) << text;
  EXPECT_EQ(text.find('\xE9'), std::string::npos);  // no Windows-1252 byte left
}

// Long folder names in scripts of two and three bytes a character keep 63
// characters, never a part of one; a byte that is no character counts as
// one.
TEST(CatalogNames, LongNamesKeepSixtyThreeCharacters) {
  auto times = [](std::string_view piece, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
  };
  struct Case {
    std::string display;
    std::string name;
  } cases[] = {
      {times("\xD0\x96", 70), times("\xD0\x96", 63)},                                  // Ж
      {times("\xE6\x97\xA5", 64), times("\xE6\x97\xA5", 63)},                         // 日
      {"a" + times("\xF0\x9F\x93\xB7", 70), "a" + times("\xF0\x9F\x93\xB7", 62)},    // four bytes
      {times("\xD0\x96", 62) + "\xFF\xD0\x96", times("\xD0\x96", 62) + "\xFF"},
      {times("\xD0\x96", 40), times("\xD0\x96", 40)},
  };
  for (const Case& c : cases) EXPECT_EQ(catalog_name_for(c.display, kEncodingRaw), c.name) << c.display;
}

TEST(CatalogNames, CutOnCharactersAndCountedInCharacters) {
  // 62 ASCII characters then two of three bytes: the cut is at 63
  // characters, whatever their bytes.
  std::string raw = std::string(62, 'a') + "\xE6\x97\xA5\xE6\x9C\xAC";
  EXPECT_EQ(catalog_name_for(raw, kEncodingRaw), std::string(62, 'a') + "\xE6\x97\xA5");
  EXPECT_EQ(catalog_name_for(raw, kEncodingCp1252).size(), 63u);
  struct Case {
    const char* name;
    uint16_t encoding;
    bool rename;
  } cases[] = {{"\xE6\x97\xA5\xE6\x9C\xAC", 1, true},              // two characters, six bytes
               {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 1, false},  // three characters
               {"ab", 0, true},
               {"abc", 0, false}};
  for (const Case& c : cases) EXPECT_EQ(name_needs_rename(c.name, c.encoding), c.rename) << c.name;
}

}  // namespace
}  // namespace vh
