// The AI view over the shipped building with the shipped monster: what it draws is where the monster's
// mind is (its path's corners, its route target, its eye camera's frustum, its hearing distance, its mode),
// every door's mark is in the colour of its lock state, and while the view is off nothing is drawn.

#include <cmath>
#include <optional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "scenario/building_scenario.h"
#include "src/game/monster/ai_view.h"
#include "src/game/monster/monster_mind.h"
#include "src/game/monster/monster_vision.h"
#include "src/game/player/player_triggers.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"
#include "src/game/world/keys_manager.h"

namespace nw::scenario {
namespace {

using game::AiView;

class AiViewScenario : public BuildingScenario {
 protected:
  /// Level 1 with its intro closed, the player hidden for good (the monster never sees him), and an awake
  /// monster from the shipped template at floor 2's first key spot.
  void SetUp() override {
    BuildingScenario::SetUp();
    loadBuilding(1);
    ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
    play(0.2f);
    auto* triggers = game::PlayerTriggers::Instance();
    triggers->isHiding = true;
    triggers->placeOfHiding = find("hideout2_1_4")->getComponent<game::HideoutScript>();
    const game::KeysManager* keys = game::KeysManager::Instance();
    ASSERT_FALSE(keys->keys2.empty());
    SceneObject* monster = spawn("monster", keys->keys2.front()->transform().position(), 0);
    ASSERT_NE(monster, nullptr);
    mind = monster->getComponent<game::MonsterMind>();
    mind->chanceToRevealHidingPlayer = 0;
    mind->setEnabled(true);
    agent = monster->getComponent<NavAgent>();
  }
  void TearDown() override {
    AiView::setShown(false);
    BuildingScenario::TearDown();
  }

  static DebugDraw& drawn() { return DebugDraw::get(); }
  /// What the view shows now, without a frame passing.
  static void refill() {
    drawn().clear();
    AiView::fill(drawn());
  }
  /// Lines with an end within 1 cm of `p`.
  static int linesAt(const Vec3& p) {
    int n = 0;
    for (const DebugDraw::Line& l : drawn().lines())
      if (distance(l.from, p) < 0.01f || distance(l.to, p) < 0.01f) ++n;
    return n;
  }
  static bool joined(const Vec3& a, const Vec3& b) {
    for (const DebugDraw::Line& l : drawn().lines())
      if ((distance(l.from, a) < 0.01f && distance(l.to, b) < 0.01f) ||
          (distance(l.from, b) < 0.01f && distance(l.to, a) < 0.01f))
        return true;
    return false;
  }
  /// The colour of the upright line that starts at `foot`, or nothing.
  static std::optional<Color> postColor(const Vec3& foot, float height) {
    for (const DebugDraw::Line& l : drawn().lines())
      if (distance(l.from, foot) < 0.01f && distance(l.to, foot + Vec3{0, height, 0}) < 0.01f) return l.color;
    return std::nullopt;
  }
  const DebugDraw::Label* monsterLabel() const {
    const Vec3 at = mind->transform().position() + Vec3{0, AiView::kLabelHeight, 0};
    for (const DebugDraw::Label& l : drawn().labels())
      if (distance(l.at, at) < 0.01f) return &l;
    return nullptr;
  }
  Vec3 feet() const { return mind->transform().position() - Vec3{0, agent->baseOffset, 0}; }

