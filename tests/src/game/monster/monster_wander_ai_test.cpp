/*
 * Runs a wandering monster on a flat floor frame by frame and checks its cycle: wait a drawn time,
 * look for a point on the mesh, walk there, wait again. Settings that a test relies on are in
 * place before wake(), and state, timer and agent are then read after a counted number of 1/16 s
 * frames. The point search answers Vec3{0, 0, 0} when it finds nothing, which leaves the monster
 * waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "src/game/monster/monster_wander_ai.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game::test {
namespace {

/// The player's flat floor with a wanderer on it (agent, animator with the bool "idle", the wander).
class MonsterWanderAITest : public PlayerTest {
 protected:
  SceneObject* figure = nullptr;
  NavAgent* figureAgent = nullptr;
  Animator* animator = nullptr;
  MonsterWanderAI* wander = nullptr;

  void SetUp() override {
    PlayerTest::SetUp();
    figure = make("Wanderer");
    figure->transform().setPosition({5, 0, 5});
    figureAgent = figure->addComponent<NavAgent>();
    figureAgent->speed = 2;
    animator = figure->addComponent<Animator>();
    std::string error;
    // Both states loop, so the bool alone moves the animator between them, in either direction.
    auto controller = AnimatorController::parse(
        R"({"parameters": {"idle": false}, "defaultState": "walk", "states": [{"name": "walk", "length": 1,
            "loop": true}, {"name": "stand", "length": 1, "loop": true}], "transitions": [{"from": "walk",
            "to": "stand", "when": {"idle": true}}, {"from": "stand", "to": "walk", "when": {"idle": false}}]})",
        "wanderer", error);
    ASSERT_TRUE(controller) << error;
    animator->setController(controller);
    wander = figure->addComponent<MonsterWanderAI>();
  }
};

TEST_F(MonsterWanderAITest, ItWaitsItsDrawnTimeWalksToAPointAroundItAndWaitsAgainOnArrival) {
  wander->minWaitTime = wander->maxWaitTime = 1.5f;
  wander->wanderRadius = 6;
  wake();
  tick();
  EXPECT_EQ(figureAgent->stoppingDistance, MonsterWanderAI::kStoppingDistance);
  EXPECT_EQ(wander->currentState(), PatrolState::Idle);
  EXPECT_TRUE(animator->getBool("idle"));
  // Equal bounds: every wait is exactly that long (1.5 s = 24 frames of 1/16 s, the first one spent).
  tick(22);
  EXPECT_EQ(wander->currentState(), PatrolState::Idle);
  tick();
  EXPECT_EQ(wander->currentState(), PatrolState::Moving);
  const Vec3 target = figureAgent->destination();
  // Height is left out of the distance, and the allowance lets a target lie up to 7.01 from the
  // start.
  EXPECT_LE(distance(Vec3{target.x, 0, target.z}, Vec3{5, 0, 5}), 6 + 1.01f);
  tick();
  EXPECT_FALSE(animator->getBool("idle"));
  const Vec3 from = figure->transform().position();
  // The bound of 160 frames is 10 s, or 20 units at speed 2, so it ends the loop only if the walk
  // never arrives.
  for (int i = 0; i < 16 * 10 && wander->currentState() == PatrolState::Moving; ++i) tick();
  EXPECT_EQ(wander->currentState(), PatrolState::Idle);
  EXPECT_LE(distance(figure->transform().position(), target), 0.2f);
  EXPECT_GT(distance(figure->transform().position(), from), 0.0f);
  // The loop stops on the very frame of arrival, so nothing has been taken off the new wait yet.
  EXPECT_FLOAT_EQ(wander->waitTimer(), 1.5f);
}

TEST_F(MonsterWanderAITest, WaitsAreDrawnBetweenTheBoundsBothIncluded) {
  wander->minWaitTime = 2;
  wander->maxWaitTime = 5;
  wake();
  tick();
  // Both start outside the bounds, on the wrong side, so the first draw replaces them.
  float lowest = 10, highest = 0;
  for (int i = 0; i < 200; ++i) {
    wander->start();  // a fresh draw, as every arrival makes
    lowest = std::min(lowest, wander->waitTimer());
    highest = std::max(highest, wander->waitTimer());
  }
  EXPECT_GE(lowest, 2.0f);
  EXPECT_LE(highest, 5.0f);
  // 0.2 is a fifteenth of the 3 s range: with even draws, 200 of them miss it about once in a
  // million runs.
  EXPECT_LT(lowest, 2.2f);
  EXPECT_GT(highest, 4.8f);
}

TEST_F(MonsterWanderAITest, TargetsKeepTheWanderersHeightSoAFloorAboveIsNeverChosen) {
  // A second storey 3 m up over the same ground: a sphere of 10 m reaches it, the kept height does not.
  SceneObject* upper = make("Upper");
  upper->transform().setPosition({0, 2.9f, 0});
  upper->addComponent<NavSurface>()->size = {60, 0.2f, 60};
  wake();
  tick();
  for (int i = 0; i < 300; ++i) {
    const Vec3 p = wander->GetRandomPointOnNavMesh({5, 0, 5}, 10, 10);
    // The zero vector means no point was found; stopping here keeps it from passing the height
    // check below.
    ASSERT_NE(p, (Vec3{0, 0, 0}));
    EXPECT_NEAR(p.y, 0, 0.3f) << i;
    EXPECT_LE(std::hypot(p.x - 5, p.z - 5), 10 + 1.01f);
  }
}

TEST_F(MonsterWanderAITest, NoTargetFoundKeepsItWaitingWithAFreshDraw) {
  struct Case {
    const char* what;
    Vec3 at;
    float radius;
    int attempts;
  };
  const Case cases[] = {{"off the mesh", {200, 0, 200}, 5, 10}, {"no attempts", {5, 0, 5}, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh world, so the fixture is rebuilt here and taken down at the end of
    // the pass.
    SetUp();
    figure->transform().setPosition(c.at);
    wander->wanderRadius = c.radius;
    wander->targetAttempts = c.attempts;
    wander->minWaitTime = wander->maxWaitTime = 0.5f;
    wake();
    tick();
    EXPECT_EQ(wander->GetRandomPointOnNavMesh(c.at, c.radius, c.attempts), (Vec3{0, 0, 0}));
    // With the tick above this makes 8 frames, exactly 0.5 s.
    tick(7);  // the wait is over: a search that fails
    EXPECT_EQ(wander->currentState(), PatrolState::Idle);
    EXPECT_FLOAT_EQ(wander->waitTimer(), 0.5f);
    EXPECT_FALSE(figureAgent->hasPath());
    TearDown();
  }
}

}  // namespace
}  // namespace nw::game::test
