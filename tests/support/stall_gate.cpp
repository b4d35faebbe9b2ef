// The stall gate: a condition variable behind the file layer's hook.
#include "support/stall_gate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "framework/loop/background_task.h"
#include "services/file_system_hook.h"

namespace vh::test {

// Shared by the gate and its hook; the mutex guards shut, held and ever_held, and the one
// condition variable wakes both the held threads when the gate opens and the waiters on `held`.
struct StallGate::State {
  std::string folder;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool shut = true;
  size_t held = 0;
  size_t ever_held = 0;

  // For folder "/d/SLOW": "/d/SLOW" and "/d/SLOW/x" are covered, "/d/SLOWER" is not, because the
  // next character must be '/'.
  bool covers(const std::string& path) const {
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
  }
};

StallGate::StallGate(std::string folder) : state_(std::make_shared<State>()) {
  state_->folder = std::move(folder);
  // The hook holds the state: a thread that leaves it late finds it still.
  std::shared_ptr<State> state = state_;
  set_file_system_hook([state](const std::string& path) {
    if (!state->covers(path)) return;
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->shut) return;
    // Notify after counting, so wait_until_held wakes as soon as a thread is held.
    ++state->held;
    ++state->ever_held;
    state->changed.notify_all();
    state->changed.wait(lock, [&] { return !state->shut; });
    // Notify again after release, so the count seen by held() drops without a poll.
    --state->held;
    state->changed.notify_all();
  });
}

StallGate::~StallGate() {
  // Opening before removing the hook lets held threads leave; the wait for background threads (up
  // to 10,000 ms) has its result ignored.
  open();
  set_file_system_hook(nullptr);
  wait_for_background_threads(10'000);
}

void StallGate::open() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->shut = false;
  state_->changed.notify_all();
}

size_t StallGate::held() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->held;
}

size_t StallGate::ever_held() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->ever_held;
}

bool StallGate::wait_until_held(int timeout_ms) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // True at once if a thread is already held; false on timeout.
  return state_->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return state_->held > 0; });
}

}  // namespace vh::test
