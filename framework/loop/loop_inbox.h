// The event loop's inbox for other threads: work that ran elsewhere (a
// background task) posts what the loop's thread is to do with its outcome.
//
// The inbox is shared: a thread that reports late (it was blocked in the
// kernel by a file system that stopped answering) may find the loop gone.
// The loop closes its inbox as it goes; posts to a closed inbox are
// refused, and the posted function is destroyed on the posting thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace vh {

class LoopBackend;

class LoopInbox {
 public:
  explicit LoopInbox(LoopBackend& backend) : backend_(&backend) {}
  LoopInbox(const LoopInbox&) = delete;
  LoopInbox& operator=(const LoopInbox&) = delete;

  // From any thread: queues `task` for the loop's thread and wakes the
  // loop. False when the loop is gone.
  bool post(std::function<void()> task);
  // On the loop's thread: everything posted so far, in order.
  std::deque<std::function<void()>> take();
  bool empty() const;
  // The loop goes: later posts are refused. What was posted and not taken
  // is returned, for the loop to drop on its own thread.
  std::deque<std::function<void()>> close();

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  LoopBackend* backend_;  // null once closed
};

}  // namespace vh
