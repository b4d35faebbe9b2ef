// Exporting from the windows: a catalog from the Catalogs list and the
// search results, through the save dialog; the "Exporting..." window above
// 1000 items; large exports written a slice at a time while the loop turns;
// a catalog deleted while it is exported; existing files and the catalogs
// folder left as they were when an export cannot be done.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/export_text.h"
#include "framework/controls/static_controls.h"
#include "windows/export_window.h"
#include "windows/find_fixture.h"

namespace vh {
namespace {

struct ExportTest : test::FindFixture {
  void SetUp() override {
    FindFixture::SetUp();
    put_two_catalogs();
  }
  uint32_t index_of(const char* catalog) {
    return static_cast<uint32_t>(catalogs().index_of(app->rows().find_by_name(catalog, 0)->number));
  }
  FileDialog* export_catalog(const char* catalog) {
    command(command::kExportCatalog, catalogs().window(), index_of(catalog));
    return app->catalog_export_dialog(app->rows().find_by_name(catalog, 0)->number);
  }
  std::string expected_catalog_text(const char* catalog) {
    CatalogRow* row = app->rows().find_by_name(catalog, 0);
    return export_catalog_text(row->catalog.get(), row->name, row->name_encoding);
  }
  std::string out(const std::string& name) {
    dir.mkdir("out");
    return dir / ("out/" + name);
  }
};

TEST_F(ExportTest, ACatalogIsExportedThroughTheSaveDialog) {
  start();
  FileDialog* dialog = export_catalog("Disk1");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->name_box()->text(), "Disk1.txt");
  // Asking again brings the same dialog to the front.
  EXPECT_EQ(export_catalog("Disk1"), dialog);
  save_as(dialog, out("Disk1.txt"));
  EXPECT_EQ(app->catalog_export_dialog(app->rows().find_by_name("Disk1", 0)->number), nullptr);
  run_until_exported();
  std::string text = read_file(out("Disk1.txt"));
  EXPECT_EQ(text, expected_catalog_text("Disk1"));
  // The root first, folders ending with "/", a line feed ending each line.
  EXPECT_EQ(text.substr(0, 7), "Disk1/\t");
  EXPECT_NE(text.find("Disk1/Photo album/\t"), std::string::npos);
  EXPECT_NE(text.find("Disk1/Photo album/beach party.jpg\t2000\timage/jpeg\t"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_TRUE(reported.empty());
}

TEST_F(ExportTest, CancellingTheDialogWritesNothing) {
  start();
  FileDialog* dialog = export_catalog("Disk1");
  ASSERT_NE(dialog, nullptr);
  run_until([&] { return !dialog->listing(); });
  dialog->command(dialog_command::kCancel);
  run_until([&] { return app->catalog_export_dialog(app->rows().find_by_name("Disk1", 0)->number) == nullptr; });
  EXPECT_TRUE(app->exports().empty());
  // The dialog goes on the next turn (it was disposed of from its own
  // command).
  run_until([&] { return !layer->loop().has_pending_work(); });
}

TEST_F(ExportTest, TheResultsAreExportedInTheirOrderWithoutThoseOfADeletedCatalog) {
  start();
  int beeps = platform->beeps;
  command(command::kExportList, results().window());
  EXPECT_EQ(platform->beeps, beeps + 1);  // no results: a beep, no dialog
  EXPECT_EQ(app->results_export_dialog(), nullptr);

  type_name("a");
  run_find();
  ListView* list = results().list();
  list->header()->set_sort_column(results_column::kSize);
  list->sort_changed(results_column::kName, results_column::kSize);
  command(command::kExportList, results().window());
  FileDialog* dialog = app->results_export_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->name_box()->text(), "");
  save_as(dialog, out("found.txt"));
  run_until_exported();
  std::string text = read_file(out("found.txt"));
  // Larger first, as listed; folders end with "/".
  const char* lines[] = {"Backup/beach.jpg\t70000\timage/jpeg\t-\n",
                         "Disk1/Photo album/\t3500\tfolder\t",
                         "Disk1/Photo album/beach party.jpg\t2000\timage/jpeg\t",
                         "Disk1/Photo album/Readme - Copy of me.txt\t1500\ttext/plain\t",
                         "Backup/party/\t300\tfolder\t",
                         "Backup/party/party list.txt\t300\ttext/plain\t-\n",
                         "Disk1/README.TXT\t100\ttext/plain\t-\n"};
  size_t line_start = 0;
  for (const char* line : lines) {
    EXPECT_EQ(text.compare(line_start, std::strlen(line), line), 0) << line;
    line_start = text.find('\n', line_start) + 1;
  }
  EXPECT_EQ(line_start, text.size());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(results().results().size()));
  EXPECT_EQ(text.find('\r'), std::string::npos);

