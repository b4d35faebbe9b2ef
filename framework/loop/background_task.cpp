// Background tasks: a detached thread per task, its outcome posted to the
// loop's inbox.
#include "framework/loop/background_task.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "framework/loop/event_loop.h"
#include "framework/loop/loop_inbox.h"

namespace vh {
namespace {

// The threads not ended yet. Never destroyed: a thread that returns from
// the kernel while the program ends still finds it.
struct ThreadCount {
  std::mutex mutex;
  std::condition_variable ended;
  size_t running = 0;
};

ThreadCount& thread_count() {
  static ThreadCount* count = new ThreadCount;
  return *count;
}

void thread_started() {
  std::lock_guard<std::mutex> lock(thread_count().mutex);
  ++thread_count().running;
}

void thread_ended() {
  ThreadCount& c = thread_count();
  std::lock_guard<std::mutex> lock(c.mutex);
  --c.running;
  c.ended.notify_all();
}

}  // namespace

struct BackgroundTask::Run {
  Work work;                           // the thread's (it drops it when done)
  Done done;                           // the loop thread's
  std::stop_source stop;
  std::optional<SError> error;         // written by the thread before it posts
  BackgroundTask* owner = nullptr;     // loop thread only; null once abandoned or finished
};

void BackgroundTask::start(Work work, Done done) {
  cancel();
  auto run = std::make_shared<Run>();
  run->work = std::move(work);
  run->done = std::move(done);
  std::shared_ptr<LoopInbox> inbox = loop_.inbox();
  thread_started();
  try {
    std::thread([run, inbox]() mutable {
      try {
        run->work(run->stop.get_token());
      } catch (...) {
        run->error = current_exception_as_error();
      }
      // What the work held goes here, on this thread.
      run->work = nullptr;
      if (!run->stop.stop_requested()) inbox->post([run] { finish(run); });
      run.reset();
      inbox.reset();
      thread_ended();
    }).detach();
  } catch (const std::system_error&) {
    thread_ended();
    ThrowError(err::kOutOfMemory);
  }
  run->owner = this;
  run_ = std::move(run);
  loop_.background_started();
}

void BackgroundTask::cancel() {
  if (!run_) return;
  run_->owner = nullptr;
  run_->stop.request_stop();
  run_->done = nullptr;
  run_.reset();
  loop_.background_ended();
}

void BackgroundTask::finish(const std::shared_ptr<Run>& run) {
  BackgroundTask* owner = run->owner;
  if (!owner) return;  // abandoned after the thread posted
  run->owner = nullptr;
  owner->run_.reset();
  owner->loop_.background_ended();
  // The completion may start the task again or let its owner go: nothing
  // of the owner is used after it.
  Done done = std::move(run->done);
  const SError* error = run->error ? &*run->error : nullptr;
  if (done) done(error);
}

size_t background_threads_running() {
  std::lock_guard<std::mutex> lock(thread_count().mutex);
  return thread_count().running;
}

bool wait_for_background_threads(int64_t timeout_ms) {
  ThreadCount& c = thread_count();
  std::unique_lock<std::mutex> lock(c.mutex);
  return c.ended.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return c.running == 0; });
}

}  // namespace vh
