#pragma once
// Routines: coroutines owned by a behaviour, resumed by the world after the frame's updates once their wait
// is over. They stop when their owner is destroyed or its object is deactivated.
//
//   Routine RandomSound::playLater() { co_await WaitForSeconds{1}; source->play(); }
//   startRoutine(playLater());

#include <coroutine>
#include <functional>

namespace nw {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Until };

struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;                 // game or real time at which the wait is over
  std::function<bool()> predicate;  // for WaitKind::Until
  int frame = 0;                    // frame in which the wait began
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over (the world owns it from then on).
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

namespace detail {
template <typename Setup>
struct WaitAwaiter {
  Setup setup;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { setup(h.promise().wait); }
  void await_resume() const noexcept {}
};
void beginWait(RoutineWait& w, WaitKind kind, double seconds);
}  // namespace detail

/// Waits the given seconds of game time (stands still while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  auto operator co_await() const {
    float s = seconds;
    auto setup = [s](RoutineWait& w) { detail::beginWait(w, WaitKind::GameSeconds, s); };
    return detail::WaitAwaiter<decltype(setup)>{setup};
  }
};

/// Waits the given seconds of real time (runs on while the game is frozen).
struct WaitForSecondsRealtime {
  float seconds;
  auto operator co_await() const {
    float s = seconds;
    auto setup = [s](RoutineWait& w) { detail::beginWait(w, WaitKind::RealSeconds, s); };
    return detail::WaitAwaiter<decltype(setup)>{setup};
  }
};

/// Waits until the next frame's routine pass.
struct NextFrame {
  auto operator co_await() const {
    auto setup = [](RoutineWait& w) { detail::beginWait(w, WaitKind::NextFrame, 0); };
    return detail::WaitAwaiter<decltype(setup)>{setup};
  }
};

/// Waits until the predicate holds (checked once per frame, from the next frame on).
struct WaitUntil {
  std::function<bool()> predicate;
  auto operator co_await() const {
    auto p = predicate;
    auto setup = [p](RoutineWait& w) {
      detail::beginWait(w, WaitKind::Until, 0);
      w.predicate = p;
    };
    return detail::WaitAwaiter<decltype(setup)>{setup};
  }
};

}  // namespace nw