  // Once a catalog is deleted, its results are left out.
  app->rows().delete_catalog(app->rows().find_by_name("Disk1", 0)->number, app->loader()->folder());
  catalogs().refresh();
  command(command::kExportList, results().window());
  save_as(app->results_export_dialog(), out("after.txt"));
  run_until_exported();
  std::string after = read_file(out("after.txt"));
  EXPECT_EQ(after.find("Disk1/"), std::string::npos);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 3);
}

TEST_F(ExportTest, TheExportingWindowShowsOnlyAboveAThousandItems) {
  put_flat("Thousand", 999);   // with its root, 1000 items
  put_flat("Thousand1", 1000);  // 1001
  start();
  save_as(export_catalog("Thousand"), out("a.txt"));
  ASSERT_EQ(app->exports().size(), 1u);
  EXPECT_EQ(app->exports()[0]->progress_window(), nullptr);
  run_until_exported();
  save_as(export_catalog("Thousand1"), out("b.txt"));
  ASSERT_EQ(app->exports().size(), 1u);
  const ExportWindow* progress = app->exports()[0]->progress_window();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->window()->title(), "Exporting...");
  EXPECT_EQ(progress->window()->content_bounds().width(), 248);
  EXPECT_EQ(progress->window()->content_bounds().height(), 22);
  EXPECT_EQ(progress->bar()->bounds, (Rect{4, 4, 154, 18}));
  Window* w = progress->window();
  run_until_exported();
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(read_file(out("b.txt")), expected_catalog_text("Thousand1"));
}

TEST_F(ExportTest, ALargeExportIsWrittenInSlicesWhileTheLoopTurns) {
  put_flat("Large", 300'000);
  start();
  save_as(export_catalog("Large"), out("large.txt"));
  ASSERT_EQ(app->exports().size(), 1u);
  const ExportRunner& runner = *app->exports()[0];
  std::vector<std::string> counts;
  std::vector<uint64_t> bars;
  int turns = 0;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!app->exports().empty() && std::chrono::steady_clock::now() < give_up) {
    const ExportWindow* progress = app->exports()[0]->progress_window();
    if (progress && (counts.empty() || counts.back() != progress->count_text())) {
      counts.push_back(progress->count_text());
      bars.push_back(progress->bar()->value());
    }
    // The other windows answer between slices.
    if (turns == 3) command(command::kFindMoreOrLess, find().window());
    layer->loop().run_once(true);
    ++turns;
  }
  (void)runner;
  EXPECT_TRUE(find().full_panel());
  // The count went up in several steps, by whole thousands.
  ASSERT_GE(counts.size(), 3u);
  for (size_t i = 1; i < counts.size(); ++i) {
    EXPECT_GT(bars[i], bars[i - 1]);
    EXPECT_EQ(bars[i] % 1000, 0u);
  }
  EXPECT_EQ(read_file(out("large.txt")), expected_catalog_text("Large"));
}

TEST_F(ExportTest, ACatalogDeletedWhileExportedLeavesTheFileAsItWas) {
  put_flat("Large", 300'000);
  start();
  std::string target = out("kept.txt");
  dir.write("out/kept.txt", "what was there");
  FileDialog* dialog = export_catalog("Large");
  save_as(dialog, target);
  // The dialog asks "Replace?": the answer keeps the file until the export
  // is complete.
  if (dialog->replace_alert()) {
    dialog->command(dialog_command::kReplace);
    run_until([&] { return !app->exports().empty(); });
  }
  ASSERT_EQ(app->exports().size(), 1u);
  EXPECT_EQ(read_file(target), "what was there");
  layer->loop().run_once(true);
  ASSERT_FALSE(app->exports().empty());
  app->rows().delete_catalog(app->rows().find_by_name("Large", 0)->number, app->loader()->folder());
  catalogs().refresh();
  run_until_exported();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, err::kNoSuchItem);
  EXPECT_EQ(read_file(target), "what was there");
  EXPECT_EQ(test::entries_in(dir / "out"), 1u);
}

