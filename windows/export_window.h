// An export running from the event loop, and its "Exporting..." window.
//
// The runner writes a slice of items on each tick of a short timer, about
// 25 ms of work at a time, so the loop turns between slices: the progress
// window redraws and every other window answers. Exports of more than 1000
// items show the window: a progress bar and the count of items done,
// brought up to date every 1000 items. Once every line is written, the file
// is flushed to the disk and named on a thread of its own (a large file
// takes a while to reach the disk) while the loop goes on turning.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/export_job.h"
#include "framework/windows/window.h"
#include "services/error.h"

namespace vh {

class Label;
class ProgressBar;
struct Timer;

namespace export_window {
inline constexpr int32_t kWidth = 248, kHeight = 22;
// The window shows for exports of more items than this.
inline constexpr uint32_t kQuietItems = 1000;
inline constexpr uint32_t kProgressEvery = 1000;
inline constexpr const char* kTitle = "Exporting...";
}  // namespace export_window

class ExportWindow {
 public:
  explicit ExportWindow(WindowLayer& layer);
  ~ExportWindow();
  ExportWindow(const ExportWindow&) = delete;
  ExportWindow& operator=(const ExportWindow&) = delete;

  Window* window() const { return window_; }
  // The bar at `done` of `total` and the count label; drawn at once.
  void set_progress(uint32_t done, uint32_t total);
  std::string count_text() const;
  const ProgressBar* bar() const { return bar_; }

 private:
  WindowLayer& layer_;
  Window* window_ = nullptr;
  ProgressBar* bar_ = nullptr;
  Label* count_ = nullptr;
};

class ExportRunner {
 public:
  // Called once when the export ended: no error when the file is written.
  using Done = std::function<void(ExportRunner& runner, const std::optional<SError>& error)>;

  ExportRunner(WindowLayer& layer, std::unique_ptr<ExportJob> job, Done done);
  ~ExportRunner();
  ExportRunner(const ExportRunner&) = delete;
  ExportRunner& operator=(const ExportRunner&) = delete;

  const ExportJob& job() const { return *job_; }
  // Null for an export of at most 1000 items.
  const ExportWindow* progress_window() const { return window_.get(); }
  bool ended() const { return ended_; }

  // One slice (the timer calls it).
  void step();

 private:
  static void tick(void* data, Timer* timer);
  void end(const std::optional<SError>& error);

  WindowLayer& layer_;
  std::unique_ptr<ExportJob> job_;
  std::unique_ptr<ExportWindow> window_;
  Done done_;
  Timer* timer_ = nullptr;
  std::future<void> commit_;
  uint32_t shown_ = 0;
  bool ended_ = false;
};

}  // namespace vh
