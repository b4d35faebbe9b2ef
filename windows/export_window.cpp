// The "Exporting..." window and the export's slices.
#include "windows/export_window.h"

#include <chrono>

#include "framework/loop/event_loop.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/static_controls.h"
#include "services/number_text.h"

namespace vh {

using namespace export_window;

namespace {
// Work done per tick before the loop gets its turn.
constexpr auto kSlice = std::chrono::milliseconds(25);
constexpr uint32_t kItemsPerCheck = 1000;
// And at most this many items, so even a fast machine turns the loop (and
// redraws the count) often.
constexpr uint32_t kItemsPerSlice = 20'000;
}  // namespace

ExportWindow::ExportWindow(WindowLayer& layer) : layer_(layer) {
  const Rect content{0, 0, kWidth, kHeight};
  // Centred a third of the way down (placement 5), cascaded when several
  // exports run at once.
  const uint32_t style = (5u << 27) | window_style::kCascade;
  window_ = layer.create_window(content, style, kTitle);
  auto root = make_container(content, creation::kVisible);
  bar_ = static_cast<ProgressBar*>(root->adopt(make_progress_bar({4, 4, 154, 18}, creation::kVisible, 0, 1)));
  count_ = static_cast<Label*>(root->adopt(make_label({158, 3, 248, 19}, creation::kVisible, "0")));
  window_->set_root(std::move(root));
  window_->show(true);
  layer_.activate(window_);
}

ExportWindow::~ExportWindow() {
  if (layer_.alive(window_)) layer_.destroy_window(window_);
}

void ExportWindow::set_progress(uint32_t done, uint32_t total) {
  bar_->set_values(done, total);
  count_->set_text(number_text(done, 0));
  layer_.update_all();
}

std::string ExportWindow::count_text() const { return std::string(count_->text()); }

ExportRunner::ExportRunner(WindowLayer& layer, std::unique_ptr<ExportJob> job, Done done)
    : layer_(layer), job_(std::move(job)), done_(std::move(done)) {
  if (job_->total() > kQuietItems) {
    window_ = std::make_unique<ExportWindow>(layer_);
    window_->set_progress(0, job_->total());
  }
  timer_ = layer_.loop().create_timer(&ExportRunner::tick, this, 1, true);
}

ExportRunner::~ExportRunner() {
  if (timer_) layer_.loop().dispose_timer(timer_);
  // A commit still running finishes before the job goes.
  if (commit_.valid()) commit_.wait();
}

void ExportRunner::tick(void* data, Timer*) { static_cast<ExportRunner*>(data)->step(); }

void ExportRunner::step() {
  if (ended_) return;
  try {
    if (commit_.valid()) {
      // The file is being flushed and named: wait for it without blocking.
      if (commit_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      commit_.get();  // raises what the commit raised
      end(std::nullopt);
      return;
    }
    auto start = std::chrono::steady_clock::now();
    bool written = false;
    uint32_t first = job_->done();
    do {
      written = job_->write(kItemsPerCheck);
    } while (!written && job_->done() - first < kItemsPerSlice && std::chrono::steady_clock::now() - start < kSlice);
    if (window_ && job_->done() / kProgressEvery != shown_ / kProgressEvery) {
      shown_ = job_->done();
      window_->set_progress(shown_ / kProgressEvery * kProgressEvery, job_->total());
    }
    if (written) {
      ExportJob* job = job_.get();
      commit_ = std::async(std::launch::async, [job] { job->commit(); });
      // Only waiting from now on: a look every 20 ms is enough.
      layer_.loop().restart_timer(timer_, 20, true);
    }
  } catch (...) {
    end(current_exception_as_error());
  }
}

void ExportRunner::end(const std::optional<SError>& error) {
  ended_ = true;
  if (timer_) {
    layer_.loop().dispose_timer(timer_);
    timer_ = nullptr;
  }
  window_.reset();
  // The owner may dispose of the runner here: nothing of it is used after.
  if (done_) done_(*this, error);
}

}  // namespace vh
