// Background tasks: work on a thread of its own, its outcome back on the
// loop's thread; abandoned work that returns late touches nothing; the
// loop goes on turning (timers fire) while a task is blocked.
#include "framework/loop/background_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "framework/loop/event_loop.h"
#include "framework/loop/loop_inbox.h"

namespace vh {
namespace {

// Holds a thread until the test lets it go.
struct Latch {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool entered = false;

  void hold() {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
  }
  void let_go() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  bool wait_entered() {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; });
  }
};

TEST(BackgroundTask, TheWorkRunsElsewhereAndItsOutcomeComesBackOnTheLoopsThread) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  BackgroundTask task(loop);
  auto worked_on = std::make_shared<std::thread::id>();
  std::thread::id done_on;
  int done = 0;
  task.start([worked_on](std::stop_token) { *worked_on = std::this_thread::get_id(); },
             [&](const SError* error) {
               EXPECT_EQ(error, nullptr);
               done_on = std::this_thread::get_id();
               ++done;
             });
  EXPECT_TRUE(task.running());
  EXPECT_TRUE(loop.has_pending_work());
  // Nothing is ready, but the loop waits for the task.
  loop.run_until([] { return false; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(task.running());
  EXPECT_EQ(loop.background_count(), 0u);
  EXPECT_NE(*worked_on, std::this_thread::get_id());
  EXPECT_EQ(done_on, std::this_thread::get_id());
}

TEST(BackgroundTask, AnErrorOfTheWorkReachesTheCompletion) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  BackgroundTask task(loop);
  uint32_t code = 0;
  task.start([](std::stop_token) { ThrowErrorAbout(err::kNoSuchItemFs, "/gone"); },
             [&](const SError* error) {
               ASSERT_NE(error, nullptr);
               code = error->code;
               EXPECT_EQ(error->subject, "/gone");
             });
  loop.run_until([] { return false; });
  EXPECT_EQ(code, err::kNoSuchItemFs);
}

TEST(BackgroundTask, AnAbandonedTaskIsNotWaitedForAndNothingOfItComesBack) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  auto latch = std::make_shared<Latch>();
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  int done = 0;
  {
    BackgroundTask task(loop);
    task.start(
        [latch, stopped](std::stop_token abandoned) {
          latch->hold();
          *stopped = abandoned.stop_requested();
        },
        [&](const SError*) { ++done; });
    ASSERT_TRUE(latch->wait_entered());
    // The task object goes while its thread is blocked.
  }
  EXPECT_EQ(loop.background_count(), 0u);
  loop.run_until([] { return false; });  // returns at once
  latch->let_go();
  ASSERT_TRUE(wait_for_background_threads(10'000));
  loop.run_until([] { return false; });
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(*stopped) << "the work was not told it was abandoned";
  EXPECT_FALSE(loop.has_pending_work());
}

TEST(BackgroundTask, StartingAgainAbandonsTheTaskRunningNow) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  BackgroundTask task(loop);
  auto latch = std::make_shared<Latch>();
  std::vector<int> done;
  task.start([latch](std::stop_token) { latch->hold(); }, [&](const SError*) { done.push_back(1); });
  ASSERT_TRUE(latch->wait_entered());
  task.start([](std::stop_token) {}, [&](const SError*) { done.push_back(2); });
  EXPECT_EQ(loop.background_count(), 1u);
  loop.run_until([] { return false; });
  latch->let_go();
  ASSERT_TRUE(wait_for_background_threads(10'000));
  loop.run_until([] { return false; });
  EXPECT_EQ(done, std::vector<int>{2});
}

TEST(BackgroundTask, TimersFireWhileATaskIsBlocked) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  BackgroundTask task(loop);
  auto latch = std::make_shared<Latch>();
  int done = 0;
  task.start([latch](std::stop_token) { latch->hold(); }, [&](const SError*) { ++done; });
  ASSERT_TRUE(latch->wait_entered());
  int fired = 0;
  Timer* timer = loop.create_timer([](void* data, Timer*) { ++*static_cast<int*>(data); }, &fired, 1000, true);
  for (int turn = 0; turn < 1000 && fired < 3; ++turn) loop.run_once(true);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(task.running());
  loop.dispose_timer(timer);
  latch->let_go();
  loop.run_until([] { return false; });
  EXPECT_EQ(done, 1);
}

TEST(BackgroundTask, AReportToALoopThatIsGoneIsDroppedOnTheReportingThread) {
  auto backend = std::make_unique<VirtualTimeBackend>();
  auto loop = std::make_unique<EventLoop>(*backend);
  std::shared_ptr<LoopInbox> inbox = loop->inbox();
  auto kept = std::make_shared<int>(7);
  EXPECT_TRUE(inbox->post([kept] {}));
  EXPECT_EQ(kept.use_count(), 2);
  loop.reset();  // what was posted and not run goes with the loop
  EXPECT_EQ(kept.use_count(), 1);
  std::thread late([&] { EXPECT_FALSE(inbox->post([kept] {})); });
  late.join();
  EXPECT_EQ(kept.use_count(), 1);
}

// A real-clock back end that lets the task go just as the loop starts
// waiting for it: the report must end that wait, however the two meet.
struct ReleasingBackend : HeadlessBackend {
  std::function<void()> before_wait;
  int waits = 0;
  void wait_beside_threads(int64_t timeout_ms) override {
    ++waits;
    if (before_wait) before_wait();
    HeadlessBackend::wait_beside_threads(timeout_ms);
  }
};

TEST(BackgroundTask, AReportFromAnotherThreadEndsAWaitWithoutALimit) {
  ReleasingBackend backend;
  EventLoop loop(backend);
  BackgroundTask task(loop);
  auto latch = std::make_shared<Latch>();
  int done = 0;
  task.start([latch](std::stop_token) { latch->hold(); }, [&](const SError*) { ++done; });
  ASSERT_TRUE(latch->wait_entered());
  backend.before_wait = [&] { latch->let_go(); };
  // No timer and nothing ready: the loop waits on the real clock, without
  // a limit, until the task reports.
  loop.run_until([&] { return done == 1; });
  EXPECT_EQ(done, 1);
  EXPECT_GE(backend.waits, 1);
}

// A back end with events of its own (as SDL's): a report from another
// thread is one of its events, and its own wait ends on it.
struct OwnEventsBackend : LoopBackend {
  std::mutex mutex;
  std::condition_variable arrived;
  int events = 0;
  uint64_t now_ms() override { return 0; }
  void wake() override {}
  void wake_from_thread() override {
    std::lock_guard<std::mutex> lock(mutex);
    ++events;
    arrived.notify_all();
  }
  void wait(int64_t timeout_ms) override {
    std::unique_lock<std::mutex> lock(mutex);
    auto any = [&] { return events > 0; };
    if (timeout_ms < 0) arrived.wait(lock, any);
    else arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms), any);
    events = 0;
  }
};

TEST(BackgroundTask, ABackEndWithEventsOfItsOwnIsWokenByTheReport) {
  OwnEventsBackend backend;
  // The wake comes first: the wait for the threads must take it as any
  // event of the back end's (it once slept on another signal, for ever).
  backend.wake_from_thread();
  auto waited = std::async(std::launch::async, [&] { backend.wait_beside_threads(-1); });
  bool ended = waited.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) backend.LoopBackend::wake_from_thread();  // lets the stuck wait go
  waited.wait();
  EXPECT_TRUE(ended) << "the wait did not end on the back end's own event";
}

}  // namespace
}  // namespace vh
