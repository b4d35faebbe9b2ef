// The event loop: deferred completions, timers, posted commands and the quit
// flag, over a back end that knows how to wait.
//
// Everything runs on one thread. A turn of the loop first delivers the
// completions of deferred file-system operations (the wake-up message that
// the file layer posts), then posted commands, then what other threads
// posted to its inbox (the outcomes of background tasks), then the timers
// that are due; when nothing is ready it asks the back end to wait until the
// next timer or until something is posted. Errors escaping any callback are
// reported and the loop goes on.
//
// Work that may block in the kernel (a file system that stops answering)
// runs as a background task (background_task.h) on a thread of its own; the
// loop counts the tasks it waits for, so that run_until does not end while
// one is out.
//
// A scan is a long chain of deferred completions, each posting the next
// wake-up, so the loop never runs out of work and never waits. To keep the
// windows answering meanwhile, every deferred wake-up first takes one
// waiting platform message (a click, a key, a repaint) from the back end
// without blocking.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace vh {

// What the loop needs from the platform: a clock and a way to wait. The
// window back ends (SDL, headless) implement it and deliver their own events
// while waiting.
class LoopBackend {
 public:
  virtual ~LoopBackend() = default;
  // Milliseconds on a monotonic clock.
  virtual uint64_t now_ms() = 0;
  // Waits until an event arrives, `wake` is called, or `timeout_ms` passes;
  // a negative timeout waits without limit.
  virtual void wait(int64_t timeout_ms) = 0;
  // Ends a wait early; called when something is posted.
  virtual void wake() = 0;
  // Takes one waiting event, if any, and delivers it without blocking;
  // true when there was one.
  virtual bool poll_one() { return false; }
  // Ends a wait early from another thread (a background task reported).
  // The base ends the sleeps of sleep_until_thread_wake; a back end with
  // events of its own posts one instead.
  virtual void wake_from_thread();
  // Waits as wait() does while background tasks are out: without a limit,
  // until one reports. Back ends whose wait ends on wake_from_thread (one
  // with events of its own) keep this; one that waits otherwise sleeps
  // until the wake; one whose clock only moves when the loop waits first
  // gives the threads a moment of the real clock to report.
  virtual void wait_beside_threads(int64_t timeout_ms) { wait(timeout_ms); }

 protected:
  // Sleeps on the real clock until wake_from_thread is called (since the
  // last sleep) or `timeout_ms` passes (negative: no limit); true when
  // woken.
  bool sleep_until_thread_wake(int64_t timeout_ms);
  // What a virtual clock gives the threads before it moves on.
  static constexpr int64_t kThreadGraceMs = 50;

 private:
  std::mutex thread_wake_mutex_;
  std::condition_variable thread_wake_;
  bool thread_woken_ = false;
};

// A back end for tests and the command-line companion: no windows, a real
// monotonic clock, and waiting that sleeps.
class HeadlessBackend : public LoopBackend {
 public:
  uint64_t now_ms() override;
  void wait(int64_t timeout_ms) override;
  void wait_beside_threads(int64_t timeout_ms) override;
  void wake() override { woken_ = true; }

 private:
  bool woken_ = false;
};

// A back end whose clock only moves when the loop waits: waiting for a timer
// advances the clock to it at once. Timer behaviour is then exact and fast.
class VirtualTimeBackend : public LoopBackend {
 public:
  uint64_t now_ms() override { return now_; }
  void wait(int64_t timeout_ms) override {
    if (timeout_ms > 0) now_ += static_cast<uint64_t>(timeout_ms);
  }
  void wait_beside_threads(int64_t timeout_ms) override {
    if (timeout_ms != 0 && sleep_until_thread_wake(timeout_ms < 0 ? -1 : kThreadGraceMs)) return;
    wait(timeout_ms);
  }
  void wake() override {}
  void advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_ = 1'000'000;
};

struct Timer;
using TimerCallback = void (*)(void* data, Timer* timer);

struct Timer {
  static constexpr uint32_t kValidMark = 0x1F0D2B21;
  uint32_t mark = kValidMark;
  TimerCallback callback = nullptr;
  void* data = nullptr;
  uint32_t interval_ms = 0;
  bool repeat = false;
  bool running = false;
  uint64_t due_ms = 0;
};

class LoopInbox;

class EventLoop {
 public:
  explicit EventLoop(LoopBackend& backend);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The loop the file layer's deferred operations wake (the most recently
  // created one that is still alive).
  static EventLoop* current();

  LoopBackend& backend() { return backend_; }

  // Posts the wake-up message of the deferred file-system operations.
  void post_deferred_wakeup();
  // Posts a command for the application's command dispatcher.
  void post_command(uint32_t command);
  void set_command_dispatcher(std::function<void(uint32_t)> dispatcher);
  // Runs a function on a later turn.
  void post_task(std::function<void()> task);
  // Lets the posted tasks go without running them, tasks posted meanwhile
  // too; what they own goes with them. The owner of the loop calls it while
  // what those tasks refer to is still whole.
  void drop_tasks();
  // Where other threads post; it outlives the loop (posts are refused once
  // the loop is gone).
  const std::shared_ptr<LoopInbox>& inbox() const { return inbox_; }
  // A background task the loop waits for started, or ended (reported or
  // was abandoned).
  void background_started() { ++background_; }
  void background_ended() {
    if (background_ > 0) --background_;
  }
  size_t background_count() const { return background_; }

  // Timers. Stop and dispose ignore records without the mark; restart raises
  // err::kInvalidObject for them. A one-shot timer is stopped before its callback runs.
  Timer* create_timer(TimerCallback callback, void* data, uint32_t interval_ms, bool repeat);
  void restart_timer(Timer* timer, uint32_t interval_ms, bool repeat);
  void stop_timer(Timer* timer);
  void dispose_timer(Timer* timer);

  // Runs until the quit flag is set.
  void run();
  // One turn: returns whether anything ran. With `block`, waits for the next
  // timer or posted work when nothing is ready.
  bool run_once(bool block);
  // Runs turns until `done` holds or nothing is left to do (no posted work
  // and no running timers).
  void run_until(const std::function<bool()>& done);

  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }
  // Something is ready to run, or a background task is still out.
  bool has_pending_work() const;

 private:
  bool has_ready_work() const;
  bool run_inbox();
  bool run_timers();
  int64_t time_to_next_timer();

  LoopBackend& backend_;
  EventLoop* previous_current_;
  bool quit_ = false;
  uint32_t deferred_wakeups_ = 0;
  std::deque<uint32_t> commands_;
  std::deque<std::function<void()>> tasks_;
  std::shared_ptr<LoopInbox> inbox_;
  size_t background_ = 0;
  std::function<void(uint32_t)> dispatcher_;
  std::list<Timer*> timers_;  // running timers
  std::list<std::unique_ptr<Timer>> owned_timers_;
};

}  // namespace vh
