// The loop's inbox for other threads.
#include "framework/loop/loop_inbox.h"

#include "framework/loop/event_loop.h"

namespace vh {

bool LoopInbox::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!backend_) return false;  // `task` goes when this returns, outside the lock
  tasks_.push_back(std::move(task));
  // Under the lock: the loop cannot close the inbox (and let its back end
  // go) meanwhile.
  backend_->wake_from_thread();
  return true;
}

std::deque<std::function<void()>> LoopInbox::take() {
  std::deque<std::function<void()>> out;
  std::lock_guard<std::mutex> lock(mutex_);
  out.swap(tasks_);
  return out;
}

bool LoopInbox::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.empty();
}

std::deque<std::function<void()>> LoopInbox::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  backend_ = nullptr;
  std::deque<std::function<void()>> out;
  out.swap(tasks_);
  return out;
}

}  // namespace vh