  game::MonsterMind* mind = nullptr;
  NavAgent* agent = nullptr;
};

TEST_F(AiViewScenario, AnAwakeMonstersPathTargetSightAndHearingAreDrawnWhereItsMindHasThem) {
  AiView::setShown(true);
  // On its way with a path that turns at least once.
  bool walking = false;
  for (int frame = 0; frame < 60 * 30 && !walking; ++frame) {
    step();
    walking = !mind->isRelaxing && agent->hasPath() && agent->pathCorners().size() >= 2;
  }
  ASSERT_TRUE(walking) << "the monster never set off on a path with a corner";

  const Vec3 lift{0, AiView::kFloorLift, 0};
  Vec3 from = feet() + lift;
  for (const Vec3& corner : agent->pathCorners()) {
    EXPECT_TRUE(joined(from, corner + lift)) << "path leg to " << corner.x << " " << corner.z;
    from = corner + lift;
  }
  // The route target: a post in the mode's colour, reached from the path's last corner (faint beyond a
  // path that ends short of it).
  const Vec3 target = agent->requestedDestination() + lift;
  EXPECT_TRUE(postColor(target, 1) == AiView::kPatrolling);
  EXPECT_TRUE(distance(from, target) < 0.05f || joined(from, target));

  // The hearing circle: a closed ring at noticeSoundDistance about the feet, on the floor.
  int ring = 0;
  for (const DebugDraw::Line& l : drawn().lines()) {
    auto onRing = [&](const Vec3& p) {
      const Vec3 d = p - (feet() + lift);
      return std::fabs(std::hypot(d.x, d.z) - mind->noticeSoundDistance) < 0.01f && std::fabs(d.y) < 0.01f;
    };
    if (onRing(l.from) && onRing(l.to) && l.color == AiView::kHearing) ++ring;
  }
  EXPECT_GE(ring, 32);

  // The sight cone reaches the eye camera's far plane, at its field of view and aspect.
  const Camera* eyes = mind->myVision->eyes();
  ASSERT_NE(eyes, nullptr);
  const Transform& eye = eyes->transform();
  const float halfHeight = eyes->farClipPlane * std::tan(eyes->fieldOfView * 0.5f * kDeg2Rad);
  int farCorners = 0;
  for (const DebugDraw::Line& l : drawn().lines()) {
    const Vec3 d = l.to - eye.position();
    if (std::fabs(dot(d, eye.forward()) - eyes->farClipPlane) < 0.01f &&
        std::fabs(std::fabs(dot(d, eye.up())) - halfHeight) < 0.01f &&
        std::fabs(std::fabs(dot(d, eye.right())) - halfHeight * eyes->aspect) < 0.01f)
      ++farCorners;
  }
  EXPECT_GE(farCorners, 4);

  const DebugDraw::Label* label = monsterLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "patrolling");
  EXPECT_EQ(label->color, AiView::kPatrolling);
}

TEST_F(AiViewScenario, TheLabelNamesTheModeThatGovernsTheMonster) {
  game::DoorScript* door = find("door2_3_6")->getComponent<game::DoorScript>();
  const struct {
    const char* what;
    bool relaxing, chasing, forcing, inspecting, nurse;
    float timer;
    std::string text;
    Color color;
  } cases[] = {
      {"patrol", false, false, false, false, false, 5, "patrolling", AiView::kPatrolling},
      {"pause", true, false, false, false, false, 1.5f, "pausing 1.5 s", AiView::kPausing},
      {"pause after a kill", true, false, false, false, false, 9999, "pausing", AiView::kPausing},
      {"pause before a chase resumes", true, true, false, false, false, 0.5f, "pausing 0.5 s",
       AiView::kPausing},
      {"chase", false, true, false, false, false, 0.4f, "chasing", AiView::kChasing},
      {"chase over forcing", false, true, true, false, false, 0.4f, "chasing", AiView::kChasing},
      {"forcing", false, false, true, false, false, 2, "forcing a door 2.0 s", AiView::kForcingDoor},
      {"inspection", true, false, false, true, false, 1, "inspecting 1.0 s", AiView::kInspecting},
      {"nurse counting down", false, false, false, false, true, 5, "patrolling\nnurse: back in 7 s",
       AiView::kPatrolling},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mind->isRelaxing = c.relaxing;
    mind->isChasingPlayer = c.chasing;
    mind->isOpeningTheDoor = c.forcing;
    mind->currentActionTimer = c.timer;
    mind->particularDoorForNewRoute = c.inspecting ? door : nullptr;
    mind->openDoorWhichAlreadyInspecting = c.inspecting ? door : nullptr;
    mind->iAmNurse = c.nurse;
    mind->nurseStates = {};
    mind->nurseStates[3] = c.nurse;
    mind->tenSecondsTimer = 7.2f;
    refill();
    const DebugDraw::Label* label = monsterLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->color, c.color);
  }
  // A monster whose brain is off is asleep: nothing of it is drawn.
  mind->setEnabled(false);
  refill();
  EXPECT_EQ(monsterLabel(), nullptr);
  EXPECT_EQ(linesAt(feet() + Vec3{0, AiView::kFloorLift, 0} + Vec3{mind->noticeSoundDistance, 0, 0}), 0);
}

