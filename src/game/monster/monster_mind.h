#pragma once
// The monster's brain. Every frame exactly one mode governs, tested in this order: pausing, chasing,
// forcing a door, patrolling. It patrols between route points (the doors, key spots and hideouts of its
// floor, or of every floor at level 3), looks for the player once a second (once per
// checkPlayerWhileChasingPeriod in a chase), hears loud steps, opens, closes and forces doors through its
// trigger component, and kills the player it reaches in a chase or finds in a hideout. A nurse also
// remembers the hideout behind a door it forced and comes back to it ten seconds later.
//
// Countdowns follow one rule: a timer counts only while it is 0 or more, and its action fires in the frame
// its subtraction leaves it at 0 or less; a spent timer then stays spent until something re-arms it.
// Nobody is killed twice: a catch or a hideout reveal does nothing once the player is dead or the level is
// complete.

#include <array>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "src/common/random_pick.h"
#include "src/game/level/event_log.h"

namespace nw::game {

class DoorScript;
class MonsterTriggers;
class MonsterVision;

class MonsterMind : public Behaviour {
 public:
  NW_COMPONENT(MonsterMind)

  /// The ordinary pause, s.
  static constexpr float relaxTime = 2.0f;
  /// A route point nearer than this to the monster (m) is where it stands; its random routes skip it.
  static constexpr float kNearRoutePoint = 1.5f;
  /// Sight-check interval while patrolling, s; also what every route choice writes into constantLookUpTimer.
  static constexpr float lookUpPeriod = 1.0f;
  /// The player is caught closer than this, m.
  static constexpr float distanceToCatchPlayer = 1.0f;
  /// Pause after a door action, s.
  static constexpr float kDoorActionPause = 1.0f;
  /// Pause at a door the monster only pretends to open, s.
  static constexpr float kFakeOpeningPause = 3.0f;
  /// Pause after a kill, s (for the rest of the level).
  static constexpr float kAfterKillPause = 10000.0f;
  /// The nurse's return countdown, s.
  static constexpr float kNurseReturnTime = 10.0f;
  /// The animator plays at the agent's speed divided by this.
  static constexpr float kAnimSpeedDivisor = 0.6f;
  static constexpr const char* kCaughtText = "怪物抓住了你";
  static constexpr const char* kHideoutFoundText =
      "monster discovered your hideout\ndon't sit in a place for too long";
  static constexpr const char* kHideoutUselessText =
      "monster discovered your hideout\nhideouts are not effective against it\ntry different ways to escape";

  // Tuning, scene data.
  /// The floor patrolled at levels 1 and 2: 2, 1 or 0.
  int myMainFloor = 2;
  /// Longest patrol leg before a pause, s.
  float newRouteSwitchPeriod = 10;
  /// Agent speed while patrolling, m/s.
  float patrolSpeed = 1.5f;
  bool iAmNurse = false;
  /// Seconds between sight re-checks during a chase.
  float checkPlayerWhileChasingPeriod = 0.5f;
  /// Agent speed while chasing, m/s.
  float chaseSpeed = 3.5f;
  /// Chance (0..1) that a hideout check finds the hiding player.
  float chanceToRevealHidingPlayer = 0.5f;
  /// Hiding longer than this (s) makes the player findable; at 0.01 or less hideouts do not help at all.
  float maxPlayerHidingTime = 10;
  /// A chase that ends at a closed door makes the monster force it.
  bool opensDoorWhileChasing = false;
  /// Wait before forcing that door, s.
  float timeToOpenDoorWhileChasing = 2;
  /// Chance (0..1) of opening a closed door met while patrolling; 0.001 or less never.
  float chanceToOpenDoorWhilePatroling = 0.5f;
  /// An open door met while patrolling sends the next route behind it, unless the monster is on its way
  /// through that door already.
  bool checksEveryOpenRoom = false;
  /// Closes a door after passing through it.
  bool closesDoorWhileExitingRoom = false;
  /// Closes an open door approached from outside, unless it is on its way through that door (it forced the
  /// door, or its route led through it, since it came into the door's volume), and only once while it
  /// stands at it.
  bool closesDoorWhilePassingBy = false;
  /// A chase that ends at a closed door makes the monster stand there for 3 s.
  bool fakesOpeningTheDoor = false;
  /// Loud steps are heard within this distance, m.
  float noticeSoundDistance = 10;

