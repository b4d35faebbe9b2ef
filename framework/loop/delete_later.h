// An object that may be in the middle of one of its own calls (a window
// whose command handler is running) goes away on a later turn of the loop.
// The posted task owns it from the start: it is deleted when the task runs,
// or with the task when the loop lets its tasks go without running them.
#pragma once

#include <memory>

#include "framework/loop/event_loop.h"

namespace vh {

template <typename T, typename Deleter>
void delete_later(EventLoop& loop, std::unique_ptr<T, Deleter> object) {
  if (!object) return;
  // A task must be copyable; the object has one owner whichever copy runs.
  std::shared_ptr<T> owned(std::move(object));
  loop.post_task([owned]() mutable { owned.reset(); });
}

}  // namespace vh
