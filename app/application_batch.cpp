// Batch Add: while its window is open, a timer looks at the mounted volumes
// once a second (a poll of the mount table; the list itself is read only
// when a disk came or went) and each disk that appears is catalogued
// through the add flow, with the "Replace?" question for a name that is
// taken, and ejected when its job ends.
//
// The list is read by a background task (it asks each removable disk for
// its size, and a disk may not answer): the window goes on blinking, the
// looks wait until the list is there, and closing the window lets the
// task go.
#include <optional>

#include "app/application.h"
#include "engine/batch_add.h"
#include "app/commands.h"
#include "framework/loop/background_task.h"
#include "framework/loop/event_loop.h"
#include "services/error.h"
#include "windows/batch_add_window.h"
#include "windows/cataloging_window.h"

namespace vh {

namespace {
constexpr uint32_t kTickMs = 1000;
}  // namespace

struct Application::BatchAddState {
  BatchAddState(WindowLayer& layer, Application* app)
      : loop(layer.loop()), window(layer), timer(loop.create_timer(tick, app, kTickMs, true)), reading(loop) {}
  ~BatchAddState() { loop.dispose_timer(timer); }
  BatchAddState(const BatchAddState&) = delete;
  BatchAddState& operator=(const BatchAddState&) = delete;

  // The timer sends 1006 to the application, as a command of the window.
  static void tick(void* data, Timer*) {
    auto* app = static_cast<Application*>(data);
    Notice n;
    n.command = command::kBatchAddPoll;
    n.kind = 1;
    app->handle_command(app->batch_add_window() ? app->batch_add_window()->window() : nullptr, n);
  }

  EventLoop& loop;
  BatchAddWindow window;
  // The volumes there when Batch Add started (or when it last found a disk).
  BatchAddWatcher watcher;
  Timer* timer;
  // The volume list being read (the snapshot, or a look's).
  BackgroundTask reading;
};

BatchAddWindow* Application::batch_add_window() const { return batch_ ? &batch_->window : nullptr; }

bool Application::batch_add_reading() const { return batch_ && batch_->reading.running(); }

void Application::start_batch_add() {
  if (batch_) {
    batch_->window.show_in_front();
    return;
  }
  batch_ = std::make_shared<BatchAddState>(layer_, this);
  batch_->window.show_in_front();
  // The snapshot: the disks there now are left alone.
  read_batch_volumes();
}

void Application::stop_batch_add() {
  if (!batch_) return;
  batch_.reset();
  if (trace) trace("batch add closed");
}

void Application::batch_add_tick() {
  if (!batch_) return;
  batch_->window.blink();
  if (trace) trace("batch add icon " + std::to_string(batch_->window.icon()));
  // A list still being read (a disk that does not answer) is waited for:
  // the watch is asked again once it is there.
  if (batch_->reading.running() || !batch_->watcher.needs_list()) return;
  read_batch_volumes();
}

void Application::read_batch_volumes() {
  auto fresh = std::make_shared<std::vector<VolumeInfo>>();
  batch_->reading.start([fresh](std::stop_token) { *fresh = BatchAddWatcher::read_list(); },
                        [this, fresh](const SError* error) {
                          // The task goes with Batch Add: it is still on here.
                          if (error) {
                            ReportError(*error);
                            return;
                          }
                          bool snapshot = !batch_->watcher.has_snapshot();
                          std::optional<VolumeInfo> disk = batch_->watcher.take_list(std::move(*fresh));
                          if (snapshot && trace)
                            trace("batch add open " + std::to_string(batch_->watcher.snapshot().size()));
                          if (disk) batch_add_disk(*disk);
                        });
}

void Application::batch_add_disk(const VolumeInfo& disk) {
  if (trace) trace("batch add disk " + disk.name);
  // A disk that cannot be catalogued is reported once: it is in the
  // snapshot now, and the next disk still goes.
  try {
    // However the job ends (stored, failed, cancelled, "Cancel" to
    // "Replace?"), the disk comes out for the next one.
    CatalogingWindow* job = start_cataloging(disk.mount_point, true);
    if (!job->over()) job->job().set_eject_however_it_ends(true);
  } catch (...) {
    ReportError(current_exception_as_error());
  }
}

}  // namespace vh
