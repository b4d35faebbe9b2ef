// The application with two catalogs to find in, and the gestures of the
// Find window, the search results window and the save dialog.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "windows/command_numbers.h"
#include "framework/views/controls.h"
#include "framework/views/resource_container.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "framework/dialogs/file_dialog.h"
#include "windows/app_fixture.h"
#include "windows/results_window.h"

namespace vh::test {

// 5 March 2003 14:07 UTC, and a day.
inline constexpr TimeValue kMarch5 = 3'255'862'020'000;
inline constexpr TimeValue kDay = 86'400'000;

struct FindFixture : AppFixture {
  // "Disk1" holds a tree whose root has the catalog's name; "Backup" one
  // whose root is named "Volume".
  void put_two_catalogs() {
    put_catalog("Disk1",
                "Disk1/\n"
                "  Photo album/\n"
                "    beach party.jpg | size=2000 mod=3255862020000\n"
                "    Readme - Copy of me.txt | size=1500 mod=3255862020000\n"
                "  README.TXT | size=100\n"
                "  notes.txt | size=5000 mod=3255948420000\n");
    put_catalog("Backup",
                "Volume/\n"
                "  party/\n"
                "    party list.txt | size=300\n"
                "  beach.jpg | size=70000\n");
  }
  // A catalog of a root and `files` files named file0.txt, file1.txt...
  void put_flat(const std::string& name, uint32_t files) {
    std::string tree = name + "/\n";
    tree.reserve(files * 32);
    for (uint32_t i = 0; i < files; ++i) tree += "  file" + std::to_string(i) + ".txt | size=" + std::to_string(i) + "\n";
    put_catalog(name, tree);
  }
  FindWindow& find() { return app->find_window(); }
  ResultsWindow& results() { return app->results_window(); }
  // A view id from its four characters.
  static uint32_t id(std::string_view s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
  }
  TextBox* box(std::string_view name) { return find().text_box(id(name)); }
  void tick(std::string_view name, bool on) { find().tick_box(id(name))->set_state(on ? kTickTicked : kTickClear); }
  Label* label(std::string_view name) { return static_cast<Label*>(find().window()->find_view(id(name))); }
  void type_name(const std::string& text) {
    static_cast<TextBox*>(find().window()->find_view(id(find().full_panel() ? "nam2" : "nam1")))->set_text(text);
  }
  void run_find() { command(command::kFindRun, find().window()); }
  // "catalog/path" of every result, in the order listed.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    const SearchResults& r = results().results();
    for (size_t i = 0; i < r.size(); ++i) out.push_back(r.catalog_of(r[i]).name + ":" + std::string(r[i].name_view()));
    return out;
  }
  // The first row selected, as a click selects it.
  void click_first_row() {
    results().list()->rows().select_only(0);
    command(command::kResultsChoose, results().window());
  }
  int32_t row_named(std::string_view name) {
    const SearchResults& r = results().results();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].name_view() == name) return static_cast<int32_t>(i);
    return -1;
  }
  // Types a full path into a save dialog and confirms it; waits until the
  // dialog has completed.
  void save_as(FileDialog* dialog, const std::string& path) {
    ASSERT_NE(dialog, nullptr);
    // Once the dialog has completed it is disposed of: it is then reached
    // only through its window, while that is alive.
    Window* w = dialog->window();
    auto open = [&] { return layer->alive(w) && dialog_of_window(w) == dialog; };
    run_until([&] { return !open() || !dialog->listing(); });
    dialog->name_box()->set_text(path);
    dialog->command(dialog_command::kConfirm);
    run_until([&] { return !open() || !dialog->listing(); });
  }
  // The loop turns until every export has ended; the last part of an export
  // (the file flushed to the disk) runs on a thread of its own, so this
  // waits by the clock, at most 30 seconds.
  void run_until_exported() {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!app->exports().empty() && std::chrono::steady_clock::now() < give_up) layer->loop().run_once(true);
    ASSERT_TRUE(app->exports().empty()) << "the export never ended";
  }
  std::string read_file(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[65536];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
      std::fclose(f);
    }
    return out;
  }
};

}  // namespace vh::test
