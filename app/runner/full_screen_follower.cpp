/*
 * Compares the stored setting with the last one seen, so a switch is asked for only on a change.
 */
#include "app/runner/full_screen_follower.h"

namespace nw::runner {

std::optional<bool> FullScreenFollower::follow(bool stored, bool windowFull) {
  if (seen_ && *seen_ == stored) return std::nullopt;
  const bool first = !seen_;
  seen_ = stored;
  if (stored == windowFull || (first && !stored)) return std::nullopt;
  return stored;
}

}  // namespace nw::runner