  // State.
  /// The nurse flags, see MonsterMind's nurse cycle; all false after a nurse reset.
  std::array<bool, 5> nurseStates{};
  /// The nurse's remembered target in the room behind a forced door.
  Ref<Transform> realHideoutInsideThisRoom;
  /// The nurse's return countdown, s.
  float tenSecondsTimer = 0;
  /// Every route point, in collection order: per floor its doors, key spots, then hideouts.
  std::vector<Ref<Transform>> allThePossibleRoutePoints;
  /// When set, the next route leads into the room behind this door.
  Ref<DoorScript> particularDoorForNewRoute;
  /// The mode's action timer, s.
  float currentActionTimer = 0;
  /// The patrol's sight-check timer, s.
  float constantLookUpTimer = 0;
  /// The last door the patrol's opening chance was drawn for, or that the monster found locked when it
  /// forced it. Its random routes avoid it while it is shut, unless it is their only way.
  Ref<DoorScript> doorWhichJustTriedToOpenWhilePatroling;
  /// The last open door chosen for inspection.
  Ref<DoorScript> openDoorWhichAlreadyInspecting;
  bool canSeePlayer = false;
  bool isChasingPlayer = false;
  bool isRelaxing = false;
  bool isOpeningTheDoor = false;
  Ref<Transform> player;
  Ref<Animator> anim;
  Ref<NavAgent> myAgent;
  Ref<MonsterVision> myVision;
  Ref<MonsterTriggers> myTriggers;

  template <class V>
  void reflect(V& v) {
    v("myMainFloor", myMainFloor);
    v("newRouteSwitchPeriod", newRouteSwitchPeriod);
    v("patrolSpeed", patrolSpeed);
    v("iAmNurse", iAmNurse);
    v("checkPlayerWhileChasingPeriod", checkPlayerWhileChasingPeriod);
    v("chaseSpeed", chaseSpeed);
    v("chanceToRevealHidingPlayer", chanceToRevealHidingPlayer);
    v("maxPlayerHidingTime", maxPlayerHidingTime);
    v("opensDoorWhileChasing", opensDoorWhileChasing);
    v("timeToOpenDoorWhileChasing", timeToOpenDoorWhileChasing);
    v("chanceToOpenDoorWhilePatroling", chanceToOpenDoorWhilePatroling);
    v("checksEveryOpenRoom", checksEveryOpenRoom);
    v("closesDoorWhileExitingRoom", closesDoorWhileExitingRoom);
    v("closesDoorWhilePassingBy", closesDoorWhilePassingBy);
    v("fakesOpeningTheDoor", fakesOpeningTheDoor);
    v("noticeSoundDistance", noticeSoundDistance);
  }

  void onEnable() override;
  void update() override;

  /// A loud step of the player: heard within noticeSoundDistance, it starts a chase.
  void NoticeSound();
  /// The monster's trigger volume has just entered the hideout volume on `hideout`: may find the player.
  void CheckHideout(SceneObject& hideout);

  /// Collects the route points: every floor when `isTraversing`, else only myMainFloor.
  void GetAllRoutePoints(bool isTraversing);
  /// Chooses the next patrol target (behind particularDoorForNewRoute when set) and arms both timers.
  void MakeNewRoute();

 private:
  void CheckIfSeePlayer();
  void Relax(float time);
  bool CheckDistanceToPlayer() const;
  void beginChase();
  /// Kills the player unless he is dead already or the level is complete; false when nothing happened.
  /// `hideout`: the hideout he was found in, empty for a catch in a chase.
  bool killPlayer(const char* cause, std::string_view hideout);
  void nurseReset() { nurseStates = {}; }
  void setWalking(bool walking);
  void stepCommon();
  void stepChasing();
  void stepForcingDoor();
  void stepPatrolling();
  /// The route target behind particularDoorForNewRoute (step 5 of the choice), or null.
  Transform* pickBehindDoor(const DoorScript& door);
  /// The random route over every route point: in the order of their random keys, the first not within
  /// kNearRoutePoint that the agent can reach without passing a locked door or, while it is closed,
  /// `givenUpWay`, else (nothing reachable) the first of the order. Null without route points.
  Transform* pickAnyReachable(const NavDoorway* givenUpWay);
  /// The doorway of doorWhichJustTriedToOpenWhilePatroling while the monster is on its corridor side, or
  /// null.
  const NavDoorway* givenUpDoorway() const;
  /// Whether the agent's path leads through `door`'s doorway, or its last path ended cut at it.
  bool routeLeadsThrough(const DoorScript* door) const;
  /// Whether the monster leaves the door whose volume it is in as it is: since it came into the door's volume
  /// it has forced that door, tried to shut it, or its route has led through its doorway (where door volumes
  /// overlap, the last such door). Keeps doorLeftAlone_ up to date.
  bool leavesAlone(const MonsterTriggers& triggers);

  /// MakeNewRoute, and the route it chose in the event log.
  void newRoute();
  /// One event of this monster, standing where it stands, in the event log.
  void logEvent(GameEventKind kind, const DoorScript* door, float value = 0, float value2 = 0,
                bool result = false, const Vec3& target = {});
  void logEvent(GameEventKind kind, std::string_view subject = {}, float value = 0, float value2 = 0,
                bool result = false, const Vec3& target = {});

  /// This monster's number in the event log (from 1 in waking order), 0 until it first wakes.
  int16_t logId_ = 0;
  /// The door the monster has forced, tried to shut, or whose doorway its route has led through, while it is
  /// in that door's volume.
  Ref<DoorScript> doorLeftAlone_;
  /// Buffers of pickAnyReachable, kept between choices.
  std::vector<Transform*> routeCandidates_;
  RandomKeyOrder routeOrder_;
};

}  // namespace nw::game
