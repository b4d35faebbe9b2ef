// A file system that stops answering, for tests, through the file layer's
// hook: every look at a path at or under a folder blocks while the gate is
// shut, on whichever thread makes it, until the test opens the gate. Going
// out of scope opens it and waits for the threads it held to end.
#pragma once

#include <memory>
#include <string>

namespace vh::test {

class StallGate {
 public:
  // Installs the hook, shut, for `folder` and everything under it.
  explicit StallGate(std::string folder);
  ~StallGate();
  StallGate(const StallGate&) = delete;
  StallGate& operator=(const StallGate&) = delete;

  // Lets the held threads go on (and every later look through).
  void open();
  // Threads held now, and how many were ever held.
  size_t held() const;
  size_t ever_held() const;
  // Waits (on the real clock, at most `timeout_ms`) until a thread is held.
  bool wait_until_held(int timeout_ms) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vh::test
