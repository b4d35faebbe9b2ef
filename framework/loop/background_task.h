// Work that may block in the kernel, run on a thread of its own so that a
// file system that stops answering (a network share, a FUSE mount, a dying
// disk) never holds up the windows: the loop's thread goes on turning, and
// the work's outcome comes back to it on a later turn.
//
// The work owns everything it touches: copies, and state it shares with
// its completion through a shared_ptr, never the object that started it.
// Abandoning a task (cancel, a new start, or the task object going) only
// marks it: its thread may stay blocked in the kernel for as long as the
// file system wants; when it returns, nothing of it reaches the loop, and
// its state goes with the thread. The work may look at its stop token to
// undo what it did for nobody (a file it made).
//
// Completions run on the loop's thread, and only for a task still wanted:
// the object that started the task is then still alive.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>

#include "services/error.h"

namespace vh {

class EventLoop;

class BackgroundTask {
 public:
  explicit BackgroundTask(EventLoop& loop) : loop_(loop) {}
  ~BackgroundTask() { cancel(); }
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  using Work = std::function<void(std::stop_token abandoned)>;
  // `error` is null when the work ended without raising.
  using Done = std::function<void(const SError* error)>;
  // Starts `work` on a thread of its own (a task still running is
  // abandoned first); `done` runs on the loop's thread once it ended.
  // Raises err::kOutOfMemory when no thread can be made.
  void start(Work work, Done done);
  // Abandons the task running now, if any.
  void cancel();
  bool running() const { return run_ != nullptr; }

 private:
  struct Run;
  static void finish(const std::shared_ptr<Run>& run);

  EventLoop& loop_;
  std::shared_ptr<Run> run_;
};

// Threads of background tasks that have not ended yet (abandoned ones
// included), and a wait for them all, at most `timeout_ms` of the real
// clock: true when none is left. For tests, and for a clean end.
size_t background_threads_running();
bool wait_for_background_threads(int64_t timeout_ms);

}  // namespace vh
