#pragma once
// Routines: C++ coroutines owned by a component and resumed once per frame, after the
// per-frame hooks. Starting one runs its body at once up to the first wait. Waits:
//   co_await WaitSeconds(s)      game (scaled) seconds; 0 resumes next frame
//   co_await WaitRealSeconds(s)  unscaled seconds
//   co_await WaitFrames(n)       n frames (NextFrame() is one)
//   co_await WaitUntil(pred)     checked once per frame, from the next frame on
//   co_await Other()             runs another routine to its end, then goes on
// A routine started from another one with StartRoutine runs side by side.
//
// Passing control between an awaiting routine and the one it awaits goes through the scheduler
// (the task's leaf and `transfer`), not through handles returned from await_suspend: that would
// need tail calls, which WebAssembly has only behind a flag some browsers lack.

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/coroutine.h"

namespace eng {

class Component;
struct RoutineTask;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    coro::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a routine from another routine runs it to its end.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(coro::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Weak view of a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool IsRunning() const;
  void Stop();

 private:
  std::weak_ptr<RoutineTask> task_;
};

enum class WaitKind { None, GameSeconds, RealSeconds, Frames, Until };

struct WaitCondition {
  WaitKind kind = WaitKind::None;
  double until = 0;        // game or real time
  std::int64_t frame = 0;  // frame the wait was registered in, or the frame to reach
  std::function<bool()> pred;
};

struct WaitAwaiter {
  WaitCondition cond;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};

WaitAwaiter WaitSeconds(double s);
WaitAwaiter WaitRealSeconds(double s);
WaitAwaiter WaitFrames(int n);
inline WaitAwaiter NextFrame() {
  return WaitFrames(1);
}
WaitAwaiter WaitUntil(std::function<bool()> pred);

struct RoutineTask {
  Component* owner = nullptr;
  Routine::Handle root;
  coro::coroutine_handle<> leaf;
  WaitCondition wait;
  bool transfer = false;  // the leaf changed hands without waiting: the scheduler resumes it
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  // Ends the routine now (destroying its frames); call only when it is not running.
  void Finish();
  ~RoutineTask();
};

// Runs the routines of one scene in start order.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine r);
  // Resumes every routine whose wait is over. Routines started meanwhile wait for next frame.
  void ResumeDue();
  void StopOwnedBy(Component* owner);
  void StopAll();
  std::size_t Count() const { return tasks_.size(); }

 private:
  void Run(RoutineTask& t);
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  int depth_ = 0;
};

}  // namespace eng