TEST_F(AiViewScenario, ALoudStepHeardTurnsTheLabelAndThePathToTheChase) {
  AiView::setShown(true);
  placePlayer(mind->transform().position() + Vec3{2, 0, 0}, 0);
  game::PlayerTriggers::Instance()->isHiding = false;
  step();
  mind->NoticeSound();
  step();
  const DebugDraw::Label* label = monsterLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "chasing");
  ASSERT_TRUE(agent->hasPath());
  EXPECT_TRUE(postColor(agent->requestedDestination() + Vec3{0, AiView::kFloorLift, 0}, 1) ==
              AiView::kChasing);
}

TEST_F(AiViewScenario, EveryDoorIsMarkedInTheColourOfItsLockState) {
  const game::DoorsManager* doors = game::DoorsManager::Instance();
  ASSERT_NE(doors, nullptr);
  refill();
  int marked = 0, locked = 0;
  for (const auto* floor : {&doors->doors2, &doors->doors1, &doors->doors0})
    for (const Ref<game::DoorScript>& ref : *floor) {
      const game::DoorScript& door = *ref;
      const auto color = postColor(door.transform().position(), AiView::kDoorMarkHeight);
      ASSERT_TRUE(color.has_value()) << door.gameObject().name();
      EXPECT_EQ(*color, AiView::doorColor(door)) << door.gameObject().name();
      ++marked;
      if (door.locked) ++locked;
    }
  EXPECT_GT(marked, 0);
  EXPECT_GT(locked, 0) << "level 1 locks floor 2's inner and exit doors";

  game::DoorScript* door = find("door2_3_6")->getComponent<game::DoorScript>();
  const Vec3 at = door->transform().position();
  const struct {
    bool lockedForever, locked, opened;
    Color color;
  } cases[] = {
      {false, false, false, AiView::kDoorClosed},      {false, false, true, AiView::kDoorOpen},
      {false, true, false, AiView::kDoorLocked},       {true, false, false, AiView::kDoorLockedForever},
      {true, true, false, AiView::kDoorLockedForever},
  };
  for (const auto& c : cases) {
    door->lockedForever = c.lockedForever;
    door->locked = c.locked;
    door->isOpened = c.opened;
    refill();
    EXPECT_TRUE(postColor(at, AiView::kDoorMarkHeight) == c.color) << c.lockedForever << c.locked << c.opened;
  }
}

TEST_F(AiViewScenario, OffItDrawsNothingAndShownItAllocatesNothingOnceSized) {
  play(1);
  EXPECT_TRUE(drawn().lines().empty());
  EXPECT_TRUE(drawn().labels().empty());

  AiView::setShown(true);
  play(1);
  ASSERT_FALSE(drawn().lines().empty());
  const DebugDraw::Line* lines = drawn().lines().data();
  for (int frame = 0; frame < 120; ++frame) {
    step();
    EXPECT_EQ(drawn().lines().data(), lines);
    EXPECT_NE(monsterLabel(), nullptr);
  }

  AiView::toggle();
  EXPECT_FALSE(AiView::shown());
  step();
  EXPECT_TRUE(drawn().lines().empty());
  EXPECT_TRUE(drawn().labels().empty());
}

}  // namespace
}  // namespace nw::scenario
