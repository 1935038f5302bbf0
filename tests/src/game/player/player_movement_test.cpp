/*
 * Walks the fixture's player with axis overrides and checks the distance covered, the head bob,
 * the footsteps, the head reset, the limits set by mesh and doors, and death. Each test calls
 * wake() before its first tick and then compares positions after a whole number of kTick frames.
 * Footsteps are not seen directly: a subscribed monster logs a line when it hears one, and the
 * tests count those lines. Tests that compare several worlds call SetUp and TearDown themselves
 * for each pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_doorway.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/player/player_movement.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

using test::PlayerTest;

constexpr float kX = 0.05f, kY = 0.05f;  // bob amplitudes
// Steps are counted through this log text, so a test needs listeningMonster() before it walks and
// a LogCapture alive while it does.
constexpr const char* kHeard = "Monster hears your step";

float flatDistance(const Vec3& a, const Vec3& b) { return distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

TEST_F(PlayerTest, JoystickInputIsCappedAtLengthOneAndMovesAtFourMetresPerSecond) {
  struct Case {
    const char* name;
    Vec2 stick;
    float inputLength;
  };
  // The full diagonal has length 1.41 and is cut to 1, so it covers 4 m in the second like the
  // straight push. Shorter pushes keep their length: 0.5 gives 2 m.
  const Case cases[] = {
      {"straight ahead", {0, 1}, 1},      {"full diagonal", {1, 1}, 1},
      {"back and left", {-1, -1}, 1},     {"half to the right", {0.5f, 0}, 0.5f},
      {"barely pushed", {0, 0.1f}, 0.1f},
  };
  wake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    agent->warp({0, 0, 0});
    push(c.stick.x, c.stick.y);
    const Vec3 from = body->transform().position();
    tick(16);  // 1 s
    EXPECT_NEAR(movement->input().magnitude(), c.inputLength, 1e-5f);
    // Step length is the distance of one frame, not of a stride: 1 * 4 / 16 = 0.25 m at full push,
    // 0.125 m at half.
    EXPECT_NEAR(movement->stepLength(), c.inputLength * 4 * kTick, 1e-5f);
    EXPECT_NEAR(flatDistance(body->transform().position(), from), 4 * c.inputLength, 0.02f);
  }
}

TEST_F(PlayerTest, SpeedUpBoosterDoublesTheWalkAndHalvesTheStepInterval) {
  for (bool speedUp : {false, true}) {
    SCOPED_TRACE(speedUp ? "with speed-up" : "without");
    // A fresh world for each pass puts the player back at the origin with no strides counted. The
    // test's own SetUp has already run by now, so the fixture must bear being set up twice in a
    // row.
    SetUp();
    listeningMonster();
    wake();
    boosters->speedUp_on = speedUp;
    LogCapture log;
    push(0, 1);
    tick(16);
    const float metres = flatDistance(body->transform().position(), {0, 0, 0});
    // In 1 s the plain walk covers 4 m and passes the 1, 2 and 3 m marks; it reaches 4 m without
    // passing it, hence 3 steps. At 8 m the same rule gives 7.
    EXPECT_NEAR(metres, speedUp ? 8 : 4, 0.05f);
    // A step each time another whole metre is walked, after the first.
    EXPECT_EQ(log.count(kHeard), speedUp ? 7 : 3);
    TearDown();
  }
}

TEST_F(PlayerTest, HeadSinksOverTheFirstStrideThenSwingsOncePerStride) {
  struct Point {
    int frames;  // of 0.25 m each, counted from rest
    float x, y;
  };
  // Half way down the first stride only a quarter of the amplitude (0.0125 m) has built up. From
  // then on the sideways offset changes sign from one stride end to the next, while the height is
  // lowest at each end and level in the middle.
  const Point points[] = {
      {2, -kX / 4, -kY / 4},  // half way down the first stride
      {4, -kX, -kY},          // end of the first stride: lowest, left
      {6, kX / 2, 0},         // middle of the second: level height
      {8, kX, -kY},           // end of the second: lowest, right
      {10, -kX / 2, 0},       // middle of the third
      {12, -kX, -kY},
  };
  wake();
  push(0, 1);
  int walked = 0;
  for (const Point& p : points) {
    tick(p.frames - walked);
    walked = p.frames;
    SCOPED_TRACE(p.frames);
    EXPECT_NEAR(headOffset().x, p.x, 1e-5f);
    EXPECT_NEAR(headOffset().y, p.y, 1e-5f);
    EXPECT_NEAR(headOffset().z, 0, 1e-6f);
  }
}

TEST_F(PlayerTest, TheHeadBobSettingScalesOnlyTheHeadWhileWalkAndFootstepsStayTheSame) {
  struct Walk {
    std::vector<Vec3> head, body;
    std::vector<int> stepFrames;
  };
  auto walk = [&](float headBob) {
    SetUp();
    // Set after SetUp, which opens the in-memory settings, and before wake(), so the whole walk
    // runs with one value.
    ComfortSettings::set(ComfortOption::HeadBob, headBob);
    listeningMonster();
    wake();
    LogCapture log;
    // The push is longer than 1 and gets capped, so frames are still 0.25 m and 24 of them make 6
    // m. The slant makes both x and z take part in the comparison.
    push(0.3f, 1);
    Walk w;
    for (int frame = 1; frame <= 24; ++frame) {
      tick();
      w.head.push_back(headOffset());
      w.body.push_back(body->transform().position());
      // The count rises in the frame a step is heard, so this records frame numbers rather than
      // totals.
      if (log.count(kHeard) > static_cast<int>(w.stepFrames.size())) w.stepFrames.push_back(frame);
    }
    TearDown();
    return w;
  };
  const Walk full = walk(2), half = walk(1), off = walk(0);
  ASSERT_GE(full.stepFrames.size(), 4u);
  for (const Walk* w : {&half, &off}) {
    EXPECT_EQ(w->stepFrames, full.stepFrames);
    // Compared exactly: the bob must not leak into the body's position even by rounding.
    EXPECT_EQ(w->body, full.body);
  }
  for (size_t i = 0; i < full.head.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(off.head[i], Vec3{});
    EXPECT_NEAR(half.head[i].x, full.head[i].x / 2, 1e-6f);
    EXPECT_NEAR(half.head[i].y, full.head[i].y / 2, 1e-6f);
  }
  // Without a visible bob at full setting, the halved and zero comparisons above would pass on
  // nothing.
  EXPECT_GT(std::abs(full.head.back().x) + std::abs(full.head.back().y), 0.01f);
}

TEST_F(PlayerTest, FootstepsFallOnEveryFurtherMetreAndStopWithThePlayer) {
  listeningMonster();
  wake();
  LogCapture log;
  push(0, 1);
  std::vector<int> stepFrames;
  for (int frame = 1; frame <= 16; ++frame) {
    tick();
    if (log.count(kHeard) > static_cast<int>(stepFrames.size())) stepFrames.push_back(frame);
  }
  // 1.25 m, 2.25 m, 3.25 m: the first frame past each further metre.
  EXPECT_EQ(stepFrames, (std::vector<int>{5, 9, 13}));

  letGo();
  // One frame lets the movement see the released stick before the resting offset is taken.
  tick();
  const Vec3 held = headOffset();
  log.clear();
  tick(32);
  EXPECT_EQ(log.count(kHeard), 0);
  EXPECT_EQ(headOffset(), held);
}

TEST_F(PlayerTest, ABarelyPushedJoystickStillMakesLoudSteps) {
  listeningMonster();
  wake();
  LogCapture log;
  push(0.05f, 0);  // 0.2 m/s: 1.8 m in 9 s, past one stride boundary
  tick(16 * 9);
  EXPECT_EQ(log.count(kHeard), 1);
}

TEST_F(PlayerTest, BlockedInputNeitherMovesNorBobsAndResetReturnsTheHeadToRest) {
  wake();
  push(0, 1);
  tick(6);
  const Vec3 bob = headOffset();
  ASSERT_NE(bob, Vec3{});
  movement->blockInput = true;
  const Vec3 at = body->transform().position();
  tick(8);
  EXPECT_EQ(body->transform().position(), at);
  // Blocking holds the head where the bob left it; only ResetHeadTilt() brings it back, and it
  // does so at once, without a frame.
  EXPECT_EQ(headOffset(), bob);

  movement->blockInput = false;
  movement->ResetHeadTilt();
  EXPECT_EQ(headOffset(), Vec3{});
  tick(2);  // the bob starts again from rest
  EXPECT_NEAR(headOffset().y, -kY / 4, 1e-5f);
}

TEST_F(PlayerTest, ResetKeepsTheStrideCountSoTheRecordedStrideMakesNoSecondStep) {
  listeningMonster();
  wake();
  LogCapture log;
  push(0, 1);
  tick(5);  // 1.25 m: stride 2, one step
  ASSERT_EQ(log.count(kHeard), 1);
  // The distance behind the bob returns to zero but the last recorded stride stays at 2, so no
  // step sounds until stride 3.
  movement->ResetHeadTilt();
  tick(5);  // again past 1 m: stride 2 is the one already recorded
  EXPECT_EQ(log.count(kHeard), 1);
  tick(4);  // 2.25 m: stride 3
  EXPECT_EQ(log.count(kHeard), 2);
}

TEST_F(PlayerTest, TheWalkStaysOnTheMesh) {
  wake();
  // The floor is 60 m wide around the origin, so its edge lies at x = 30.
  agent->warp({28, 0, 0});
  push(1, 0);
  tick(32);  // 8 m towards an edge 2 m away
  const Vec3 at = body->transform().position();
  EXPECT_LE(at.x, 30.0f);
  EXPECT_TRUE(NavMesh::get().samplePosition(at, 0.1f).has_value());
}

TEST_F(PlayerTest, AClosedDoorStopsTheWalkAndAnOpenOneLetsItThrough) {
  SceneObject* door = make("Doorway");
  door->transform().setPosition({3, 0, 0});
  auto* doorway = door->addComponent<NavDoorway>();
  doorway->center = {0, 0.5f, 0};
  doorway->size = {0.4f, 2, 60};  // across the whole floor
  wake();
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    doorway->setOpen(!closed);
    agent->warp({0, 0, 0});
    push(1, 0);
    tick(32);  // 8 m along +x
    const float x = body->transform().position().x;
    if (closed) {
      // The doorway fills x from 2.8 to 3.2, so a closed one must stop the agent at its near side.
      EXPECT_LT(x, 2.9f);
    } else {
      EXPECT_GT(x, 7.9f);
    }
  }
}

TEST_F(PlayerTest, DieDropsTheHeadAsAFallingBodyAndEndsControl) {
  wake();
  movement->Die();
  EXPECT_FALSE(sensor->activeSelf());
  EXPECT_FALSE(look->enabled());
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(movement->enabled());
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(head->gameObject().activeInHierarchy()) << "the head falls on, it is not switched off";
  EXPECT_TRUE(headBox->enabled());
  EXPECT_FALSE(headBody->isKinematic);
  EXPECT_TRUE(headBody->useGravity);

  const float startY = head->position().y;
  // The push shows that control is gone: the body must stay exactly at the origin while the head
  // falls.
  push(0, 1);
  tick(8);  // 0.5 s of fall
  EXPECT_LT(head->position().y, startY - 0.5f);
  EXPECT_EQ(flatDistance(body->transform().position(), {0, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace nw::game
