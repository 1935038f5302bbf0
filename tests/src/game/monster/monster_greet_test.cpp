#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/src/game/monster/greet_fixture.h"

namespace nw::game::test {
namespace {

/// One chosen candidate at level 1, 6 m ahead of the player (at +z), who starts facing -x.
class MonsterGreetTest : public GreetTest {
 protected:
  MonsterGreet* greet = nullptr;
  SceneObject* monsterBody = nullptr;

  void prepare(bool activateBody = true, bool withAnimator = true, bool withIdle = true) {
    greet = candidate("Candidate", {0, 0, 6}, activateBody, withAnimator, withIdle);
    monsterBody = &greet->gameObject();
    greet->minFOV = 35;
    greet->playerEndRotationY = 0;
    greet->delayBeforeActivation = 0.5f;
    roster->floor2 = {greet};
    body->transform().setEulerAngles({0, 270, 0});
  }
  float playerYaw() const { return body->transform().eulerAngles().y; }
  /// Runs frames of `dt` until the brain is on (or `limit` seconds pass); returns the seconds taken.
  float runUntilBrain(float dt, float limit = 20) {
    float t = 0;
    while (!greet->brain->enabled() && t < limit) {
      step(1, dt);
      t += dt;
    }
    return t;
  }
};

TEST_F(MonsterGreetTest, TheGreetingTurnsZoomsGivesControlBackAndStartsTheBrainAfterItsDelay) {
  Settings::setInt(keys::kTMonsterInfo, 1);  // the prompt would freeze the game: it was seen before
  prepare();
  greet->delayBeforeActivation = 5;
  startLevel(1);
  ASSERT_TRUE(greet->inCharge);
  EXPECT_FALSE(monsterBody->activeSelf());
  greet->Trigger();
  EXPECT_TRUE(monsterBody->activeSelf());
  EXPECT_FALSE(inGameUI->activeSelf());

  // The turning second: input blocked, the view level, the yaw on its way, no close-up yet.
  head->setLocalEulerAngles({20, 0, 0});
  step(1, 0.25f);
  EXPECT_TRUE(movement->blockInput);
  EXPECT_FALSE(greet->zoomerCam->gameObject().activeSelf());
  EXPECT_NEAR(playerYaw(), 270, 0.01f);  // factor 0 in the first frame
  step(1, 0.25f);
  EXPECT_NEAR(playerYaw(), 270 + 90 * 0.25f, 0.1f);
  step(2, 0.25f);  // the timer reaches 1: the close-up comes on and zooms from this frame
  EXPECT_TRUE(greet->triggered());
  EXPECT_TRUE(greet->zoomerCam->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(greet->zoomerCam->fieldOfView, kCloseUpFov - 25 * 0.25f);
  const std::string turn = monsterBody->getComponent<Animator>()->currentStateName();
  EXPECT_TRUE(turn == "left_turn_2" || turn == "right_turn_2") << turn;

  // Down to minFOV and never below; the turn ends in "idle", two seconds after which control comes back.
  step(4, 0.25f);
  EXPECT_FLOAT_EQ(greet->zoomerCam->fieldOfView, 35);
  EXPECT_TRUE(movement->blockInput);
  EXPECT_FALSE(inGameUI->activeSelf());
  runFor(2.0f, 0.25f);
  EXPECT_FALSE(movement->blockInput);
  EXPECT_TRUE(inGameUI->activeSelf());
  EXPECT_TRUE(mobileControl->activeSelf());
  EXPECT_FALSE(greet->zoomerCam->gameObject().activeSelf());
  EXPECT_TRUE(playerCam->gameObject().activeSelf());
  EXPECT_FALSE(greet->brain->enabled());
  // The delay runs while the player already walks; then the greeting hands over to the brain.
  runUntilBrain(0.25f);
  EXPECT_TRUE(greet->brain->enabled());
  EXPECT_FALSE(greet->enabled());
}

TEST_F(MonsterGreetTest, ThePlayersYawEndsExactlyAtTheGreetingsYawAtAnyFrameRate) {
  Settings::setInt(keys::kTMonsterInfo, 1);
  for (float dt : {1.0f / 60, 1.0f / 7, 0.3f, 1.1f}) {
    SCOPED_TRACE(dt);
    SetUp();
    prepare();
    greet->playerEndRotationY = 123.25f;
    greet->delayBeforeActivation = 0;
    startLevel(1);
    greet->Trigger();
    runUntilBrain(dt);
    ASSERT_TRUE(greet->brain->enabled());
    EXPECT_NEAR(playerYaw(), 123.25f, 1e-3f);
    EXPECT_FALSE(movement->blockInput);
    TearDown();
  }
}

TEST_F(MonsterGreetTest, WithoutDelayTheBrainStartsInTheFrameTheGreetingEnds) {
  Settings::setInt(keys::kTMonsterInfo, 1);
  prepare();
  greet->delayBeforeActivation = 0.005f;
  startLevel(1);
  greet->Trigger();
  for (int frame = 0; frame < 200 && (movement->blockInput || !greet->triggered()); ++frame) step(1, 0.1f);
  ASSERT_FALSE(movement->blockInput);
  EXPECT_TRUE(greet->brain->enabled());
  EXPECT_TRUE(inGameUI->activeSelf());
}

TEST_F(MonsterGreetTest, ACloseUpAlreadyAtOrBelowItsFloorIsNotZoomed) {
  Settings::setInt(keys::kTMonsterInfo, 1);
  prepare();
  greet->zoomerCam->fieldOfView = 30;  // below minFOV 35
  startLevel(1);
  greet->Trigger();
  step(8, 0.25f);
  EXPECT_TRUE(greet->triggered());
  EXPECT_FLOAT_EQ(greet->zoomerCam->fieldOfView, 30);
}

TEST_F(MonsterGreetTest, AMonsterWithoutAnimatorOrIdleStateEndsItsGreetingTwoSecondsAfterTheTurn) {
  Settings::setInt(keys::kTMonsterInfo, 1);
  struct Case {
    const char* what;
    bool withAnimator, withIdle;
  };
  for (const Case c : {Case{"no animator", false, true}, Case{"no idle state", true, false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    prepare(true, c.withAnimator, c.withIdle);
    greet->delayBeforeActivation = 0;
    startLevel(1);
    greet->Trigger();
    // One second of turning, then two: control comes back and the brain starts.
    runFor(2.9f, 0.1f);
    EXPECT_TRUE(movement->blockInput);
    runFor(0.5f, 0.1f);
    EXPECT_FALSE(movement->blockInput);
    EXPECT_TRUE(inGameUI->activeSelf());
    EXPECT_TRUE(greet->brain->enabled());
    TearDown();
  }
}

TEST_F(MonsterGreetTest, AGreetingEndingAfterThePlayerDiedLeavesHudAndInputAsTheDeathLeftThem) {
  prepare();
  greet->delayBeforeActivation = 0;
  startLevel(1);
  greet->Trigger();
  step(2, 0.25f);
  movement->Die();
  runUntilBrain(0.25f);
  EXPECT_TRUE(greet->brain->enabled());
  EXPECT_FALSE(inGameUI->activeSelf());
  EXPECT_FALSE(mobileControl->activeSelf());
  EXPECT_TRUE(movement->blockInput);
  EXPECT_FALSE(monsterPrompt->activeSelf());
  EXPECT_FALSE(greet->zoomerCam->gameObject().activeSelf());
}

TEST_F(MonsterGreetTest, TheMonsterPromptShowsAfterTheFirstGreetingOnly) {
  prepare();
  MonsterGreet* second = candidate("Second", {6, 0, 0}, false);
  roster->floor1 = {second};
  greet->delayBeforeActivation = 0;
  second->delayBeforeActivation = 0;
  startLevel(2);
  ASSERT_TRUE(second->inCharge);
  greet->Trigger();
  runUntilBrain(0.25f);
  EXPECT_TRUE(monsterPrompt->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  tutorial->Hide();
  EXPECT_EQ(Settings::getInt(keys::kTMonsterInfo, 0), 1);
  second->Trigger();
  float t = 0;
  while (!second->brain->enabled() && t < 20) step(1, 0.25f), t += 0.25f;
  EXPECT_TRUE(second->brain->enabled());
  EXPECT_FALSE(monsterPrompt->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace nw::game::test
