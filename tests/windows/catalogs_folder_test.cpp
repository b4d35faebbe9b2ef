// The window and other programs sharing one catalogs folder: the companion
// (a real second process) adds, replaces, rewrites and removes catalogs
// while the window shows them. The rows follow within a second; delete,
// rename and "Replace" act only on the catalog the window shows; the
// folder's lock is never waited for on the window's thread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "windows/command_numbers.h"
#include "engine/export_job.h"
#include "engine/export_text.h"
#include "services/folder_lock.h"
#include "support/cli_runner.h"
#include "windows/find_fixture.h"

namespace vh {
namespace {

using test::cli;

struct FolderTest : test::FindFixture {
  std::string cats() { return "--catalogs '" + catalogs_path() + "'"; }
  // Catalogues a folder of `files` files named `name` under `place` with
  // the companion.
  void companion_add(const std::string& place, const std::string& name, int files, const std::string& flags = "") {
    for (int i = 0; i < files; ++i) dir.write(place + "/" + name + "/f" + std::to_string(i), "x");
    test::Result r = cli(cats() + " add " + flags + " '" + dir / (place + "/" + name) + "'");
    ASSERT_EQ(r.status, 0) << r.out;
  }
  uint32_t items_of(const std::string& name) {
    CatalogRow* row = app->rows().find_by_name(name, 0);
    return row ? row->item_count : 0;
  }
  uint32_t index_of(const std::string& name) {
    return static_cast<uint32_t>(catalogs().index_of(app->rows().find_by_name(name, 0)->number));
  }
  // The number of items the catalog file holds now, as the companion reads it.
  std::string companion_list() { return cli(cats() + " list").out; }
  std::string file_of(const std::string& name) { return catalog_file(name); }
  // Turns the loop until `done` holds, for at most 10 seconds of real time:
  // the folder is watched on a timer.
  void wait_for(const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) layer->loop().run_once(true);
    ASSERT_TRUE(done()) << "the window never got there";
  }
};

TEST_F(FolderTest, CatalogsAddedReplacedAndRemovedByTheCompanionShowWithoutARestart) {
  companion_add("A", "Photos", 3);
  start();
  ASSERT_EQ(items_of("Photos"), 3u);
  // Replaced by another folder's catalog of the same name, and a new one.
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  companion_add("B", "Photos", 50);
  companion_add("C", "Music", 2);
  wait_for([&] { return items_of("Photos") == 50 && items_of("Music") == 2; });
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Music", "Photos"}));
  // Renamed and removed.
  ASSERT_EQ(cli(cats() + " rename Music Songs").status, 0);
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  wait_for([&] { return row_names() == std::vector<std::string>{"Songs"}; });
  EXPECT_EQ(items_of("Songs"), 2u);
  EXPECT_TRUE(reported.empty());
}

TEST_F(FolderTest, ACatalogsFolderRemovedAndMadeAgainIsFollowed) {
  companion_add("A", "Photos", 3);
  start();
  ASSERT_EQ(test::shell("rm -rf '" + catalogs_path() + "'").status, 0);
  wait_for([&] { return app->rows().rows().empty(); });
  // Made again, with a catalog in it: the new folder is watched.
  companion_add("C", "Music", 2);
  wait_for([&] { return row_names() == std::vector<std::string>{"Music"}; });
  // A link that loops, put there now, is reported by name.
  test::shell("ln -s L2 '" + catalogs_path() + "/L1'; ln -s L1 '" + catalogs_path() + "/L2'");
  wait_for([&] { return !app->load_error_windows().empty(); });
  EXPECT_EQ(row_names(), std::vector<std::string>{"Music"});
}

TEST_F(FolderTest, DeleteOfAnOutOfDateRowLeavesTheNewCatalogAndAsksAgain) {
  companion_add("A", "Photos", 3);
  start();
  uint16_t old_row = app->rows().find_by_name("Photos", 0)->number;
  command(command::kDelete, catalogs().window(), index_of("Photos"));
  ASSERT_NE(app->delete_alert(old_row), nullptr);
  // Before the window has had a turn to notice, the companion puts another
  // catalog in its place; then the user confirms.
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  companion_add("B", "Photos", 50);
  command(command::kDeleteConfirm, app->delete_alert(old_row)->window);
  // The new catalog is kept, the row shows it, and the question is asked
  // again about it.
  EXPECT_TRUE(exists(file_of("Photos")));
  EXPECT_NE(companion_list().find("50"), std::string::npos) << companion_list();
  EXPECT_EQ(items_of("Photos"), 50u);
  uint16_t new_row = app->rows().find_by_name("Photos", 0)->number;
  EXPECT_NE(new_row, old_row);
  ASSERT_NE(app->delete_alert(new_row), nullptr);
  command(command::kDeleteConfirm, app->delete_alert(new_row)->window);
  EXPECT_FALSE(exists(file_of("Photos")));
  EXPECT_TRUE(app->rows().rows().empty());
}

TEST_F(FolderTest, RenameOfAnOutOfDateRowRenamesNothing) {
  companion_add("A", "Photos", 3);
  start();
  uint16_t row = app->rows().find_by_name("Photos", 0)->number;
  app->open_rename_dialog(row);
  ASSERT_NE(app->rename_dialog(row), nullptr);
  app->rename_dialog(row)->text->set_text("Holiday");
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  companion_add("B", "Photos", 50);
  command(command::kRenameConfirm, app->rename_dialog(row)->window);
  EXPECT_TRUE(exists(file_of("Photos")));
  EXPECT_FALSE(exists(file_of("Holiday")));
  EXPECT_EQ(items_of("Photos"), 50u);
  // Asked again, about the catalog now of that name.
  EXPECT_NE(app->rename_dialog(app->rows().find_by_name("Photos", 0)->number), nullptr);
}

TEST_F(FolderTest, ANameTheCompanionFreedJustNowCanBeTaken) {
  companion_add("A", "Photos", 3);
  companion_add("A", "Music", 2);
  start();
  uint16_t row = app->rows().find_by_name("Photos", 0)->number;
  app->open_rename_dialog(row);
  app->rename_dialog(row)->text->set_text("Music");
  ASSERT_EQ(cli(cats() + " delete Music").status, 0);
  command(command::kRenameConfirm, app->rename_dialog(row)->window);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(exists(file_of("Music")));
  EXPECT_FALSE(exists(file_of("Photos")));
  EXPECT_EQ(row_names(), std::vector<std::string>{"Music"});
  EXPECT_EQ(items_of("Music"), 3u);
}

TEST_F(FolderTest, ReplaceAsksAgainWhenAnotherProgramReplacedTheCatalogMeanwhile) {
  companion_add("A", "Photos", 3);
  start();
  dir.write("D/Photos/one", "1");
  drop({dir / "D/Photos"});
  run_until([&] { return alert_titled("Replace?") != nullptr; });
  // The companion replaces the catalog while the question is open.
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  companion_add("B", "Photos", 50);
  Alert* question = alert_titled("Replace?");
  command(command::kClashReplace, question->window);
  // The scan ends; the catalog in the folder is not the one the user agreed
  // to replace: nothing is replaced, and the question comes again.
  run_until([&] { return alert_titled("Replace?") != nullptr && app->rows().find_by_name("Photos", 0)->item_count == 50; });
  EXPECT_NE(companion_list().find("50"), std::string::npos);
  command(command::kClashReplace, alert_titled("Replace?")->window);
  run_until_jobs_done();
  EXPECT_EQ(items_of("Photos"), 1u);
  EXPECT_NE(companion_list().find(" 1 "), std::string::npos) << companion_list();
  EXPECT_EQ(row_names(), std::vector<std::string>{"Photos"});
}

TEST_F(FolderTest, ANameTheCompanionTookDuringTheScanIsAskedAboutNotNumbered) {
  start();
  // The companion makes "NewDisk" before the window has noticed anything;
  // then the window catalogues a folder of the same name.
  companion_add("B", "NewDisk", 5);
  dir.write("D/NewDisk/one", "1");
  drop({dir / "D/NewDisk"});
  run_until([&] { return alert_titled("Replace?") != nullptr || app->jobs().empty(); });
  EXPECT_NE(alert_titled("Replace?"), nullptr);
  EXPECT_FALSE(exists(file_of("NewDisk2")));
  command(command::kClashReplace, alert_titled("Replace?")->window);
  run_until_jobs_done();
  EXPECT_FALSE(exists(file_of("NewDisk2")));
  EXPECT_EQ(items_of("NewDisk"), 1u);
}

TEST_F(FolderTest, ACatalogRewrittenInPlaceIsReadAgainAndATruncatedOneIsReportedByName) {
  companion_add("A", "Photos", 3);
  companion_add("B", "Large", 40);
  start();
  ASSERT_EQ(items_of("Photos"), 3u);
  // `cp` over the mapped file, in place: same file, other contents.
  {
    std::ifstream in(file_of("Large"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    int fd = ::open(file_of("Photos").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  wait_for([&] { return items_of("Photos") == 40; });
  // The export writes what the file holds now.
  CatalogRow* photos = app->rows().find_by_name("Photos", 0);
  std::string text = export_catalog_text(photos->catalog.get(), photos->name, photos->name_encoding);
  EXPECT_NE(text.find("f39"), std::string::npos);
  // Cut short in place: the row goes and the file is reported by name, once.
  ASSERT_EQ(::truncate(file_of("Photos").c_str(), 30), 0);
  wait_for([&] { return app->rows().find_by_name("Photos", 0) == nullptr; });
  ASSERT_EQ(app->load_error_windows().size(), 1u);
  app->sync_with_catalogs_folder();
  EXPECT_EQ(app->load_error_windows().size(), 1u);
  // A search finds nothing in it, and nothing of garbage.
  type_name("f39");
  run_find();
  EXPECT_EQ(listed(), std::vector<std::string>{"Large:f39"});
}

TEST_F(FolderTest, AnExportOfACatalogRewrittenWhileItIsReadIsNotPublished) {
  companion_add("A", "Photos", 300);
  companion_add("B", "Other", 20);
  start();
  std::string out = dir / "out.txt";
  ExportJob job(app->rows(), app->rows().find_by_name("Photos", 0)->number, out, catalogs_path());
  job.before_finish = [&] { app->sync_with_catalogs_folder(); };
  EXPECT_FALSE(job.write(100));
  // Another catalog copied over it in place, as `cp` does.
  ASSERT_EQ(test::shell("cp '" + file_of("Other") + "' '" + file_of("Photos") + "'").status, 0);
  EXPECT_THROW(job.step(1'000'000), SError);
  EXPECT_FALSE(exists(out));
  // Deleted instead: what was read is whole, and is written.
  ExportJob second(app->rows(), app->rows().find_by_name("Other", 0)->number, out, catalogs_path());
  second.before_finish = [&] { app->sync_with_catalogs_folder(); };
  EXPECT_FALSE(second.write(10));
  EXPECT_TRUE(second.write(100));
  ASSERT_EQ(cli(cats() + " delete Other").status, 0);
  second.commit();
  EXPECT_NE(test::read_whole(out).find("f19"), std::string::npos);
}

TEST_F(FolderTest, ASearchRightAfterAChangeSeesTheCatalogAsItIsNow) {
  companion_add("A", "Photos", 3);
  start();
  ASSERT_EQ(cli(cats() + " delete Photos").status, 0);
  companion_add("B", "Photos", 50);
  // No turn of the loop in between: the search itself looks first.
  type_name("f42");
  run_find();
  EXPECT_EQ(listed(), std::vector<std::string>{"Photos:f42"});
}

TEST_F(FolderTest, AHeldFolderLockIsWaitedForInTurnsOfTheLoopAndCanBeGivenUp) {
  companion_add("A", "Photos", 3);
  companion_add("A", "Music", 3);
  start();
  {
    // Another program holds the catalogs folder (a second open of the lock
    // file is locked on its own, as another process's would be).
    std::optional<FolderLock> other(std::in_place, catalogs_path());
    command(command::kDelete, catalogs().window(), index_of("Photos"));
    command(command::kDeleteConfirm, app->delete_alert(app->rows().find_by_name("Photos", 0)->number)->window);
    // Nothing deleted yet; the window says so and goes on answering.
    EXPECT_EQ(app->folder_waits(), 1u);
    ASSERT_NE(alert_titled("Catalogs Folder"), nullptr);
    EXPECT_TRUE(exists(file_of("Photos")));
    bool ticked = false;
    layer->loop().post_task([&] { ticked = true; });
    run_until([&] { return ticked; });
    // A second action waits too, and "Cancel" gives it up.
    command(command::kDelete, catalogs().window(), index_of("Music"));
    command(command::kDeleteConfirm, app->delete_alert(app->rows().find_by_name("Music", 0)->number)->window);
    EXPECT_EQ(app->folder_waits(), 2u);
    Alert* second = nullptr;
    for (const auto& a : open_alerts())
      if (a->request.title == "Catalogs Folder") second = a.get();
    ASSERT_NE(second, nullptr);
    second->choose(1);
    EXPECT_EQ(app->folder_waits(), 1u);
  }
  // Once free, the waiting delete is done.
  wait_for([&] { return app->folder_waits() == 0; });
  EXPECT_FALSE(exists(file_of("Photos")));
  EXPECT_TRUE(exists(file_of("Music")));
  EXPECT_EQ(alert_titled("Catalogs Folder"), nullptr);
  EXPECT_EQ(row_names(), std::vector<std::string>{"Music"});
}

TEST_F(FolderTest, ACatalogingJobWaitsForAHeldLockAndCanStillBeCancelled) {
  start();
  dir.write("D/Disk/one", "1");
  std::optional<FolderLock> other(std::in_place, catalogs_path());
  drop({dir / "D/Disk"});
  run_until([&] { return !app->jobs().empty() && app->jobs()[0]->folder_text().find("Waiting") == 0; });
  // The holder is named (here, this very process).
  EXPECT_NE(app->jobs()[0]->folder_text().find("process " + std::to_string(getpid())), std::string::npos)
      << app->jobs()[0]->folder_text();
  EXPECT_FALSE(exists(file_of("Disk")));
  other.reset();
  wait_for([&] { return app->jobs().empty(); });
  EXPECT_TRUE(exists(file_of("Disk")));
  EXPECT_EQ(row_names(), std::vector<std::string>{"Disk"});
  // Held again: "Cancel" ends the waiting job and writes nothing.
  dir.write("D/Other/one", "1");
  other.emplace(catalogs_path());
  drop({dir / "D/Other"});
  run_until([&] { return !app->jobs().empty() && app->jobs()[0]->folder_text().find("Waiting") == 0; });
  command(command::kCatalogingCancel, app->jobs()[0]->window());
  run_until_jobs_done();
  other.reset();
  EXPECT_FALSE(exists(file_of("Other")));
}

}  // namespace
}  // namespace vh
