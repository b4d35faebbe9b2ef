// The event loop core: timers, posted work, deferred completions, errors.
#include "framework/loop/event_loop.h"

#include <gtest/gtest.h>

#include "framework/loop/delete_later.h"

#include "services/deferred_ops.h"
#include "services/error.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Shared state for the `count` timer callback: the loop to restart on, the number of firings,
// whether to re-arm, and the timer's running flag as seen inside its own callback.
struct Counter {
  EventLoop* loop = nullptr;
  int calls = 0;
  bool restart = false;
  bool was_running = true;
};

// Records each firing and whether the timer still counted as running during its own callback; with
// `restart` set it re-arms a 100 ms one-shot only while calls < 3, so such a timer fires exactly
// three times.
void count(void* data, Timer* timer) {
  auto* c = static_cast<Counter*>(data);
  ++c->calls;
  c->was_running = timer->running;
  if (c->restart && c->calls < 3) c->loop->restart_timer(timer, 100, false);
}

TEST(Timers, OneShotIsStoppedBeforeItsCallbackAndMayRestart) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Counter c{&loop};
  c.restart = true;
  Timer* t = loop.create_timer(count, &c, 100, false);
  // With nothing left to run after the third call skips its restart, run_until returns even though
  // the predicate never holds.
  loop.run_until([&] { return false; });  // until nothing is left
  EXPECT_EQ(c.calls, 3);
  // A one-shot is already stopped when its callback runs, which is what lets the callback restart
  // it.
  EXPECT_FALSE(c.was_running);
  EXPECT_FALSE(t->running);
  loop.dispose_timer(t);
}

TEST(Timers, RepeatingTimerKeepsItsInterval) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Counter c{&loop};
  Timer* t = loop.create_timer(count, &c, 1000, true);
  uint64_t start = backend.now_ms();
  loop.run_until([&] { return c.calls == 5; });
  EXPECT_EQ(c.calls, 5);
  // Virtual time moves exactly to each due time: five firings at 1000 ms take the clock forward by
  // 5000 ms, so the repeats do not drift.
  EXPECT_EQ(backend.now_ms() - start, 5000u);
  // Unlike a one-shot, a repeating timer is still running inside its callback.
  EXPECT_TRUE(c.was_running);
  loop.stop_timer(t);
  loop.dispose_timer(t);
  loop.dispose_timer(t);  // a second dispose is ignored
  // A disposed timer cannot be used again; restarting it raises SError.
  EXPECT_THROW(loop.restart_timer(t, 10, false), SError);
}

TEST(Loop, CommandsTasksAndErrorsThatEscapeCallbacks) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  std::vector<uint32_t> commands;
  loop.set_command_dispatcher([&](uint32_t c) {
    commands.push_back(c);
    // The throw from command 2 must not stop the turn: command 3 and the posted task still run,
    // and the error goes to the reporter.
    if (c == 2) ThrowError(65546);
  });
  struct Sink {
    std::vector<uint32_t> codes;
  } sink;
  // The reporter is a plain function with a context pointer; it is cleared again after the run so
  // nothing later writes into this test's sink.
  SetErrorReporter([](void* s, const SError& e) { static_cast<Sink*>(s)->codes.push_back(e.code); }, &sink);
  loop.post_command(1);
  loop.post_command(2);
  loop.post_command(3);
  bool task_ran = false;
  loop.post_task([&] { task_ran = true; });
  loop.run_until([] { return false; });
  SetErrorReporter(nullptr, nullptr);
  EXPECT_EQ(commands, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(task_ran);
  EXPECT_EQ(sink.codes, std::vector<uint32_t>{65546});
}

struct Completions {
  std::vector<std::string> seen;
  RefPtr close_this;
  bool throw_once = false;
};

// Keeps the last path component; rfind gives npos on a path without '/', and npos + 1 wraps to 0,
// so the whole path is kept. Each call drops `close_this`, so the first completion closes whatever
// reference was parked there, and `throw_once` makes exactly one call raise.
void on_done(void* data, ItemRef* ref, uint32_t message) {
  auto* c = static_cast<Completions*>(data);
  EXPECT_EQ(message, kDeferredMessage);
  c->seen.push_back(ref->path.substr(ref->path.rfind('/') + 1));
  c->close_this.reset();
  if (c->throw_once) {
    c->throw_once = false;
    ThrowError(65543);
  }
}

