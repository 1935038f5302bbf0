#include "src/game/monster/monster_mind.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/common/scene_tags.h"
#include "src/game/level/game_manager.h"
#include "src/game/level/ui_manager.h"
#include "src/game/monster/monster_triggers.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/player/player_audio.h"
#include "src/game/player/player_boosters.h"
#include "src/game/player/player_movement.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/door_script.h"
#include "src/game/world/hideout_script.h"

namespace nw::game {

namespace {

bool playerHiding() {
  const PlayerTriggers* t = PlayerTriggers::Instance();
  return t && t->isHiding;
}

}  // namespace

void MonsterMind::onEnable() {
  SceneObject* p = World::get().findWithTag(tags::kPlayer);
  player = p ? &p->transform() : nullptr;
  myAgent = getComponent<NavAgent>();
  anim = getComponent<Animator>();
  myVision = gameObject().getComponentInChildren<MonsterVision>();
  myTriggers = gameObject().getComponentInChildren<MonsterTriggers>();
  if (PlayerAudio* audio = PlayerAudio::Instance()) audio->SubscribeMonsterEars(this);
  if (iAmNurse) nurseReset();
  const GameManager* gm = GameManager::Instance();
  GetAllRoutePoints(gm && gm->gameLevel == 3);
  logId_ = EventLog::monsterWoke(logId_, transform().position(), gameObject().name());
  CheckIfSeePlayer();
  if (!canSeePlayer) newRoute();
}

void MonsterMind::newRoute() {
  MakeNewRoute();
  const NavAgent* agent = myAgent.get();
  if (!agent) return;
  const Vec3 to = agent->destination();
  std::string_view name;
  for (const Ref<Transform>& point : allThePossibleRoutePoints)
    if (const Transform* t = point.get(); t && distance(t->position(), to) < 0.01f) {
      name = t->gameObject().name();
      break;
    }
  logEvent(GameEventKind::RouteChosen, name, 0, 0, false, to);
}

void MonsterMind::logEvent(GameEventKind kind, const DoorScript* door, float value, float value2, bool result,
                           const Vec3& target) {
  logEvent(kind, door ? std::string_view(door->gameObject().name()) : std::string_view(), value, value2,
           result, target);
}

void MonsterMind::logEvent(GameEventKind kind, std::string_view subject, float value, float value2,
                           bool result, const Vec3& target) {
  EventLog::record(kind, logId_, transform().position(), subject, value, value2, result, target);
}

void MonsterMind::beginChase() {
  isChasingPlayer = true;
  currentActionTimer = checkPlayerWhileChasingPeriod;
  NavAgent* agent = myAgent.get();
  if (!agent) return;
  agent->speed = chaseSpeed;
  if (const Transform* p = player.get()) agent->setDestination(p->position());
}

void MonsterMind::Relax(float time) {
  if (NavAgent* agent = myAgent.get()) agent->resetPath();
  setWalking(false);
  isRelaxing = true;
  currentActionTimer = time;
  logEvent(GameEventKind::Paused, {}, time);
}

void MonsterMind::setWalking(bool walking) {
  if (Animator* a = anim.get()) a->setBool("Walking", walking);
}

bool MonsterMind::CheckDistanceToPlayer() const {
  if (playerHiding()) return false;
  const Transform* p = player.get();
  return p && distance(transform().position(), p->position()) < distanceToCatchPlayer;
}

bool MonsterMind::killPlayer(const char* cause, std::string_view hideout) {
  PlayerMovement* movement = PlayerMovement::Instance();
  if (movement && movement->isDead()) return false;
  if (const GameManager* gm = GameManager::Instance(); gm && gm->isLevelComplete()) return false;
  const Transform* p = player.get();
  logEvent(GameEventKind::Caught, hideout, p ? distance(p->position(), transform().position()) : 0);
  Relax(kAfterKillPause);
  if (movement) movement->Die();
  if (UIManager* ui = UIManager::Instance()) ui->CauseOfDeath(cause);
  return true;
}

void MonsterMind::CheckIfSeePlayer() {
  MonsterVision* vision = myVision.get();
  canSeePlayer = vision && vision->CheckForPlayer(false);
  if (!canSeePlayer) return;
  const Transform* p = player.get();
  const Vec3 seen = p ? p->position() : Vec3{};
  logEvent(GameEventKind::Sighting, {}, distance(seen, transform().position()), 0, true, seen);
  beginChase();
  if (iAmNurse && nurseStates[0]) nurseReset();
}

void MonsterMind::NoticeSound() {
  const Transform* p = player.get();
  if (!p) return;
  const float away = distance(p->position(), transform().position());
  if (!(away < noticeSoundDistance)) return;
  Log::info("Monster hears your step");
  logEvent(GameEventKind::StepHeard, {}, away, noticeSoundDistance, true, p->position());
  beginChase();
}

void MonsterMind::CheckHideout(SceneObject& hideout) {
  const PlayerTriggers* triggers = PlayerTriggers::Instance();
  const PlayerBoosters* boosters = PlayerBoosters::Instance();
  if (!triggers || !triggers->isHiding) return;
  if (boosters && (boosters->invincible_on || boosters->invisible_on)) return;
  const HideoutScript* place = triggers->placeOfHiding.get();
  if (!place || place != hideout.getComponentInParent<HideoutScript>()) return;
  if (!(triggers->timeOfHiding > maxPlayerHidingTime) && !(iAmNurse && nurseStates[4])) return;
  const float draw = Random::value();
  const bool found = draw < chanceToRevealHidingPlayer;
  logEvent(GameEventKind::HideoutChecked, hideout.name(), draw, chanceToRevealHidingPlayer, found,
           {triggers->timeOfHiding, maxPlayerHidingTime, 0});
  if (!found) return;
  killPlayer(maxPlayerHidingTime > 0.01f ? kHideoutFoundText : kHideoutUselessText, hideout.name());
}

void MonsterMind::update() {
  const float dt = Time::deltaTime();
  if (isRelaxing) {
    if (currentActionTimer >= 0) {
      currentActionTimer -= dt;
      if (currentActionTimer <= 0) {
        // The pause over, it patrols: a door forcing begun before a chase broke in is not taken up again,
        // with the new route's whole leg timer for its countdown.
        isOpeningTheDoor = false;
        newRoute();
        isRelaxing = false;
      }
    }
    return;
  }
  stepCommon();
  if (isChasingPlayer) {
    stepChasing();
  } else if (isOpeningTheDoor) {
    stepForcingDoor();
  } else {
    stepPatrolling();
  }
}

void MonsterMind::stepCommon() {
  if (Animator* a = anim.get()) {
    a->setBool("Walking", true);
    if (const NavAgent* agent = myAgent.get()) a->speed = agent->speed / kAnimSpeedDivisor;
  }
  MonsterTriggers* triggers = myTriggers.get();
  if (!triggers) return;
  // Coming out of a room opens its door. So does turning back inside the doorway: a monster that has gone
  // in and, before it has left the door's volume, has its way lead out again while the door has been shut
  // behind it would otherwise stand at the shut door, pause after pause.
  const bool wayOut = triggers->approachingTheDoorFromInside() ||
                      (triggers->inTheRoomSideOfTheDoor() && routeLeadsThrough(triggers->GetTheDoor()));
  if (wayOut && !triggers->isDoorOpened()) {
    if (triggers->DoorInteract(true))
      logEvent(GameEventKind::DoorOpened, triggers->GetTheDoor());
    else
      Log::error("Монстр не может выйти из комнаты! Как он оказался в запертой комнате?");
  }
  // Not a door its way leads back through: turned round in the doorway, it would shut the door it has just
  // opened to go out, open it again, and so on, standing there.
  if (closesDoorWhileExitingRoom && triggers->exitingTheRoom() && triggers->isDoorOpened() &&
      !routeLeadsThrough(triggers->GetTheDoor())) {
    if (triggers->DoorInteract(false))
      logEvent(GameEventKind::DoorClosed, triggers->GetTheDoor());
    else
      Log::error("Это очень странно, но монстр не может закрыть дверь");
  }
}

void MonsterMind::stepChasing() {
  const PlayerBoosters* boosters = PlayerBoosters::Instance();
  const bool invincible = boosters && boosters->invincible_on;
  if (!invincible && CheckDistanceToPlayer() && killPlayer(kCaughtText, {})) return;
  if (currentActionTimer >= 0) {
    currentActionTimer -= Time::deltaTime();
    if (currentActionTimer <= 0) CheckIfSeePlayer();
  }
  const NavAgent* agent = myAgent.get();
  if (agent && agent->hasPath()) return;
  isChasingPlayer = false;
  const MonsterTriggers* triggers = myTriggers.get();
  const bool closedDoorAhead =
      triggers && triggers->approachingTheDoorFromOutside() && !triggers->isDoorOpened();
  if (closedDoorAhead && opensDoorWhileChasing) {
    isOpeningTheDoor = true;
    currentActionTimer = timeToOpenDoorWhileChasing;
    if (iAmNurse) nurseStates[0] = true;
    logEvent(GameEventKind::ForcingDoor, triggers->GetTheDoor(), timeToOpenDoorWhileChasing);
  } else if (closedDoorAhead && fakesOpeningTheDoor) {
    // It has had its go at this door: the routes after the pause keep away from it, as from one it failed
    // to open on patrol, rather than end at it again for a second pause.
    doorWhichJustTriedToOpenWhilePatroling = triggers->GetTheDoor();
    Relax(kFakeOpeningPause);
  } else {
    Relax(relaxTime);
  }
}

void MonsterMind::stepForcingDoor() {
  if (currentActionTimer < 0) return;
  currentActionTimer -= Time::deltaTime();
  if (currentActionTimer > 0) return;
  MonsterTriggers* triggers = myTriggers.get();
  const bool gaveWay = triggers && triggers->DoorInteract(true);
  logEvent(GameEventKind::DoorForced, triggers ? triggers->GetTheDoor() : nullptr, 0, 0, gaveWay);
  if (gaveWay) {
    particularDoorForNewRoute = triggers->GetTheDoor();
    doorLeftAlone_ = triggers->GetTheDoor();
    if (iAmNurse && nurseStates[0]) nurseStates[1] = true;
  } else {
    // Locked: the monster does not stand at it again drawing for it, and its routes keep away from it.
    if (triggers) doorWhichJustTriedToOpenWhilePatroling = triggers->GetTheDoor();
    if (iAmNurse && nurseStates[0]) nurseReset();
  }
  isOpeningTheDoor = false;
  Relax(kDoorActionPause);
}

bool MonsterMind::routeLeadsThrough(const DoorScript* door) const {
  const NavAgent* agent = myAgent.get();
  const NavDoorway* doorway = door ? door->doorway.get() : nullptr;
  return agent && doorway && (agent->cutAt() == doorway || agent->pathPasses(*doorway));
}

bool MonsterMind::leavesAlone(const MonsterTriggers& triggers) {
  if (!triggers.isInVolumeOf(doorLeftAlone_.get())) doorLeftAlone_ = nullptr;
  DoorScript* door = triggers.GetTheDoor();
  if (door && door != doorLeftAlone_.get() && routeLeadsThrough(door)) doorLeftAlone_ = door;
  return door && doorLeftAlone_.get() == door;
}

void MonsterMind::stepPatrolling() {
  const float dt = Time::deltaTime();
  if (MonsterTriggers* triggers = myTriggers.get()) {
    const bool leaveIt = leavesAlone(*triggers);
    // A door the monster walks through, or has just forced, is not one it passes by: shut in front of it, it
    // would leave the monster pushing at it until its route runs out; shut behind it, the monster standing
    // in the doorway; shut once forced, the monster opening and shutting the same door, pausing each time.
    if (closesDoorWhilePassingBy && triggers->approachingTheDoorFromOutside() && triggers->isDoorOpened() &&
        !leaveIt) {
      // It tries the door once while it stands at it: a monster coming out of the room opens it again, and
      // a locked one standing open does not shut; shutting it again and again, pausing each time, it would
      // stand there as long as its routes pass it.
      doorLeftAlone_ = triggers->GetTheDoor();
      if (triggers->DoorInteract(false)) {
        logEvent(GameEventKind::DoorClosed, triggers->GetTheDoor());
        // Nor is a door it has just shut its way on after the pause, to be forced open again at once.
        doorWhichJustTriedToOpenWhilePatroling = triggers->GetTheDoor();
        Relax(kDoorActionPause);
      }
    }
    // Having just shut a door and paused, the monster does not draw for it in the same step: forcing it would
    // wait out the whole timer of the route the pause sets, not a frame.
    if (!isRelaxing && chanceToOpenDoorWhilePatroling > 0.001f && triggers->approachingTheDoorFromOutside() &&
        !triggers->isDoorOpened() && triggers->GetTheDoor() != doorWhichJustTriedToOpenWhilePatroling.get()) {
      doorWhichJustTriedToOpenWhilePatroling = triggers->GetTheDoor();
      const float draw = Random::value();
      const bool opens = draw < chanceToOpenDoorWhilePatroling;
      logEvent(GameEventKind::DoorDraw, triggers->GetTheDoor(), draw, chanceToOpenDoorWhilePatroling, opens);
      if (opens) {
        currentActionTimer = 0;
        isOpeningTheDoor = true;
        return;
      }
    }
    // A room it is already on its way into, or has just forced, needs no stop to decide to look into it.
    if (checksEveryOpenRoom && triggers->approachingTheDoorFromOutside() && triggers->isDoorOpened() &&
        triggers->GetTheDoor() != openDoorWhichAlreadyInspecting.get() && !leaveIt) {
      openDoorWhichAlreadyInspecting = triggers->GetTheDoor();
      particularDoorForNewRoute = triggers->GetTheDoor();
      logEvent(GameEventKind::InspectingRoom, triggers->GetTheDoor());
      Relax(kDoorActionPause);
    }
  }
  if (constantLookUpTimer >= 0) {
    constantLookUpTimer -= dt;
    if (constantLookUpTimer <= 0) {
      constantLookUpTimer = lookUpPeriod;
      CheckIfSeePlayer();
      return;
    }
  }
  if (currentActionTimer >= 0) {
    currentActionTimer -= dt;
    if (currentActionTimer <= 0) {
      Relax(relaxTime);
      return;
    }
  }
  if (iAmNurse && nurseStates[3] && tenSecondsTimer > 0) {
    tenSecondsTimer -= dt;
    if (tenSecondsTimer <= 0) {
      nurseStates[4] = true;
      newRoute();
      return;
    }
  }
  // A pause begun at a door above (shutting it, deciding to look into its room) dropped the path: that is not
  // an arrival, and a second, longer pause on top of it would only keep the monster standing.
  if (isRelaxing) return;
  if (const NavAgent* agent = myAgent.get(); agent && (agent->hasPath() || agent->pathPending())) return;
  if (iAmNurse) {
    if (nurseStates[1] && !nurseStates[2]) {
      const PlayerTriggers* triggers = PlayerTriggers::Instance();
      const HideoutScript* place = triggers ? triggers->placeOfHiding.get() : nullptr;
      if (place && realHideoutInsideThisRoom.get() == &place->transform()) {
        nurseStates[2] = true;
      } else {
        Log::info("сброс медсестры, причина: игрок по факту не был в укрытии при первой проверке");
        nurseReset();
      }
    }
    if (nurseStates[4]) nurseReset();
  }
  Relax(relaxTime);
}

}  // namespace nw::game