TEST_F(ExportTest, AFailedExportTakesBackTheNewFileTheDialogMade) {
  put_flat("Large", 300'000);
  start();
  std::string target = out("new.txt");
  save_as(export_catalog("Large"), target);
  ASSERT_EQ(app->exports().size(), 1u);
  // The dialog made the file; the export is under way.
  EXPECT_TRUE(std::filesystem::exists(target));
  layer->loop().run_once(true);
  ASSERT_FALSE(app->exports().empty());
  app->rows().delete_catalog(app->rows().find_by_name("Large", 0)->number, app->loader()->folder());
  catalogs().refresh();
  run_until_exported();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(test::entries_in(dir / "out"), 0u);
}

TEST_F(ExportTest, QuittingDuringAnExportAsksFirst) {
  put_flat("Large", 300'000);
  start();
  FileDialog* dialog = export_catalog("Large");
  Window* dialog_window = dialog->window();
  save_as(dialog, out("big.txt"));
  ASSERT_EQ(app->exports().size(), 1u);
  // The save dialog goes on a later turn of the loop.
  run_until([&] { return !layer->alive(dialog_window); });
  ASSERT_EQ(app->exports().size(), 1u);
  command(command::kQuit);
  Alert* ask = alert_titled("Quit");
  ASSERT_NE(ask, nullptr);
  EXPECT_FALSE(layer->loop().quitting());
  // "Cancel": the export goes on to its end.
  ask->choose(2);
  EXPECT_EQ(alert_titled("Quit"), nullptr);
  EXPECT_FALSE(layer->loop().quitting());
  command(command::kQuit);
  command(command::kQuit);  // asked again: the same question comes forward
  size_t asked = 0;
  for (const auto& a : open_alerts()) asked += a->request.title == "Quit";
  EXPECT_EQ(asked, 1u);
  // "Quit": the program ends, its settings saved; the export is not kept.
  alert_titled("Quit")->choose(1);
  EXPECT_TRUE(layer->loop().quitting());
  EXPECT_TRUE(exists(dir / "Vellumhoard.stg"));
}

TEST_F(ExportTest, NothingIsWrittenIntoTheCatalogsFolder) {
  start();
  std::string catalog = catalog_file("Backup");
  auto size = std::filesystem::file_size(catalog);
  // Over a catalog file, answering "Replace?".
  FileDialog* dialog = export_catalog("Disk1");
  save_as(dialog, catalog);
  ASSERT_NE(dialog->replace_alert(), nullptr);
  dialog->command(dialog_command::kReplace);
  run_until([&] { return !reported.empty(); });
  EXPECT_EQ(reported[0].code, err::kAccessDenied);
  EXPECT_EQ(std::filesystem::file_size(catalog), size);
  // A new name there: the empty file the dialog made is taken back.
  reported.clear();
  save_as(export_catalog("Disk1"), catalogs_path() + "/new.txt");
  run_until([&] { return !reported.empty(); });
  EXPECT_EQ(reported[0].code, err::kAccessDenied);
  EXPECT_FALSE(exists(catalogs_path() + "/new.txt"));
  EXPECT_TRUE(app->exports().empty());
  run_until([&] { return !layer->loop().has_pending_work(); });  // the dialogs go
  restart();
  EXPECT_TRUE(app->load_error_windows().empty());
  EXPECT_EQ(app->rows().size(), 2u);
}

TEST_F(ExportTest, APipeNobodyReadsIsReportedAtOnceInsteadOfStoppingTheProgram) {
  start();
  std::string pipe = out("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Should the program wait for a reader, this one comes after 10 seconds
  // (and reads what is written), so the test ends either way.
  std::atomic<bool> finished{false}, rescued{false};
  std::thread reader([&] {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (finished) return;
    rescued = true;
    int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    char buffer[4096];
    for (int i = 0; fd >= 0 && i < 250 && !finished; ++i) {
      if (::read(fd, buffer, sizeof buffer) == 0 && i > 50) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (fd >= 0) ::close(fd);
  });
  FileDialog* dialog = export_catalog("Disk1");
  save_as(dialog, pipe);
  if (layer->alive(dialog->window()) && dialog_of_window(dialog->window()) == dialog && dialog->replace_alert())
    dialog->command(dialog_command::kReplace);
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((reported.empty() || !app->exports().empty()) && std::chrono::steady_clock::now() < give_up)
    layer->loop().run_once(true);
  finished = true;
  reader.join();
  EXPECT_FALSE(rescued) << "the program waited for a reader";
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].subject.find(pipe), std::string::npos) << reported[0].subject;
  EXPECT_NE(reported[0].subject.find("no program reads"), std::string::npos) << reported[0].subject;
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  run_until([&] { return !layer->loop().has_pending_work(); });  // the dialog goes
}

TEST_F(ExportTest, APipeWithAReaderGetsTheWholeTextHoweverSlowlyItIsRead) {
  // More text than a pipe holds, read in small sips: the writes wait for
  // the reader instead of failing once the pipe is full.
  put_flat("Piped", 20'000);
  start();
  std::string pipe = out("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string received;
  std::atomic<bool> reading{false};
  std::thread reader([&] {
    // Opened without waiting for a writer, so that the reader is there
    // before the export opens the pipe, however slowly this thread starts.
    int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    reading = true;
    if (fd < 0) return;
    char buffer[4096];
    bool started = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        started = true;
        received.append(buffer, static_cast<size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      if (n == 0 && started) break;  // the writer is done
      // Nothing to read yet (the pipe is empty, or no writer has come).
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
  });
  while (!reading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FileDialog* dialog = export_catalog("Piped");
  save_as(dialog, pipe);
  if (layer->alive(dialog->window()) && dialog_of_window(dialog->window()) == dialog && dialog->replace_alert())
    dialog->command(dialog_command::kReplace);
  run_until([&] { return !app->exports().empty() || !reported.empty(); });
  run_until_exported();
  reader.join();
  EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : reported[0].subject);
  EXPECT_GT(received.size(), 65536u);
  EXPECT_EQ(received, expected_catalog_text("Piped"));
  run_until([&] { return !layer->loop().has_pending_work(); });
}

// The save dialog of a catalog's export is one of the windows its row holds
// open: however the row goes, from the window or from outside, the dialog
// goes with it, and no Save can be answered for a catalog no longer listed.
TEST_F(ExportTest, TheSaveDialogGoesWithItsRow) {
  struct Case {
    const char* what;
    std::function<void(ExportTest&)> remove_row;
  };
  const Case cases[] = {
      {"deleted in the window",
       [](ExportTest& t) {
         t.command(command::kDelete, nullptr, t.index_of("Disk1"));
         t.alert_titled("Delete Catalog")->choose(1);
       }},
      {"replaced in the window",
       [](ExportTest& t) {
         t.drop({t.make_source("Disk1", 4)});
         t.run_until([&] { return t.alert_titled("Replace?") != nullptr; });
         t.alert_titled("Replace?")->choose(3);
         t.run_until_jobs_done();
       }},
      {"removed from outside",
       [](ExportTest& t) { std::filesystem::remove(t.catalog_file("Disk1")); }},
      {"replaced from outside",
       [](ExportTest& t) {
         std::filesystem::remove(t.catalog_file("Disk1"));
         t.put_catalog("Disk1", "Other/\n  one.txt | size=1\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(catalogs_path());
    put_two_catalogs();
    restart();
    uint16_t number = app->rows().find_by_name("Disk1", 0)->number;
    FileDialog* dialog = export_catalog("Disk1");
    ASSERT_NE(dialog, nullptr);
    Window* w = dialog->window();
    c.remove_row(*this);
    // From outside, the rows follow the folder within a second.
    run_until([&] { return app->rows().find_by_number(number) == nullptr; });
    EXPECT_EQ(app->catalog_export_dialog(number), nullptr);
    EXPECT_FALSE(layer->alive(w));
    EXPECT_EQ(dialog_of_window(w), nullptr);
    EXPECT_TRUE(app->exports().empty());
    // The catalog listed now under that name (if any) gets a dialog of its own.
    if (CatalogRow* now = app->rows().find_by_name("Disk1", 0)) {
      FileDialog* again = export_catalog("Disk1");
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(app->catalog_export_dialog(now->number), again);
    }
    EXPECT_TRUE(reported.empty());
    close_alerts();
  }
}

// A Save that arrives before the window has seen the catalog file go (the
// folder is looked at again as the Save is answered) writes nothing and says
// why: the catalog is named as gone.
TEST_F(ExportTest, ASaveForACatalogThatWentMeanwhileSaysWhyNothingWasWritten) {
  start();
  uint16_t number = app->rows().find_by_name("Disk1", 0)->number;
  std::string target = out("kept.txt");
  dir.write("out/kept.txt", "what was there");
  FileDialog* dialog = export_catalog("Disk1");
  save_as(dialog, target);
  ASSERT_NE(dialog->replace_alert(), nullptr);
  std::filesystem::remove(catalog_file("Disk1"));
  dialog->command(dialog_command::kReplace);
  // The file is opened off the loop's thread; the loop turns without
  // waiting, so the clock stands still and the folder's watch never looks.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (app->catalog_export_dialog(number) && std::chrono::steady_clock::now() < give_up)
    layer->loop().run_once(false);
  EXPECT_EQ(app->catalog_export_dialog(number), nullptr);
  EXPECT_EQ(app->rows().find_by_number(number), nullptr);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, err::kNoSuchItemFs);
  EXPECT_EQ(ErrorTextAbout(reported[0]).substr(0, 22), "catalog file \"Disk1\": ");
  EXPECT_TRUE(app->exports().empty());
  EXPECT_EQ(read_file(target), "what was there");
}

}  // namespace
}  // namespace vh
