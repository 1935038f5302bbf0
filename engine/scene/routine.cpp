/*
 * Manages who frees a coroutine and records what each wait needs. A Routine destroys the coroutine
 * it still holds; after a move or release its handle is null and it frees nothing.
 */
#include "engine/scene/routine.h"

#include <exception>

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace nw {

void Routine::promise_type::unhandled_exception() {
  Log::error("A routine ended with an exception");
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {
void beginWait(RoutineWait& w, WaitKind kind, double seconds) {
  w.kind = kind;
  w.frame = Time::frameCount();
  // Drops the predicate of an earlier wait; WaitUntil stores its own after this call.
  w.predicate = nullptr;
  switch (kind) {
    case WaitKind::GameSeconds:
      // At game time 10, waiting 1.5 seconds gives 11.5.
      w.until = static_cast<double>(Time::time()) + seconds;
      break;
    case WaitKind::RealSeconds:
      w.until = static_cast<double>(Time::realtimeSinceStartup()) + seconds;
      break;
    default:
      w.until = 0;
      break;
  }
}
}  // namespace detail

}  // namespace nw
