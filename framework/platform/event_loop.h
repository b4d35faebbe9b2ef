// The event loop: deferred completions, timers, posted commands and the quit
// flag, over a back end that knows how to wait.
//
// Everything runs on one thread. A turn of the loop first delivers the
// completions of deferred file-system operations (the wake-up message that
// the file layer posts), then posted commands, then the timers that are due;
// when nothing is ready it asks the back end to wait until the next timer or
// until something is posted. Errors escaping any callback are reported and
// the loop goes on.
//
// A scan is a long chain of deferred completions, each posting the next
// wake-up, so the loop never runs out of work and never waits. To keep the
// windows answering meanwhile, every deferred wake-up first takes one
// waiting platform message (a click, a key, a repaint) from the back end
// without blocking.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>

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
};

// A back end for tests and the command-line companion: no windows, a real
// monotonic clock, and waiting that sleeps.
class HeadlessBackend : public LoopBackend {
 public:
  uint64_t now_ms() override;
  void wait(int64_t timeout_ms) override;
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

  // Timers. Stop and dispose ignore records without the mark; restart raises
  // 65561 for them. A one-shot timer is stopped before its callback runs.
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
  void reset_quit() { quit_ = false; }
  bool has_pending_work() const;

 private:
  bool run_timers();
  int64_t time_to_next_timer();

  LoopBackend& backend_;
  EventLoop* previous_current_;
  bool quit_ = false;
  uint32_t deferred_wakeups_ = 0;
  std::deque<uint32_t> commands_;
  std::deque<std::function<void()>> tasks_;
  std::function<void(uint32_t)> dispatcher_;
  std::list<Timer*> timers_;  // running timers
  std::list<std::unique_ptr<Timer>> owned_timers_;
};

}  // namespace vh
