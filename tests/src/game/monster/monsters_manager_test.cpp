#include <gtest/gtest.h>

#include <vector>

#include "tests/src/game/monster/greet_fixture.h"

namespace nw::game::test {
namespace {

/// Two candidates per floor, the first of each floor standing visible, the second shown only when woken.
class MonstersManagerTest : public GreetTest {
 protected:
  std::vector<MonsterGreet*> floors[3];

  void SetUp() override {
    GreetTest::SetUp();
    for (auto& f : floors) f.clear();
    for (int f = 0; f < 3; ++f) {
      for (int i = 0; i < 2; ++i) {
        MonsterGreet* g = candidate("M" + std::to_string(f) + std::to_string(i),
                                    {static_cast<float>(i * 3), 0, static_cast<float>(f * 3)}, i == 1);
        floors[f].push_back(g);
      }
    }
    auto refs = [](const std::vector<MonsterGreet*>& list) {
      std::vector<Ref<MonsterGreet>> out(list.begin(), list.end());
      return out;
    };
    roster->floor2 = refs(floors[2]);
    roster->floor1 = refs(floors[1]);
    roster->floor0 = refs(floors[0]);
  }
  int chosen(int floor) const {
    int n = 0;
    for (const MonsterGreet* g : floors[floor]) n += g->inCharge ? 1 : 0;
    return n;
  }
};

TEST_F(MonstersManagerTest, EachLevelChoosesOneCandidateOnEveryFloorInPlayAndShowsTheVisibleOnes) {
  struct Case {
    int level;
    int chosen[3];  // per floor 0, 1, 2
  };
  const Case cases[] = {{1, {0, 0, 1}}, {2, {0, 1, 1}}, {3, {1, 1, 1}}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(seed));
      SetUp();
      Random::seed(seed);
      startLevel(c.level);
      for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(chosen(f), c.chosen[f]) << "floor " << f;
        // A candidate whose body shows when it is chosen stands there from the start, its brain off; one
        // that shows only when woken stays hidden.
        EXPECT_EQ(floors[f][0]->gameObject().activeSelf(), floors[f][0]->inCharge);
        EXPECT_FALSE(floors[f][1]->gameObject().activeSelf());
        for (const MonsterGreet* g : floors[f]) {
          EXPECT_FALSE(g->enabled());
          EXPECT_FALSE(g->brain->enabled());
        }
      }
      TearDown();
    }
  }
}

TEST_F(MonstersManagerTest, TheChoiceIsTheRandomKeyPickOfTheFloorsCandidates) {
  // Floor 2's two draws come first: the lower key wins, equal keys keep the earlier candidate.
  int wins[2] = {0, 0};
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SetUp();
    Random::seed(seed);
    const float a = Random::value(), b = Random::value();
    Random::seed(seed);
    startLevel(1);
    const int expected = b < a ? 1 : 0;
    EXPECT_TRUE(floors[2][static_cast<size_t>(expected)]->inCharge) << "seed " << seed;
    ++wins[expected];
    TearDown();
  }
  EXPECT_GT(wins[0], 2);
  EXPECT_GT(wins[1], 2);
}

TEST_F(MonstersManagerTest, AnEmptyFloorInPlayIsSkippedAndTheOthersStillGetTheirMonster) {
  roster->floor1.clear();
  startLevel(3);
  EXPECT_EQ(chosen(2), 1);
  EXPECT_EQ(chosen(1), 0);
  EXPECT_EQ(chosen(0), 1);
}

TEST_F(MonstersManagerTest, OnlyTheChosenCandidateAnswersItsWakeUpVolumeAndTheVolumeFiresOnce) {
  // One volume listing every candidate of floors 2 and 1; at level 1 only floor 2's chosen one wakes.
  SceneObject* volume = make("WakeUp");
  volume->setTag(tags::kMonsterWakeUp);
  auto* wakeUp = volume->addComponent<MonsterWakeUp>();
  for (int f : {2, 1})
    for (MonsterGreet* g : floors[f]) wakeUp->correspondents.emplace_back(g);
  startLevel(1);
  MonsterGreet* inCharge = floors[2][0]->inCharge ? floors[2][0] : floors[2][1];
  wakeUp->Trigger();
  EXPECT_FALSE(volume->activeSelf());
  for (int f : {2, 1})
    for (MonsterGreet* g : floors[f]) {
      EXPECT_EQ(g->enabled(), g == inCharge) << g->gameObject().name();
      EXPECT_EQ(g->gameObject().activeSelf(), g == inCharge || (g == floors[f][0] && g->inCharge))
          << g->gameObject().name();
    }
  EXPECT_FALSE(inCharge->triggered());
  EXPECT_FALSE(inGameUI->activeSelf());
  EXPECT_FALSE(mobileControl->activeSelf());
}

}  // namespace
}  // namespace nw::game::test
