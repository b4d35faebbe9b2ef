// Batch Add: while its window is open, a timer looks at the mounted volumes
// once a second (a poll of the mount table; the list itself is read only
// when a disk came or went) and each disk that appears is catalogued
// through the add flow, with the "Replace?" question for a name that is
// taken, and ejected when its job ends.
#include <optional>

#include "engine/application.h"
#include "engine/batch_add.h"
#include "engine/commands.h"
#include "framework/platform/event_loop.h"
#include "services/error.h"
#include "windows/batch_add_window.h"
#include "windows/cataloging_window.h"

namespace vh {

namespace {
constexpr uint32_t kTickMs = 1000;
}  // namespace

struct Application::BatchAddState {
  BatchAddState(WindowLayer& layer, Application* app)
      : loop(layer.loop()), window(layer), timer(loop.create_timer(tick, app, kTickMs, true)) {}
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
};

BatchAddWindow* Application::batch_add_window() const { return batch_ ? &batch_->window : nullptr; }

void Application::start_batch_add() {
  if (batch_) {
    batch_->window.show_in_front();
    return;
  }
  batch_ = std::make_shared<BatchAddState>(layer_, this);
  batch_->window.show_in_front();
  if (trace) trace("batch add open " + std::to_string(batch_->watcher.snapshot().size()));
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
  std::optional<VolumeInfo> disk = batch_->watcher.look();
  if (!disk) return;
  if (trace) trace("batch add disk " + disk->name);
  // A disk that cannot be catalogued is reported once: it is in the
  // snapshot now, and the next disk still goes.
  try {
    // However the job ends (stored, failed, cancelled, "Cancel" to
    // "Replace?"), the disk comes out for the next one.
    CatalogingWindow* job = start_cataloging(disk->mount_point, true);
    if (!job->over()) job->job().set_eject_however_it_ends(true);
  } catch (...) {
    ReportError(CurrentExceptionAsError());
  }
}

}  // namespace vh
