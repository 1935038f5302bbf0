/*
 * Checks when tutorial prompts open, how they hold the game, and when they count as seen. Showing
 * a prompt sets the time scale to 0; Hide closes it, restores 1 and, for the level-one intro and
 * the four hints, stores a flag under the prompt's own name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "level_fixture.h"

namespace nw::game::test {
namespace {

class TutorialTest : public LevelTest {};

TEST_F(TutorialTest, EachLevelOpensItsIntroAndOnlyLevelOneStoresAFlag) {
  const std::pair<int, const char*> cases[] = {
      {1, "TStartGame"}, {2, "TLevel2"}, {3, "TLevel3"}, {0, nullptr}};
  for (auto [level, prompt] : cases) {
    SCOPED_TRACE(level);
    // Each round needs a new world and an erased store: the flag that level 1 leaves behind would
    // otherwise fail the no-flag check for level 2.
    World::reset();
    world().beginScene("Test");
    Settings::deleteAll();
    Time::setTimeScale(1);
    buildLevel(level);
    wake();
    step();
    if (!prompt) {
      EXPECT_EQ(tutorial->isShown(), nullptr);
      EXPECT_EQ(Time::timeScale(), 1.0f);
      continue;
    }
    EXPECT_TRUE(shown(prompt));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Settings::hasKey("TStartGame")) << "flags are stored only on closing";
    tutorial->Hide();
    EXPECT_FALSE(shown(prompt));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Settings::hasKey("TStartGame"), level == 1);
  }
}

TEST_F(TutorialTest, HintsShowUntilClosedOnce) {
  buildLevel(0);
  wake();
  step();
  const std::pair<std::function<void()>, const char*> hints[] = {
      {[this] { tutorial->ShowMonsterInfo(); }, "TMonsterInfo"},
      {[this] { tutorial->ShowDoorLocked(); }, "TDoorLocked"},
      {[this] { tutorial->ShowFoundKey(); }, "TFoundKey"},
      {[this] { tutorial->ShowFoundHideout(); }, "TFoundHideout"},
  };
  for (const auto& [show, name] : hints) {
    SCOPED_TRACE(name);
    show();
    EXPECT_TRUE(shown(name));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Settings::getInt(name), 0);
    // Switching the object off directly bypasses Hide, so the flag stays 0 and the next show must
    // open the prompt again.
    for (SceneObject* r : world().allRoots())
      if (r->name() == name) r->setActive(false);  // left without closing: shown again
    show();
    EXPECT_TRUE(shown(name));
    tutorial->Hide();
    EXPECT_EQ(Settings::getInt(name), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    show();
    EXPECT_FALSE(shown(name)) << "seen once: never again";
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  Settings::deleteAll();
  tutorial->ShowFoundKey();
  EXPECT_TRUE(shown("TFoundKey")) << "an erased store brings the hints back";
}

}  // namespace
}  // namespace nw::game::test
