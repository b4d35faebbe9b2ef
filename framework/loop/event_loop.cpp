// The event loop and its timers.
#include "framework/loop/event_loop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "framework/loop/loop_inbox.h"
#include "services/deferred_ops.h"
#include "services/error.h"

namespace vh {
namespace {

EventLoop* g_current = nullptr;

void wake_current_loop() {
  if (g_current) g_current->post_deferred_wakeup();
}

// Runs a callback at the edge of an event: whatever escapes is reported.
template <typename F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
    ReportError(current_exception_as_error());
  }
}

}  // namespace

void LoopBackend::wake_from_thread() {
  std::lock_guard<std::mutex> lock(thread_wake_mutex_);
  thread_woken_ = true;
  thread_wake_.notify_all();
}

bool LoopBackend::sleep_until_thread_wake(int64_t timeout_ms) {
  std::unique_lock<std::mutex> lock(thread_wake_mutex_);
  auto woken = [this] { return thread_woken_; };
  if (timeout_ms < 0) thread_wake_.wait(lock, woken);
  else thread_wake_.wait_for(lock, std::chrono::milliseconds(timeout_ms), woken);
  return std::exchange(thread_woken_, false);
}

uint64_t HeadlessBackend::now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1'000'000;
}

void HeadlessBackend::wait(int64_t timeout_ms) {
  // Nothing but posts, timers and other threads can wake a headless loop,
  // and posts happen on this thread before the wait: a pending wake returns
  // at once.
  if (woken_) {
    woken_ = false;
    return;
  }
  if (timeout_ms <= 0) return;
  sleep_until_thread_wake(timeout_ms);
}

void HeadlessBackend::wait_beside_threads(int64_t timeout_ms) {
  if (timeout_ms < 0) sleep_until_thread_wake(-1);
  else wait(timeout_ms);
}

EventLoop::EventLoop(LoopBackend& backend)
    : backend_(backend), previous_current_(g_current), inbox_(std::make_shared<LoopInbox>(backend)) {
  g_current = this;
  set_deferred_wakeup(wake_current_loop);
}

EventLoop::~EventLoop() {
  if (g_current == this) g_current = previous_current_;
  for (auto& t : owned_timers_) t->mark = 0;
  // Threads that report from now on find the inbox closed; what they
  // posted and nobody ran goes here.
  std::deque<std::function<void()>> unrun = inbox_->close();
  unrun.clear();
}

EventLoop* EventLoop::current() { return g_current; }

void EventLoop::post_deferred_wakeup() {
  ++deferred_wakeups_;
  backend_.wake();
}

void EventLoop::post_command(uint32_t command) {
  commands_.push_back(command);
  backend_.wake();
}

void EventLoop::set_command_dispatcher(std::function<void(uint32_t)> dispatcher) {
  dispatcher_ = std::move(dispatcher);
}

void EventLoop::post_task(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  backend_.wake();
}

void EventLoop::drop_tasks() {
  while (!tasks_.empty()) {
    std::deque<std::function<void()>> dropped;
    dropped.swap(tasks_);
  }
}

Timer* EventLoop::create_timer(TimerCallback callback, void* data, uint32_t interval_ms, bool repeat) {
  if (!callback) ThrowError(err::kInvalidValue);
  auto timer = std::make_unique<Timer>();
  timer->callback = callback;
  timer->data = data;
  Timer* t = timer.get();
  owned_timers_.push_back(std::move(timer));
  restart_timer(t, interval_ms, repeat);
  return t;
}

void EventLoop::restart_timer(Timer* timer, uint32_t interval_ms, bool repeat) {
  if (!timer) ThrowError(err::kInvalidValue);
  if (timer->mark != Timer::kValidMark) ThrowError(err::kInvalidObject);
  timer->interval_ms = interval_ms;
  timer->repeat = repeat;
  timer->due_ms = backend_.now_ms() + interval_ms;
  if (!timer->running) {
    timer->running = true;
    timers_.push_back(timer);
  }
}

void EventLoop::stop_timer(Timer* timer) {
  if (!timer || timer->mark != Timer::kValidMark || !timer->running) return;
  timer->running = false;
  timers_.remove(timer);
}

void EventLoop::dispose_timer(Timer* timer) {
  if (!timer || timer->mark != Timer::kValidMark) return;
  stop_timer(timer);
  // The record stays allocated (without its mark) until the loop goes, so a
  // stale pointer is recognised as dead instead of reading freed memory.
  timer->mark = 0;
}

bool EventLoop::run_timers() {
  uint64_t now = backend_.now_ms();
  // Collect first: callbacks may create, stop or dispose timers.
  std::vector<Timer*> due;
  for (Timer* t : timers_)
    if (t->due_ms <= now) due.push_back(t);
  for (Timer* t : due) {
    if (t->mark != Timer::kValidMark || !t->running || t->due_ms > now) continue;
    if (t->repeat) t->due_ms = now + std::max<uint32_t>(t->interval_ms, 1);
    else stop_timer(t);
    guarded([&] { t->callback(t->data, t); });
  }
  return !due.empty();
}

int64_t EventLoop::time_to_next_timer() {
  if (timers_.empty()) return -1;
  uint64_t now = backend_.now_ms();
  uint64_t next = UINT64_MAX;
  for (Timer* t : timers_) next = std::min(next, t->due_ms);
  return next <= now ? 0 : static_cast<int64_t>(next - now);
}

bool EventLoop::has_ready_work() const {
  return deferred_wakeups_ > 0 || !commands_.empty() || !tasks_.empty() || !inbox_->empty();
}

bool EventLoop::has_pending_work() const { return has_ready_work() || background_ > 0; }

bool EventLoop::run_inbox() {
  std::deque<std::function<void()>> posted = inbox_->take();
  for (std::function<void()>& task : posted) guarded(task);
  return !posted.empty();
}

bool EventLoop::run_once(bool block) {
  bool ran = false;
  if (deferred_wakeups_ > 0) {
    --deferred_wakeups_;
    // One waiting platform message goes first, so that input and repaints
    // keep flowing while completions chain one after another.
    guarded([this] { backend_.poll_one(); });
    guarded([] { dispatch_deferred_operations(); });
    ran = true;
  }
  if (!commands_.empty()) {
    uint32_t command = commands_.front();
    commands_.pop_front();
    if (dispatcher_) guarded([&] { dispatcher_(command); });
    ran = true;
  }
  if (!tasks_.empty()) {
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    guarded(task);
    ran = true;
  }
  if (run_inbox()) ran = true;
  if (run_timers()) ran = true;
  if (!ran && block && !quit_ && !has_ready_work()) {
    if (background_ > 0) backend_.wait_beside_threads(time_to_next_timer());
    else backend_.wait(time_to_next_timer());
  }
  return ran;
}

void EventLoop::run() {
  while (!quit_) run_once(true);
}

void EventLoop::run_until(const std::function<bool()>& done) {
  while (!quit_ && !done()) {
    if (!has_pending_work() && timers_.empty()) return;
    run_once(true);
  }
}

}  // namespace vh
