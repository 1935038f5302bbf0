#pragma once
// A player for the building that plays by itself, as a person would: it moves only through the "Horizontal"
// and "Vertical" axes, turns by dragging a finger over the look area and acts by tapping the HUD's buttons
// (door, hide, reveal, pick up, the prompts' close buttons). It chooses from what a person can know: the
// floor plan (the map: where the floor is walkable, where doors and hideouts stand), the keys it has seen
// with its own eyes, the doors it has found locked, the monsters it has seen or is near enough to hear. It
// explores room by room, picks up the keys it sees, tries again the doors it found locked once it has a new
// key, and walks into the exit. Every step is loud to a monster within its hearing, so near an awake one it
// keeps its ways clear of it and waits in a hideout (or out of its sight, where little of the floor sees him)
// before it comes within earshot, stands still within earshot while unseen, gets out of its sight when one
// looks its way, hides when one chases it, and leaves the hideout once none has been near for a while or
// before sitting long enough to be found. A monster standing with its brain off is part of the room until its
// greeting starts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace nw::game {
class DoorScript;
class KeyScript;
class MonsterMind;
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
  enum class Goal { None, Key, Explore, Hide, Cover, Exit };
  struct Spot {
    Vec3 at;
    bool visited = false;
    /// Looked into once this night: `visited` is cleared when he starts looking round again.
    bool seen = false;
  };

  void learn();
  void closePrompts();
  /// What the player makes of the monsters this frame.
  struct Threat {
    /// An awake monster seen or heard, or one whose greeting is under way.
    bool known = false;
    /// It comes for him: chasing, facing him in plain sight near enough, or simply too near.
    bool danger = false;
    /// It runs at him (or its greeting is under way: it will in a moment).
    bool chasing = false;
    bool seen = false;
    /// A greeting monster runs only this long from now, s.
    float startsIn = 0;
    float distance = 1e9f;
    Vec3 at;
    /// Within this its hearing tells it where he is, m.
    float earshot = 0;
    /// How fast it runs at him, m/s.
    float chaseSpeed = 0;
    /// It walks his way: he stands ahead of it, near where it looks.
    bool coming = false;
  };
  Threat perceive();
  /// The nearest hideout he can reach by open ways (or through one shut door, `throughDoor`) before the
  /// monster at `monster`; false if none. `chased`: it runs at him; `orAny` with it: if none is reached
  /// before it catches him, the nearest it would not get to first all the same.
  bool chooseHideout(const Vec3& monster, bool chased, bool throughDoor = false, bool orAny = false);
  /// The nearest place out of sight of the monster at `monster` and at least `away` metres from it, by open
  /// ways; false if none. A `flight` looks further, on the floors above and below too.
  /// `throughDoor`: only places behind one shut door not found locked, which he opens on the way.
  bool chooseCover(const Vec3& monster, float away, bool chased, bool flight = false,
                   bool throughDoor = false);
  /// A place just inside a room whose open door he shuts on the monster at `monster` (on the door's other
  /// side): once shut nothing of the room shows through the doorway, and a monster walking by looks into the
  /// rooms it finds open. Reached by open ways before the monster, `reach` metres at most; false if none.
  bool chooseShutIn(const Vec3& monster, float reach);
  /// Waiting behind the door he shut on a monster.
  bool shutIn() const;
  /// A hideout he reaches before the monster of `threat`, else a place out of its sight; false if neither.
  bool shelter(const Threat& threat);
  /// The exit's volume once every key of the night is in his hand; null before.
  SceneObject* openExit() const;
  /// A run for the open exit that the monster at `monster` does not catch him on; false if none.
  bool chooseExitRun(const Vec3& monster);
  /// He runs for the exit from a monster (chosen by `chooseExitRun`, not simply walking there).
  bool runningForExit() const { return goal_ == Goal::Exit && exitRun_; }
  /// Whether he reaches the end of a way through `corners` before the monster at `monster`, running
  /// straight at him, catches him on it.
  /// `doorAt`: the corner where he stops for `kDoorDelay` s to open a door, if any.
  /// `endGap`: how far behind him it must be when he gets there.
  bool outruns(const std::vector<Vec3>& corners, const Vec3& monster, size_t doorAt = SIZE_MAX,
               float endGap = 0) const;
  /// Whether he gets to `to`, `length` metres along `way`, before a monster at `monster` not yet running at
  /// him (it runs a little faster than he walks), and the way does not pass it.
  bool getsThereFirst(const NavPath& way, float length, const Vec3& to, const Vec3& monster) const;
  /// A way from him to `to` by open doorways, or (`throughDoor`) through one shut door not found locked:
  /// `doorAt` is then the corner where he opens it. False if there is none.
  bool wayTo(const Vec3& to, bool throughDoor, NavPath& way, size_t& doorAt) const;
  /// Whether the first `ahead` metres of a way through `corners` pass within `margin` of where a monster was
  /// last seen or heard (`beyondEarshot`: within its earshot and `margin` more).
  bool passesMonster(const std::vector<Vec3>& corners, float margin, float ahead = 1e9f,
                     bool beyondEarshot = false) const;
  /// Running from the monster of `threat` through an open doorway: once past the leaf, he shuts the door
  /// between them (a chase ends at a shut door; only some monsters force one, and that takes them a while).
  void shutDoorBehind(const Threat& threat);
  void choose();
  /// The nearest key seen, else the exit, else the nearest room not looked into; with `keepClear` only by
  /// ways clear of where a monster was last seen or heard.
  void chooseWay(bool keepClear);
  void steerTo(const Vec3& target, float dt);
  void turnTowards(float yaw);
  void stopWalking();
  void dropFinger();
  bool tap(const char* button);

  bool ready_ = false;
  Ref<Transform> player_;
  Ref<Transform> head_;
  std::vector<Spot> rooms_;
  /// Points of the walkable floor on a metre's grid, where he may stand out of a monster's sight.
  std::vector<Vec3> standings_;
  /// Every fourth of them, where a monster may stand and look.
  std::vector<Vec3> viewers_;
  /// How many viewers see standing point `i` (worked out again after a few seconds).
  float exposure(size_t i);
  std::vector<float> exposureAt_;
  std::vector<float> exposureWhen_;
  /// The cover search's standing points in reach, by their distance from him (kept to spare allocations).
  std::vector<std::pair<float, size_t>> byDistance_;
  /// Seconds of play so far.
  float clock_ = 0;
  /// Seconds at cover with nothing coming for him.
  float safeFor_ = 0;
  /// Running to a hideout or cover: the nearest he has come to it (m), and how long since he came nearer (s).
  float closest_ = 1e9f;
  float noCloserFor_ = 0;
  /// Hideouts and cover he could not get to in this danger.
  std::vector<Vec3> shut_;
  bool isShut(const Vec3& at) const;
  void aimAt(Goal goal);
  /// A door found locked, and the keys he had then: with a key more it may open now.
  struct LockedDoor {
    Ref<game::DoorScript> door;
    int keysThen = 0;
  };
  std::vector<LockedDoor> lockedDoors_;
  void foundLocked(game::DoorScript* door);
  std::vector<Ref<game::KeyScript>> seenKeys_;
  int keysTaken_ = 0;

  Goal goal_ = Goal::None;
  /// Running to a hideout through a shut door: he opens it on the way.
  bool opensOnTheWay_ = false;
  /// The door he shuts behind him at the place he runs to.
  Ref<game::DoorScript> shutting_;
  /// The hideout or cover he runs to was chosen for a monster running at him.
  bool runChecked_ = false;
  /// The exit is where he runs from a monster.
  bool exitRun_ = false;
  Vec3 target_;
  float decideTimer_ = 0;
  float doorWait_ = 0;
  /// The wait at a closed door follows a tap of its button (else the button did not show).
  bool doorTapped_ = false;
  /// Steps back from a closed door whose button did not show.
  int reachTries_ = 0;
  float quietFor_ = 0;
  /// Where each awake monster was last seen or heard, how far it hears (m), and how long ago that was (s).
  struct Remembered {
    Ref<game::MonsterMind> mind;
    Vec3 at;
    float earshot = 0;
    float since = 0;
  };
  std::vector<Remembered> remembered_;
  void remember(game::MonsterMind* mind, const Vec3& at, float earshot);
  /// The monster minded last: how far it hears (m) and how fast it runs at him (m/s).
  float lastEarshot_ = 0;
  float lastChaseSpeed_ = 4.5f;
  /// How far the monster minded was last frame (m), to tell whether it comes nearer.
  float lastThreatDistance_ = 1e9f;
  /// The monster last minded, if greeting, starts running this long from now, s.
  float lastStartsIn_ = 0;
  float sinceMonster_ = 1e9f;
  float hiddenFor_ = 0;
  float stoodFor_ = 0;
  float longestStand_ = 0;
  /// Stepping back from where he was stuck: seconds left, and to which side (-1 left, 1 right).
  float backOff_ = 0;
  float backOffSide_ = 1;
  int stuckTries_ = 0;
  float freeFor_ = 0;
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
