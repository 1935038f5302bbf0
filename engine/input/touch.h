#pragma once
// One finger on the screen, as the game sees it during a frame.

#include "engine/core/math.h"

namespace nw {

/// Began: first frame of the touch. Moved / Stationary: later frames, with or without motion. Ended: the
/// finger lifted (last frame of the touch). Canceled: the system took the touch away (no click follows).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  /// Pixels, origin at the bottom-left of the screen, y up.
  Vec2 position;
  /// Pixels moved since the previous frame.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace nw
