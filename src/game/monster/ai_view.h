#pragma once
// The AI view, for development: over the 3D view, for every awake monster (its MonsterMind enabled) its
// mode as a label above its head (with the nurse's state under it for a nurse), its path and route target
// on the floor, its sight cone (the eye camera's frustum out to its far plane) and its hearing circle
// (noticeSoundDistance about its feet); and at every door a mark in the colour of its lock state. It fills
// DebugDraw after each frame's late update while it is shown, and is not called at all while it is not.

#include <string_view>

#include "engine/core/math.h"

namespace nw {
class DebugDraw;
}

namespace nw::game {

class DoorScript;
class MonsterMind;

class AiView {
 public:
  /// Height above the floor at which floor lines are drawn, so the floor does not cover them, m.
  static constexpr float kFloorLift = 0.05f;
  /// Height of a label's point above the monster's feet, m.
  static constexpr float kLabelHeight = 2.4f;
  /// Height of a door's mark, m.
  static constexpr float kDoorMarkHeight = 2.4f;

  static constexpr Color kPatrolling{0.3f, 0.9f, 0.5f};
  static constexpr Color kPausing{0.75f, 0.75f, 0.75f};
  static constexpr Color kChasing{1.0f, 0.2f, 0.15f};
  static constexpr Color kForcingDoor{1.0f, 0.55f, 0.1f};
  static constexpr Color kInspecting{0.35f, 0.6f, 1.0f};
  static constexpr Color kSight{1.0f, 0.9f, 0.3f, 0.8f};
  static constexpr Color kSightSeeing{1.0f, 0.2f, 0.15f};
  static constexpr Color kHearing{0.5f, 0.75f, 1.0f, 0.8f};
  static constexpr Color kDoorOpen{0.3f, 0.9f, 0.3f};
  static constexpr Color kDoorClosed{1.0f, 0.8f, 0.2f};
  static constexpr Color kDoorLocked{1.0f, 0.15f, 0.15f};
  static constexpr Color kDoorLockedForever{0.75f, 0.3f, 1.0f};

  enum class Mode { Patrolling, Pausing, Chasing, ForcingDoor, Inspecting };

  static bool shown();
  /// Shows or hides the view from the next frame's late update on.
  static void setShown(bool on);
  static void toggle() { setShown(!shown()); }

  /// What governs the monster this frame, in the order its brain tests: a pause (an inspection when it
  /// pauses at an open door to search the room behind it), a chase, forcing a door, else the patrol.
  static Mode modeOf(const MonsterMind& mind);
  static std::string_view modeName(Mode mode);
  static Color modeColor(Mode mode);
  /// The colour of a door's mark: locked forever, locked, closed or open.
  static Color doorColor(const DoorScript& door);

  /// Adds what the view shows of the loaded scene now to `draw`.
  static void fill(DebugDraw& draw);
};

}  // namespace nw::game
