// The application object: start-up, quitting, the loading pass and the add
// flow with its cataloguing jobs.
#include "app/application.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "app/commands.h"
#include "framework/lists/list_view.h"
#include "framework/controls/view_factory.h"
#include "services/dropped_data.h"
#include "framework/dialogs/file_dialog.h"
#include "services/file_system.h"
#include "windows/catalogs_window.h"
#include "windows/cataloging_window.h"
#include "windows/command_items.h"
#include "windows/export_window.h"
#include "windows/find_window.h"
#include "windows/load_error_window.h"
#include "windows/results_window.h"

namespace vh {

// The windows' menu items, as the command table says.
struct Application::MenuItems : CommandItemSource {
  explicit MenuItems(const Application& application) : app(application) {}
  MenuItem item(uint32_t command, const Window* window, int32_t row) const override {
    return command_menu_item(app, command, window, row);
  }
  const Application& app;
};

Application::Application(WindowLayer& layer, std::string data_folder)
    : menu_items_(std::make_unique<MenuItems>(*this)), layer_(layer), data_folder_(std::move(data_folder)) {
  set_command_item_source(menu_items_.get());
}

Application::~Application() {
  stop_following();
  while (!folder_waits_.empty()) end_folder_wait(folder_waits_.back().get());
  // The jobs' windows and alerts go before the layer's other windows.
  jobs_.clear();
  dispose_dialog(choose_dialog_);
  close_export_dialogs();
  layer_.command_dispatcher = nullptr;
  layer_.quit_handler = nullptr;
  if (menu_items_ && command_item_source() == menu_items_.get()) set_command_item_source(nullptr);
}

// [SECTION] Start-up and quitting

void Application::start() {
  layer_.quit_handler = [this] { quit(); };
  register_program_view_classes();
  register_list_classes();
  catalogs_ = std::make_unique<CatalogsWindow>(layer_, rows_);
  catalogs_->on_drop = [this](const DroppedData& data) { add_dropped(data); };
  if (trace) catalogs_->refreshed = [this] { trace_rows(); };
  find_ = std::make_unique<FindWindow>(layer_);
  create_results_window();
  // The catalogs load behind the windows, one file per turn of the loop.
  create_loader();
  load_settings();
  layer_.global_shortcuts.assign(application_shortcuts().begin(), application_shortcuts().end());
  layer_.command_dispatcher = [this](Window* w, const Notice& n) { handle_command(w, n); };
  catalogs_->window()->show(true);
  layer_.activate(catalogs_->window());
  find_->show_for_every_catalog();
  // What went wrong while starting (an appearance file that could not be
  // read) was told before the windows showed: it comes in front of them.
  for (const auto& a : open_alerts())
    if (a->window) {
      a->window->show(true);
      layer_.activate(a->window);
    }
  if (trace) {
    trace_layout();
    trace("ready");
  }
  if (!settings_problem_.empty()) {
    AlertRequest r;
    r.title = "Settings";
    r.picture_kind = AlertPicture::kCaution;
    r.message = "The settings file could not be used (" + settings_problem_ +
                "). Vellumhoard starts with its default settings and writes a new settings file when it quits.";
    r.commands[0] = kAlertCommandClose;
    show_alert(r);
  }
}

void Application::quit() {
  // Work under way is not thrown away without asking.
  if (!work_may_be_dropped_ && (!jobs_.empty() || !exports_.empty())) {
    ask_before_quitting();
    return;
  }
  quitting_ = true;
  if (trace) trace("quit");
  try {
    save_settings();
  } catch (...) {
    // The user learns that the arrangement was not kept before the program
    // goes; quitting goes on once the alert is answered.
    SError e = current_exception_as_error();
    AlertRequest r;
    r.title = "Settings";
    r.picture_kind = AlertPicture::kError;
    r.set_message(MessageBuilder().words("The settings could not be saved. ").message(error_alert_text(e)).done());
    r.button_titles[0] = "Quit";
    r.commands[0] = command::kQuit;
    // The alert goes with the answer. Closing it destroys this callback:
    // nothing of it is read afterwards.
    auto self = std::make_shared<Alert*>(nullptr);
    r.on_choose = [this, self](int, uint32_t) {
      Application* app = this;
      Alert* a = *self;
      close_alert(a);
      app->layer_.loop().quit();
    };
    *self = open_alert(layer_, r);
    return;
  }
  layer_.loop().quit();
}

void Application::ask_before_quitting() {
  if (quit_alert_) {
    for (const auto& open : open_alerts())
      if (open.get() == quit_alert_) {
        open->window->show(true);
        return;
      }
  }
  AlertRequest r;
  r.title = "Quit";
  r.picture_kind = AlertPicture::kError;
  r.message = "A catalog or an export is still being written. If you quit now, it is not kept (files that were "
              "there stay as they were).";
  r.button_titles[0] = "Quit";
  r.button_titles[1] = "Cancel";
  r.commands[0] = command::kQuit;
  r.commands[1] = kAlertCommandClose;
  r.shortcut_keys[1] = code_of(Key::kEscape);
  r.shortcut_modifiers[1] = static_cast<uint16_t>(Mod::kShortcutByCode);
  r.on_choose = [this](int button, uint32_t) {
    // Closing the alert destroys this callback with what it holds: nothing
    // of it is read afterwards.
    Application* app = this;
    Alert* a = app->quit_alert_;
    app->quit_alert_ = nullptr;
    if (a) close_alert(a);
    if (button != 1) return;
    app->work_may_be_dropped_ = true;
    app->quit();
  };
  quit_alert_ = open_alert(layer_, r);
}

void Application::create_loader() {
  CatalogLoader::Handlers h;
  h.add_row = [this](const StoredName& name, CatalogPtr catalog) {
    rows_.add_row(name.text, name.encoding, std::move(catalog), loader_->file_identity());
    row_added();
  };
  h.load_failed = [this](const StoredName& name, const SError& error) {
    note_bad_catalog_file(name, loader_->file_identity());
    report_load_error(name, error);
  };
  h.finished = [this](bool search_requested) {
    if (trace) trace("loaded " + std::to_string(rows_.size()));
    follow_catalogs_folder();
    if (search_requested) find_after_loading();
  };
  h.listing_failed = [](const SError& error) { ReportError(error); };
  loader_ = std::make_unique<CatalogLoader>(data_folder_, std::move(h));
}

void Application::row_added() { catalogs_->refresh(); }

void Application::report_load_error(const StoredName& name, const SError& error) {
  // Files failing while a load error window is open join its list: one
  // window however many there are.
  if (!load_errors_.empty() && add_load_error(load_errors_.back(), name, error)) return;
  load_errors_.push_back(open_load_error_window(layer_, name, error));
}

void Application::trace_rows() {
  ListView* list = catalogs_->list();
  trace("rows " + std::to_string(rows_.size()));
  for (size_t i = 0; i < rows_.size(); ++i) {
    Rect r = list->rows().row_rect(static_cast<int32_t>(i));
    trace("row " + std::to_string(i) + " " + std::to_string(r.left + 60) + " " +
          std::to_string((r.top + r.bottom) / 2) + " " + rows_.rows()[i]->name);
  }
}

void Application::trace_layout() {
  ColumnHeader* header = catalogs_->list()->header();
  for (size_t c = 0; c < header->count(); ++c)
    trace("width " + std::to_string(c) + " " + std::to_string(header->column(static_cast<int>(c)).width));
  if (auto span = header->column_span(kColumnName)) {
    const Rect& strip = header->strip();
    trace("edge " + std::to_string(kColumnName) + " " + std::to_string(span->right) + " " +
          std::to_string((strip.top + strip.bottom) / 2));
  }
}

const ItemRef* Application::catalogs_folder() const { return loader_ ? loader_->folder() : nullptr; }

// [SECTION] The add flow

void Application::add_items(const std::vector<ChosenItem>& items) {
  // One item that cannot be catalogued does not stop the others.
  for (const ChosenItem& item : items) {
    try {
      start_cataloging(item.path);
    } catch (...) {
      ReportError(current_exception_as_error());
    }
  }
}

void Application::add_dropped(const DroppedData& data) {
  std::vector<ChosenItem> items;
  for (uint32_t i = 0; i < data.file_count(); ++i) {
    try {
      RefPtr ref(data.file(i, 0));
      if (ref) items.push_back({ref->path});
    } catch (...) {
      ReportError(current_exception_as_error());
    }
  }
  add_items(items);
}

CatalogingWindow* Application::start_cataloging(const std::string& path, bool eject) {
  StoredName display;
  uint32_t kind = 0;
  RefPtr item(open_by_full_path(path, 0, &display, &kind));
  if (kind == kRefAlias) {
    // A link to a folder stands for the folder, under the link's own name.
    item = open_link_target(item.get(), nullptr, &kind);
  }
  if (kind != kRefFolder) ThrowErrorAbout(err::kExpectedFolder, path);
  CatalogingWindow::Hooks hooks;
  hooks.finished = [this](CatalogingWindow& job, CatalogRow* row) { job_finished(job, row); };
  hooks.ask_rename = [this](CatalogRow& row) { open_rename_dialog(row.number); };
  hooks.folder_changed = [this] { sync_with_catalogs_folder(); };
  hooks.command = [this](Window* w, uint32_t c) {
    Notice n;
    n.command = c;
    n.kind = 1;
    handle_command(w, n);
  };
  jobs_.push_back(std::make_unique<CatalogingWindow>(layer_, rows_, catalogs_folder(), item.get(), display, eject,
                                                     std::move(hooks)));
  CatalogingWindow* job = jobs_.back().get();
  if (trace) trace("cataloging " + display.text);
  job->begin();
  return job;
}

void Application::job_finished(CatalogingWindow& job, CatalogRow* row) {
  // A replaced row is gone: so are its dialog and alert.
  for (auto it = row_windows_.begin(); it != row_windows_.end();) {
    uint16_t number = (it++)->first;
    if (!rows_.find_by_number(number)) close_row_windows(number);
  }
  catalogs_->refresh();
  if (row) catalogs_->select(row->number);
  if (trace) trace(row ? "catalogued " + row->name : "not catalogued");
  // The job is still on the stack: it goes on a later turn.
  CatalogingWindow* done = &job;
  layer_.loop().post_task([this, done] {
    std::erase_if(jobs_, [done](const auto& j) { return j.get() == done; });
  });
}

CatalogingWindow* Application::job_of(const Window* window) const {
  if (!window) return nullptr;
  for (const auto& j : jobs_)
    if (j->window() == window || (j->clash_alert() && j->clash_alert()->window == window)) return j.get();
  return nullptr;
}

}  // namespace vh
