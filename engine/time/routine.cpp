/*
 * Starting a routine resumes it at once, and a later pass over the task list resumes those whose
 * wait is over. A suspending coroutine doesn't resume another itself: it writes the next handle or
 * the wait into the task in g_current, and the loop in Run acts on that. The task's flags decide
 * when its frame may be destroyed and its list entry dropped.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
RoutineTask* g_current = nullptr;  // the task being resumed (routines run on one thread)
}

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (!g_current) return;  // routines run only from the scheduler
  // A continuation means another routine awaits this one, so the task goes on with that parent;
  // without one the root itself has ended.
  if (const coro::coroutine_handle<> c = h.promise().continuation) {
    g_current->leaf = c;
    g_current->transfer = true;
  } else {
    g_current->finished = true;
  }
}

// Swallowing the exception lets the coroutine reach its final suspend, so an awaiting parent goes
// on as if this routine had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void Routine::await_suspend(coro::coroutine_handle<> parent) noexcept {
  h_.promise().continuation = parent;
  if (!g_current) return;  // routines run only from the scheduler
  g_current->leaf = h_;
  g_current->transfer = true;
}

void WaitAwaiter::await_suspend(coro::coroutine_handle<> h) noexcept {
  if (!g_current) return;  // awaited outside a scheduler: cannot happen through StartRoutine
  g_current->leaf = h;
  g_current->wait = std::move(cond);
  // For Frames the count becomes the frame to reach: 3 registered in frame 10 gives 13. Other
  // kinds store the current frame, and ResumeDue needs a later one, so WaitSeconds(0) cannot
  // resume within the same frame.
  g_current->wait.frame = g_current->wait.kind == WaitKind::Frames
                              ? Time::frameCount() + g_current->wait.frame
                              : Time::frameCount();
}

WaitAwaiter WaitSeconds(double s) {
  return {WaitCondition{WaitKind::GameSeconds, Time::time() + s, 0, {}}};
}
WaitAwaiter WaitRealSeconds(double s) {
  return {WaitCondition{WaitKind::RealSeconds, Time::unscaledTime() + s, 0, {}}};
}
WaitAwaiter WaitFrames(int n) {
  return {WaitCondition{WaitKind::Frames, 0, n < 1 ? 1 : n, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {WaitCondition{WaitKind::Until, 0, 0, std::move(pred)}};
}

RoutineTask::~RoutineTask() {
  if (root) root.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto t = task_.lock();
  return t && !t->finished;
}

void RoutineHandle::Stop() {
  if (auto t = task_.lock()) {
    // A coroutine's frame must not be destroyed while it executes, so Run carries out the request
    // once the routine suspends.
    if (t->running) {
      t->stopRequested = true;
    } else if (!t->finished) {
      t->Finish();
    }
  }
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r) {
  if (!r.valid()) return {};
  auto t = std::make_shared<RoutineTask>();
  t->owner = owner;
  t->root = r.release();
  t->leaf = t->root;
  if (owner) ++owner->routineCount_;
  tasks_.push_back(t);
  Run(*t);
  return RoutineHandle(t);
}

void RoutineScheduler::Run(RoutineTask& t) {
  // A routine that starts another nests Run, so the outer task is put back afterwards for its own
  // awaits.
  RoutineTask* saved = g_current;
  g_current = &t;
  t.running = true;
  t.wait = {};
  t.transfer = false;
  t.leaf.resume();
  // A loop rather than nested resumes: a routine awaiting routines does not grow the stack.
  while (t.transfer) {
    t.transfer = false;
    t.leaf.resume();
  }
  t.running = false;
  g_current = saved;
  if (t.root.done()) t.finished = true;
  if (t.finished || t.stopRequested) t.Finish();
}

// Clearing owner and root makes a repeated call harmless: the owner's count drops once and the
// frame is destroyed once.
void RoutineTask::Finish() {
  if (owner) --owner->routineCount_;
  owner = nullptr;
  finished = true;
  if (root) {
    root.destroy();
    root = {};
  }
}

void RoutineScheduler::ResumeDue() {
  ++depth_;
  const std::int64_t frame = Time::frameCount();
  // Indexing up to the size taken here survives a push_back by a routine that starts another, and
  // leaves the new one for a later pass.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Most tasks are still waiting: decide on the raw task, and hold a reference only for the
    // one that runs (it may be stopped and dropped while it does).
    const RoutineTask* peek = tasks_[i].get();
    if (peek->finished || peek->running) continue;
    const WaitCondition& w = peek->wait;
    bool due = false;
    switch (w.kind) {
      case WaitKind::None:
        due = false;
        break;
      case WaitKind::GameSeconds:
        due = frame > w.frame && Time::time() >= w.until;
        break;
      case WaitKind::RealSeconds:
        due = frame > w.frame && Time::unscaledTime() >= w.until;
        break;
      case WaitKind::Frames:
        due = frame >= w.frame;
        break;
      case WaitKind::Until:
        due = frame > w.frame && w.pred && w.pred();
        break;
    }
    if (due) {
      std::shared_ptr<RoutineTask> t = tasks_[i];
      Run(*t);
    }
  }
  --depth_;
  if (depth_ == 0) {
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
  }
}

void RoutineScheduler::StopOwnedBy(Component* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  for (auto& t : tasks_) {
    if (t->owner != owner || t->finished) continue;
    if (t->running) {
      t->stopRequested = true;
    } else {
      t->Finish();
    }
  }
  // During ResumeDue entries must stay, since erasing would shift the indexes it walks; it drops
  // them itself when its outermost pass ends.
  if (depth_ == 0) std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

void RoutineScheduler::StopAll() {
  for (auto& t : tasks_) {
    if (!t->finished && !t->running) t->Finish();
  }
  if (depth_ == 0) std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

}  // namespace eng
