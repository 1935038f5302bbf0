/*
 * Tests how a level pays, counts time, ends and hands over to the next scene. A test fills the
 * store, builds a level, wakes it and steps frames, then reads the labels, the stored settings,
 * the time scale and the recorded advert requests. The store has to be filled before waking,
 * because the manager takes its level and gold from it then. Tests that loop over cases reset the
 * world, the store and the time scale for each one, since finishing a level leaves the time scale
 * at 0 and new values in the store.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"

namespace nw::game::test {
namespace {

// The level fixture under a suite name of its own; gm, ui, the labels, the scheduler and the
// activity come from there.
class GameManagerTest : public LevelTest {};

TEST_F(GameManagerTest, AFreshStoreGivesNoGoldAndLevelZero) {
  Settings::deleteAll();
  SceneObject* o = make("GameManager");
  auto* g = o->addComponent<GameManager>();
  wake();
  EXPECT_EQ(g->gameLevel, 0);
  EXPECT_EQ(g->money(), 0);
  EXPECT_TRUE(Settings::hasKey("Gold")) << "waking writes the gold back";
}

TEST_F(GameManagerTest, LevelIsReadBeforeAnyOtherComponentWakes) {
  struct Reader : Behaviour {
    // Tells two failures apart: -1 means awake() never ran, -2 that it ran while there was no
    // manager instance yet.
    int seen = -1;
    void awake() override { seen = GameManager::Instance() ? GameManager::Instance()->gameLevel : -2; }
  };
  Settings::setInt("Level", 2);
  auto* reader = make("Reader")->addComponent<Reader>();  // made first, woken second
  make("GameManager")->addComponent<GameManager>();
  wake();
  EXPECT_EQ(reader->seen, 2);
}

TEST_F(GameManagerTest, IncomeIsPaidAtEveryFullMinuteAndStaysAfterDeath) {
  Settings::setInt("Gold", 10);
  buildLevel(0);  // no intro prompt: the clock runs from the start
  wake();
  EXPECT_EQ(gold->text, "10");
  EXPECT_EQ(income->text, "0");
  // Sixty default frames make one second, so this stops a second short of the first payment.
  step(59 * 60);
  EXPECT_EQ(clock->text, "00:59");
  EXPECT_EQ(Settings::getInt("Gold"), 10) << "nothing at 00:59";
  step(60);
  EXPECT_EQ(clock->text, "01:00");
  // The stored 10 plus one payment of 50. The income label shows just the 50 earned in this level.
  EXPECT_EQ(Settings::getInt("Gold"), 60);
  EXPECT_EQ(gold->text, "60");
  EXPECT_EQ(income->text, "50");
  EXPECT_TRUE(shown("IncomeMessage"));
  gm->GameOver();
  // Ten more seconds of frames: a clock still running would show 01:10.
  step(10 * 60);
  EXPECT_EQ(Settings::getInt("Gold"), 60) << "income is already stored when the player dies";
  EXPECT_EQ(clock->text, "01:00") << "the clock stops at death";
}

TEST_F(GameManagerTest, TheTimerShowsMinutesWithinTheHourAndPaysWhenItWraps) {
  buildLevel(0);
  wake();
  // 7350 frames of half a second are 3675 seconds. The label drops the full hour and shows the
  // remaining 75 seconds as 01:15, while the income counts all 61 full minutes.
  step(2 * (3600 + 60 + 15), 0.5f);  // 1 h 1 min 15 s
  EXPECT_EQ(clock->text, "01:15");
  EXPECT_EQ(gm->autoCountingIncome(), 61 * 50) << "every minute, the 59 -> 00 change included";
}

TEST_F(GameManagerTest, TheIntroPromptHoldsTheClock) {
  buildLevel(1);
  wake();
  // Two seconds' worth of frames pass at time scale 0, so the clock stays at 00:00 until the
  // prompt is hidden.
  step(120);
  EXPECT_TRUE(shown("TStartGame"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(clock->text, "00:00");
  tutorial->Hide();
  step(60);
  EXPECT_EQ(clock->text, "00:01");
}

TEST_F(GameManagerTest, LevelCompleteByLevel) {
  struct Case {
    int level;
    int storedMax;
    int reward;
    int maxAfter;
    int levelAfter;
  };
  // The stored maximum becomes the larger of itself and level + 1: level 1 with a maximum of 3
  // keeps 3, level 3 with 2 gets 4. The next level is level + 1 but no higher than 3, so finishing
  // level 3 stores 3 again.
  const Case cases[] = {
      {1, 1, 700, 2, 2}, {1, 3, 700, 3, 2}, {2, 1, 1000, 3, 3}, {3, 2, 1500, 4, 3}, {3, 4, 1500, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", stored max " + std::to_string(c.storedMax));
    World::reset();
    world().beginScene("Test");
    Settings::deleteAll();
    Settings::setInt("MaxLevel", c.storedMax);
    Time::setTimeScale(1);
    buildLevel(c.level, false);
    wake();
    step();
    // The two other exits are tried first, while the level is still running; a payment or a freeze
    // from them would show before the right exit is used.
    for (int other = 1; other <= 3; ++other)
      if (other != c.level) gm->LevelComplete(other);
    EXPECT_EQ(Settings::getInt("Gold"), 0) << "exits of other levels are inert";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    gm->LevelComplete(c.level);
    EXPECT_EQ(Settings::getInt("Gold"), c.reward);
    EXPECT_EQ(income->text, std::to_string(c.reward));
    EXPECT_EQ(Settings::getInt("MaxLevel"), c.maxAfter);
    EXPECT_EQ(Settings::getInt("Level"), c.levelAfter);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown(("End" + std::to_string(c.level)).c_str()));
    EXPECT_FALSE(shown("InGameUI"));
  }
}

TEST_F(GameManagerTest, WinAndLoseGoToTheSchedulerOnlyAfter150SecondsAndAlwaysAskForAnInterstitial) {
  // The two times sit on either side of the limit: exactly 150 seconds is still too soon, 150.01
  // is enough.
  for (float since : {150.0f, 150.01f}) {
    for (bool win : {true, false}) {
      SCOPED_TRACE(std::string(win ? "win" : "lose") + " at " + std::to_string(since));
      World::reset();
      world().beginScene("Test");
      Settings::deleteAll();
      Time::setTimeScale(1);
      buildLevel(1, false);
      wake();
      step();
      ASSERT_EQ(ZURHZshow::Instance(), scheduler);
      scheduler->setEnabled(false);  // holds the time since the last showing where the case puts it
      scheduler->timerFromLastShow = since;
      Log::resetForTests();  // the bridge's first frame turned the console off; the scheduler's line is read
      LogCapture log;
      // Drops the requests recorded while the level was starting, so that the exact comparisons
      // below see those of this ending alone.
      activity->clearRecords();
      if (win) {
        gm->LevelComplete(1);
      } else {
        gm->GameOver();
        // One frame short of three seconds after the death; the two frames that follow carry it
        // past the final game over.
        step(3 * 60 - 1);
        EXPECT_EQ(advertRequests(), std::vector<std::string>{}) << "nothing while the player is dying";
        step(2);
        EXPECT_TRUE(shown("TrueGameOver"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
      }
      // The same word stands in the scheduler's log line and, after "Ads", in the key of its
      // counter.
      const std::string trigger = win ? "win" : "lose";
      EXPECT_EQ(log.contains("Сработал триггер рекламы \"" + trigger + "\""), since > 150);
      EXPECT_EQ(Settings::getInt("Ads" + trigger), since > 150 ? 1 : 0);
      EXPECT_EQ(advertRequests(), std::vector<std::string>{"ADShowChaPing"})
          << "the interstitial is asked for whatever the scheduler decides";
    }
  }
}

TEST_F(GameManagerTest, LeavingSetsTheMenuScreenAndLoadsTheScene) {
  struct Case {
    const char* op;
    // -1 marks the case that leaves for no menu screen; the stored level is checked there instead.
    int menuWindow;
    int scene;
    std::vector<std::string> adverts;  // asked of the activity on the way out
  };
  const Case cases[] = {
      {"Restart", -1, 1, {}}, {"ToMenu", 1, 0, {"ADShowNative"}}, {"ToShop", 2, 0, {"ADShowNative"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    World::reset();
    world().beginScene("Test");
    Settings::deleteAll();
    int loaded = -1;
    world().setSceneCount(2);
    // Stands in for building a scene: it just notes the index, so -1 in loaded means that no load
    // has happened.
    world().setSceneBuilder([&](int index, Scene&, std::string&) {
      loaded = index;
      return true;
    });
    buildLevel(2, false);
    wake();
    step();
    // Also freezes time, so the checks below show that leaving sets the time scale back to 1. For
    // a restart, the stored 3 must return to 2.
    gm->LevelComplete(2);  // stores "Level" 3
    activity->clearRecords();
    if (std::string(c.op) == "Restart")
      gm->Restart(true);
    else if (std::string(c.op) == "ToMenu")
      gm->ToMenu(true);
    else
      gm->ToShop();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown("Loading"));
    EXPECT_FALSE(shown("End2"));
    if (c.menuWindow >= 0) {
      EXPECT_EQ(Settings::getInt("MenuWindowN"), c.menuWindow);
    } else {
      EXPECT_EQ(Settings::getInt("Level"), 2) << "restart replays the level";
    }
    EXPECT_EQ(advertRequests(), c.adverts);
    EXPECT_EQ(loaded, -1) << "the load happens at the end of the frame";
    step();
    EXPECT_EQ(loaded, c.scene);
  }
}

}  // namespace
}  // namespace nw::game::test