TEST(Deferred, CompletionsRunOnALaterTurn) {
  test::TempDir dir;
  dir.mkdir("a");
  dir.mkdir("b");
  dir.write("a/file", "x");
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Completions c;
  RefPtr root(open_by_full_path(dir.path(), 0));
  RefPtr a(start_open_folder(Base::of(root.get()), {}, "a", 0, 0, on_done, &c));
  EXPECT_TRUE(c.seen.empty());  // nothing before the loop turns
  EXPECT_FALSE(open_done(a.get()));
  EXPECT_THROW(start_listing(a.get()), SError);  // an operation is pending
  // One turn is enough to deliver the open's completion.
  loop.run_once(false);
  EXPECT_EQ(c.seen, std::vector<std::string>{"a"});
  EXPECT_TRUE(open_done(a.get()));
  EXPECT_THROW(listing_done(a.get(), nullptr), SError);  // no listing was started
  start_listing(a.get());
  loop.run_once(false);
  FolderListing listing;
  ASSERT_TRUE(listing_done(a.get(), &listing));
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.name(listing.entries[0]), "file");
}

TEST(Deferred, ClosedReferencesAreNeverCalledBackAndErrorsDoNotStopTheDispatch) {
  test::TempDir dir;
  dir.mkdir("a");
  dir.mkdir("b");
  dir.mkdir("c");
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  Completions c;
  RefPtr root(open_by_full_path(dir.path(), 0));
  RefPtr a = start_open_folder(Base::of(root.get()), {}, "a", 0, 0, on_done, &c);
  RefPtr b = start_open_folder(Base::of(root.get()), {}, "b", 0, 0, on_done, &c);
  RefPtr cc = start_open_folder(Base::of(root.get()), {}, "c", 0, 0, on_done, &c);
  c.close_this = std::move(b);  // the first callback closes b, which is waiting in the same dispatch
  c.throw_once = true; // and raises: the dispatch goes on with c
  std::vector<uint32_t> reported;
  SetErrorReporter([](void* r, const SError& e) { static_cast<std::vector<uint32_t>*>(r)->push_back(e.code); },
                   &reported);
  loop.run_until([] { return false; });
  SetErrorReporter(nullptr, nullptr);
  // b was closed by a's callback before its own turn in the same dispatch, so it is never called
  // back, and the error raised in a's callback did not stop c's.
  EXPECT_EQ(c.seen, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(reported, std::vector<uint32_t>{65543});
  a.reset();
  cc.reset();
  // Once every reference is closed, no deferred entries are left behind.
  EXPECT_EQ(pending_deferred_count(), 0u);
}

// [SECTION] Deleting on a later turn

// Counts its deletions.
struct Doomed {
  // The destructor bumps this shared counter, so a test can see exactly when and how often
  // deletion happened.
  int* deleted;
  explicit Doomed(int* counter) : deleted(counter) {}
  ~Doomed() { ++*deleted; }
};

TEST(DeleteLater, TheObjectGoesOnTheNextTurnAndNotBefore) {
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  int deleted = 0;
  delete_later(loop, std::make_unique<Doomed>(&deleted));
  delete_later(loop, std::unique_ptr<Doomed>());  // nothing to delete
  EXPECT_EQ(deleted, 0);
  loop.run_until([] { return false; });
  EXPECT_EQ(deleted, 1);
}

// Objects still queued when the loop is destroyed are deleted by the loop, not leaked.
TEST(DeleteLater, TheObjectGoesWhenTheLoopNeverTurnsAgain) {
  int deleted = 0;
  {
    VirtualTimeBackend backend;
    EventLoop loop(backend);
    delete_later(loop, std::make_unique<Doomed>(&deleted));
    delete_later(loop, std::make_unique<Doomed>(&deleted));
  }
  EXPECT_EQ(deleted, 2);
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  delete_later(loop, std::make_unique<Doomed>(&deleted));
  // Dropping the queued tasks deletes the pending object at once, without a turn.
  loop.drop_tasks();
  EXPECT_EQ(deleted, 3);
  EXPECT_FALSE(loop.run_once(false));  // nothing left to run
}

}  // namespace
}  // namespace vh
