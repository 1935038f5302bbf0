#pragma once
// A player for the building that plays by itself, as a person would: it moves only through the "Horizontal"
// and "Vertical" axes, turns by dragging a finger over the look area and acts by tapping the HUD's buttons
// (door, hide, reveal, pick up, the prompts' close buttons). It chooses from what a person can know: the
// floor plan (the map: where the floor is walkable, where doors and hideouts stand), the keys it has seen
// with its own eyes, the doors it has found locked, the monsters it has seen or is near enough to hear. It
// explores room by room, picks up the keys it sees, tries again the doors it found locked once it has a new
// key, hides when a monster chases it or comes near, leaves when all is quiet, and walks into the exit.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {
class DoorScript;
class HideoutScript;
class KeyScript;
}  // namespace nw::game

namespace nw::runner {

class AutoplayPlayer {
 public:
  /// The finger it turns with; any other finger is a person's.
  static constexpr int kLookFinger = 7;

  /// Seconds the player stood still (moved under 5 cm) at the longest while walking was wanted.
  float longestStand() const { return longestStand_; }
  /// Decides and sets this frame's inputs; call before every frame, with the frame's unscaled time (s).
  void beforeFrame(float dt);
  /// Hands control back: the axes released, the finger lifted.
  void release();

 private:
  enum class Goal { None, Key, Door, Explore, Hide, Exit };
  struct Spot {
    Vec3 at;
    bool visited = false;
  };

  void learn();
  void closePrompts();
  /// Whether a monster is seen or heard; the nearest one's distance (m) and place.
  bool threatened(float& nearest, Vec3& where) const;
  void choose();
  void steerTo(const Vec3& target, float dt);
  void turnTowards(float yaw);
  void stopWalking();
  void dropFinger();
  bool tap(const char* button);

  bool ready_ = false;
  Ref<Transform> player_;
  Ref<Transform> head_;
  std::vector<Spot> rooms_;
  std::vector<Ref<game::DoorScript>> lockedDoors_;
  std::vector<Ref<game::KeyScript>> seenKeys_;
  int keysTaken_ = 0;
  int keysWhenLocked_ = 0;

  Goal goal_ = Goal::None;
  Vec3 target_;
  Ref<game::DoorScript> door_;
  Ref<game::HideoutScript> hideout_;
  float decideTimer_ = 0;
  float doorWait_ = 0;
  bool sneak_ = false;
  float quietFor_ = 0;
  float hiddenFor_ = 0;
  float stoodFor_ = 0;
  float longestStand_ = 0;
  Vec3 lastAt_;
  NavPath path_;

  bool fingerDown_ = false;
  Vec2 fingerAt_;
  float lastYaw_ = 0;
  /// The finger's last move, px; the look's answer to it teaches pixelsPerDegree_.
  float lastMove_ = 0;
  float pixelsPerDegree_ = 4;
};

}  // namespace nw::runner
