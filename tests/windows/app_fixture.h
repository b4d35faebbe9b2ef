// The whole application on the headless back end with a temporary data
// folder: start it, run the loop until something holds, drop folders on
// the Catalogs window, read the alerts and the errors it reported.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/catalog_file.h"
#include "framework/windows/alert.h"
#include "framework/loop/background_task.h"
#include "framework/windows/headless_platform.h"
#include "services/file_system.h"
#include "services/launcher.h"
#include "services/volumes.h"
#include "support/catalog_builder.h"
#include "support/temp_tree.h"
#include "windows/catalogs_window.h"
#include "windows/cataloging_window.h"
#include "windows/find_window.h"

namespace vh::test {

struct AppFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<HeadlessPlatform> platform = std::make_unique<HeadlessPlatform>();
  std::unique_ptr<WindowLayer> layer = std::make_unique<WindowLayer>(*platform);
  std::unique_ptr<Application> app;
  std::vector<SError> reported;
  // Nothing a test does reaches the real desktop: what would be handed to
  // xdg-open is recorded here.
  FakeLauncher desktop;

  void SetUp() override {
    set_launcher(&desktop);
    install_alert_presenter(*layer);
    SetErrorReporter([](void* r, const SError& e) { static_cast<std::vector<SError>*>(r)->push_back(e); },
                     &reported);
  }
  void TearDown() override {
    close_alerts();
    app.reset();
    // What the application left reading in the background (the volumes of
    // Batch Add or a dialog) ends before the next test or the process does.
    EXPECT_TRUE(wait_for_background_threads(10'000));
    SetErrorReporter(nullptr, nullptr);
    set_alert_presenter(nullptr);
    set_launcher(nullptr);
  }

  // Starts the application and lets the catalogs load.
  void start() {
    app = std::make_unique<Application>(*layer, dir.path());
    app->start();
    run_until([&] { return app->loader()->finished(); });
  }
  // A second run in the same data folder, as after quitting: a new layer
  // on a new platform (the monitors may be set first).
  void restart(std::vector<Rect> areas = {{0, 0, 1280, 800}}) {
    close_alerts();
    app.reset();
    layer.reset();
    platform = std::make_unique<HeadlessPlatform>();
    platform->areas = std::move(areas);
    layer = std::make_unique<WindowLayer>(*platform);
    install_alert_presenter(*layer);
    start();
  }
  // Runs the loop until `done` holds; fails the test after 100,000 turns.
  void run_until(const std::function<bool()>& done) {
    for (int i = 0; i < 100'000 && !done(); ++i) layer->loop().run_once(true);
    ASSERT_TRUE(done()) << "the loop never got there";
  }
  void run_until_jobs_done() {
    run_until([&] { return app->jobs().empty(); });
  }

  CatalogsWindow& catalogs() { return app->catalogs_window(); }
  // A folder of the data folder's temporary tree shown as a mounted volume
  // of `volumes` (a fake volume source the test installed).
  void mount_fake(FakeVolumeSource& volumes, const std::string& label, const std::string& folder,
                  uint32_t kind = drive_kind::kRemovable) {
    dir.mkdir(folder);
    MountedVolume v;
    v.mount_point = dir / folder;
    v.device = "/dev/fake";
    v.fs_type = "ext4";
    v.label = label;
    v.drive_kind = kind;
    volumes.volumes.push_back(v);
  }
  std::string catalogs_path() const { return dir / "Catalogs"; }
  std::string catalog_file(const std::string& name) const { return dir / ("Catalogs/" + name); }
  bool exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

  // A folder of `files` files (and a subfolder) to catalogue.
  std::string make_source(const std::string& name, int files = 3) {
    dir.mkdir("src/" + name + "/inner");
    for (int i = 0; i < files; ++i) dir.write("src/" + name + "/file" + std::to_string(i) + ".txt", "hello");
    dir.write("src/" + name + "/inner/deep.txt", "x");
    return dir / ("src/" + name);
  }
  // Drops items on the Catalogs window as the file manager does.
  void drop(std::vector<std::string> paths) {
    PlatformEvent e;
    e.type = PlatformEvent::kDropFiles;
    e.window = catalogs().window()->native.handle;
    e.x = 100, e.y = 100;
    e.files = std::move(paths);
    platform->send(e);
  }
  // Sends a command as a window would.
  bool command(uint32_t number, Window* from = nullptr, uint32_t value = 0) {
    Notice n;
    n.command = number;
    n.kind = 1;
    n.value = value;
    return app->handle_command(from ? from : catalogs().window(), n);
  }
  // The names of the rows, in list order.
  std::vector<std::string> row_names() {
    std::vector<std::string> names;
    for (const auto& r : app->rows().rows()) names.push_back(r->name);
    return names;
  }
  // The alert open with this title, or null.
  Alert* alert_titled(const std::string& title) {
    for (const auto& a : open_alerts())
      if (a->request.title == title) return a.get();
    return nullptr;
  }
  void close_alerts() {
    while (!open_alerts().empty()) close_alert(open_alerts().back().get());
  }
  // A finished catalog written into the catalogs folder.
  void put_catalog(const std::string& name, std::string_view tree) {
    dir.mkdir("Catalogs");
    CatalogPtr c = build_catalog(tree);
    uint32_t length = 0;
    const uint8_t* image = catalog_image(c.get(), &length);
    RefPtr folder(open_by_full_path(catalogs_path(), 0));
    write_catalog_file(folder.get(), name, 0, image, length);
  }
};

}  // namespace vh::test
