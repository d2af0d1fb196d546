#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace hl {

// What a suspended routine waits for before the frame loop resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, Until };
  Kind kind = Kind::NextFrame;
  double until = 0.0;           // scene time (game or real) at which the wait ends
  std::uint64_t frame = 0;      // frame in which the routine suspended; it resumes in a later one
  std::function<bool()> ready;  // for Kind::Until
};

// A timed routine: a coroutine started on a component with Component::StartRoutine.
// `co_await WaitForSeconds(s)`, `co_await NextFrame()`, `co_await WaitUntil(f)` and
// `co_await AnotherRoutine()` suspend it; the scene resumes it from the frame loop.
class Routine {
 public:
  struct promise_type;
  using CoHandle = co::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    CoHandle parent;  // the routine that awaits this one
    CoHandle child;   // the routine this one awaits

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    co::suspend_always initial_suspend() const noexcept { return {}; }
    // A finished routine stays suspended; whoever drives it resumes the awaiting parent.
    co::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  struct ChildAwaiter;
  ChildAwaiter operator co_await() && noexcept;

  // The innermost routine that this one is waiting on (itself when it awaits no other).
  CoHandle Leaf() const;
  // Resumes the innermost routine, then every awaiting parent whose child has just finished,
  // until one waits again, the outermost ends, or `stop` turns true.
  void Resume(const bool& stop) const;

 private:
  explicit Routine(CoHandle handle) : handle_(handle) {}
  CoHandle handle_;
};

// Awaiting another routine runs it in place; the awaiting one resumes when it ends.
struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return child.done(); }
  bool await_suspend(CoHandle parent) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{std::move(*this)}; }

// A wait of no number of seconds ends on the next frame, with a log line, as a negative one
// does; an infinite one lasts until its routine is dropped.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle routine) const noexcept;
  void await_resume() const noexcept {}
};

// Waits in real time, which keeps running while the time scale is 0.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle routine) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle routine) const noexcept;
  void await_resume() const noexcept {}
};

// Checked once every frame from the next one on.
struct WaitUntil {
  std::function<bool()> ready;
  bool await_ready() const { return ready(); }
  void await_suspend(Routine::CoHandle routine) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace hl
