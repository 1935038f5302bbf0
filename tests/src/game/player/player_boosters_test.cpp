/*
 * Follows boosters from the stored settings through the HUD buttons to the player and back to the
 * settings. Owned kinds are written before wake(), a press is sent to the HUD as a message, and
 * the player's timer then counts down from its maximum in game time. The button fill and the
 * shared effect show that state and are checked a frame after a booster ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "src/game/player/ui_boosters.h"
#include "tests/src/game/player/player_fixture.h"

namespace nw::game {
namespace {

using test::silentClip;

// The index is shared by both tables, the start sounds, the HUD slots and boosters->kind(), so
// their order must stay the same. The names here are also the settings keys.
constexpr const char* kKinds[4] = {"speedUp", "invisible", "silent", "invincible"};
constexpr const char* kPress[4] = {"OnSpeedUp", "OnInvisible", "OnSilent", "OnInvincible"};

// The HUD's booster buttons beside the player; every booster runs 2 s, every sound is 5 s long.
class BoostersTest : public test::PlayerTest {
 protected:
  UIBoosters* hud = nullptr;
  SceneObject* effect = nullptr;
  Image* buttons[4] = {};
  AudioSource* startSounds[4] = {};
  AudioSource* endSound = nullptr;

  void SetUp() override {
    PlayerTest::SetUp();
    auto clip = silentClip("booster", 5);
    for (int i = 0; i < 4; ++i) {
      startSounds[i] = make("Start", body)->addComponent<AudioSource>();
      startSounds[i]->clip = clip;
      audio->boosterAudios.emplace_back(startSounds[i]);
    }
    endSound = make("End", body)->addComponent<AudioSource>();
    endSound->clip = clip;
    audio->boosterEnd = endSound;

    SceneObject* panel = make("BoosterButtons");
    hud = panel->addComponent<UIBoosters>();
    effect = make("Effect", panel);
    hud->boosterEffect = effect;
    // Pointers to the HUD's own fields, so the loop can fill each one by its index.
    Ref<Image>* slots[4] = {&hud->speedUp, &hud->invisible, &hud->silent, &hud->invincible};
    for (int i = 0; i < 4; ++i) {
      buttons[i] = make(kKinds[i], panel)->addComponent<Image>();
      *slots[i] = buttons[i];
    }
  }

  void own(std::initializer_list<int> kinds) {
    for (int k : kinds) Settings::setInt(kKinds[k], 1);
  }
  void press(int kind) { hud->receiveMessage(kPress[kind], ""); }
  bool buttonShown(int kind) const { return buttons[kind]->gameObject().activeSelf(); }
};

TEST_F(BoostersTest, OnlyOwnedBoostersGetAFullButtonAndPressingAnUnownedOneDoesNothing) {
  own({1, 3});
  wake();
  tick();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(kKinds[k]);
    const bool owned = k == 1 || k == 3;
    EXPECT_EQ(*boosters->kind(k).available, owned);
    EXPECT_EQ(buttonShown(k), owned);
    if (owned) {
      EXPECT_EQ(buttons[k]->fillAmount(), 1.0f);
    }
  }
  press(0);
  press(2);
  EXPECT_FALSE(boosters->isAnyBoosterOn());
  EXPECT_FALSE(startSounds[0]->isPlaying());
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(BoostersTest, AUsedBoosterRunsDrainsAndIsGoneWhenItsTimeIsUp) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(kKinds[k]);
    SetUp();
    own({k});
    wake();
    tick();
    press(k);
    // Holds pointers into the player's boosters, so the checks after later ticks read live values.
    PlayerBoosters::Kind kind = boosters->kind(k);
    EXPECT_TRUE(*kind.on);
    EXPECT_FALSE(*kind.available);
    EXPECT_TRUE(startSounds[k]->isPlaying());
    tick(16);  // 1 of 2 s
    EXPECT_TRUE(effect->activeSelf());
    // One frame is 1/32 of a 2 s bar, about 0.031, so the tolerance lets the button lag by one
    // frame.
    EXPECT_NEAR(buttons[k]->fillAmount(), 0.5f, 0.04f);
    press(k);  // a running booster does not start again
    // A restart would have put the timer back to 2.
    EXPECT_NEAR(*kind.timer, 1.0f, 1e-4f);

    tick(16);
    EXPECT_FALSE(*kind.on);
    EXPECT_TRUE(endSound->isPlaying());
    tick();
    EXPECT_FALSE(buttonShown(k));
    EXPECT_FALSE(effect->activeSelf());
    TearDown();
  }
}

TEST_F(BoostersTest, TwoBoostersRunOnTheirOwnTimersAndFrozenTimeStopsThem) {
  own({0, 2});
  *boosters->kind(2).timerMax = 3.0f;
  wake();
  tick();
  press(0);
  tick(8);
  press(2);
  Time::setTimeScale(0);  // a prompt or the pause panel
  // 64 frames are 4 s, longer than either booster, so any time leaking through would end both.
  tick(64);
  EXPECT_NEAR(boosters->speedUp_timer, 1.5f, 1e-4f);
  EXPECT_NEAR(boosters->silent_timer, 3.0f, 1e-4f);
  Time::setTimeScale(1);

  // Speed-up had 1.5 s left, exactly 24 frames; silence drops from 3 to 1.5 in the same time, and
  // the effect stays for it.
  tick(24);  // speed-up ends at 2 s
  EXPECT_FALSE(boosters->speedUp_on);
  EXPECT_TRUE(boosters->silent_on);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_NEAR(buttons[2]->fillAmount(), 1.5f / 3.0f, 0.03f);
  tick(24);
  EXPECT_FALSE(boosters->silent_on);
  tick();
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(BoostersTest, LeavingTheLevelSpendsUsedBoostersAndKeepsTheOthers) {
  own({0, 1, 2});
  wake();
  tick();
  press(0);  // run out before the end of the level
  // 2.5 s, past the end of the 2 s booster.
  tick(40);
  press(1);  // still running when the level ends
  tick(8);
  // The builder adds nothing, so the loaded scene has no player and the instance must be gone.
  world().setSceneBuilder([](int, Scene&, std::string&) { return true; });
  world().loadScene(0);  // back to the menu
  tick();
  ASSERT_EQ(PlayerBoosters::Instance(), nullptr);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Settings::getInt("speedUp", -1), 0);
  EXPECT_EQ(Settings::getInt("invisible", -1), 0);
  EXPECT_EQ(Settings::getInt("silent", -1), 1);
  EXPECT_EQ(Settings::getInt("invincible", -1), 0);
}

TEST_F(BoostersTest, ABoosterEndingWithoutTheHudButtonsLogsTheMissingPanel) {
  world().destroy(&hud->gameObject());
  own({0});
  wake();
  tick();
  // Called directly, since there is no HUD left to take the press.
  boosters->TrySpeedUp();
  LogCapture log;
  // One frame more than the 2 s run, so the end has been handled and must have logged once, not
  // every frame.
  tick(33);
  EXPECT_FALSE(boosters->speedUp_on);
  EXPECT_EQ(log.count("UIBoosters == NULL"), 1);
}

}  // namespace
}  // namespace nw::game
