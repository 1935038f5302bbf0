/*
 * Covers the small shared helpers: picking a random element by lowest key, a one-shot countdown,
 * and the lookup and claiming of single instances. The random tests fix the seed, so their results
 * repeat from run to run. The instance tests run in a world and clear the static caches first;
 * destroyed objects go away only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include "src/common/countdown.h"
#include "src/common/instance.h"
#include "src/common/random_pick.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

TEST(RandomPick, UniformOverManyDraws) {
  Random::seed(7);
  constexpr int kItems = 5, kDraws = 50000;
  int hits[kItems] = {};
  for (int i = 0; i < kDraws; ++i) ++hits[*pickIndexByRandomKeys(kItems)];
  // 10000 hits are expected per item, give or take 500. The standard deviation is about 89, so an
  // even pick stays well inside while a lopsided one does not.
  for (int h : hits) EXPECT_NEAR(h, kDraws / kItems, kDraws / kItems * 0.05);
}

TEST(RandomPick, LowestKeyWinsTiesKeepListOrderFilterSkips) {
  struct Case {
    std::vector<float> keys;
    std::vector<bool> allowed;
    std::optional<size_t> expected;
  };
  // With keys 0.9, 0.3, 0.3 the tie goes to index 1, the earlier one; when the filter bars index
  // 1, index 2 wins. If nothing is allowed or the list is empty, there is no result.
  const Case cases[] = {
      {{0.7f, 0.2f, 0.9f}, {true, true, true}, 1},  {{0.5f, 0.5f, 0.5f}, {true, true, true}, 0},
      {{0.9f, 0.3f, 0.3f}, {true, true, true}, 1},  {{0.9f, 0.3f, 0.3f}, {true, false, true}, 2},
      {{0.1f, 0.2f}, {false, false}, std::nullopt}, {{}, {}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pickIndexByKeys(c.keys, [&](size_t i) { return c.allowed[i]; }), c.expected);
}

TEST(RandomPick, DrawsOneKeyPerElementWhateverTheFilter) {
  Random::seed(99);
  std::vector<int> items{1, 2, 3, 4};
  pickByRandomKeys(items, [](int v) { return v == 1; });
  // Equal next values prove that both calls used up the same number of draws. A filter that
  // skipped draws would shift every later random result.
  float afterFiltered = Random::value();
  Random::seed(99);
  pickByRandomKeys(items);
  EXPECT_EQ(afterFiltered, Random::value());
  std::vector<int> none;
  EXPECT_EQ(pickByRandomKeys(none), nullptr);
}

TEST(Countdown, FiresOnceInTheFrameItReachesZero) {
  Countdown c;
  EXPECT_FALSE(c.tick(1));
  // The time left goes 0.03, 0.01, then below zero, so the third tick fires although no frame
  // lands exactly on zero.
  c.start(0.05f);
  EXPECT_FALSE(c.tick(0.02f));
  EXPECT_FALSE(c.tick(0.02f));
  EXPECT_TRUE(c.tick(0.02f));
  EXPECT_FALSE(c.tick(0.02f));
  EXPECT_FALSE(c.running());
}

class Manager : public Behaviour {};
class Bridge : public Behaviour {
 public:
  static inline Duplicate policy = Duplicate::DestroyObject;  // read in awake, which runs inside addComponent
  bool kept = false;
  void awake() override { kept = Singleton<Bridge>::claim(this, policy); }
};

class InstanceTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The cached instances are static and would otherwise carry over from an earlier test.
    Singleton<Manager>::clear();
    Singleton<Bridge>::clear();
  }
};

TEST_F(InstanceTest, FindsCachesAndRefindsAfterDestroy) {
  auto* hidden = make("hidden")->addComponent<Manager>();
  hidden->gameObject().setActive(false);
  wake();
  EXPECT_EQ(Singleton<Manager>::get(), nullptr) << "inactive managers are not found";
  auto* a = make("a")->addComponent<Manager>();
  auto* b = make("b")->addComponent<Manager>();
  EXPECT_EQ(Singleton<Manager>::get(), a);
  a->gameObject().setActive(false);
  EXPECT_EQ(Singleton<Manager>::get(), a) << "the cached one is kept while it lives";
  world().destroy(&a->gameObject());
  // The destruction takes effect in this frame; only then does the lookup drop the cached instance
  // and search again.
  step();
  EXPECT_EQ(Singleton<Manager>::get(), b);
}

TEST_F(InstanceTest, ClaimOnWakeRemovesLaterDuplicates) {
  for (Duplicate policy : {Duplicate::DestroyObject, Duplicate::DestroyComponent}) {
    Singleton<Bridge>::clear();
    // Must be set before the components are added, since waking reads it.
    Bridge::policy = policy;
    auto* first = make("first")->addComponent<Bridge>();
    wake();
    SceneObject* second = make("second");
    Ref<SceneObject> secondRef(second);
    second->addComponent<Manager>();
    Ref<Bridge> dupRef(second->addComponent<Bridge>());
    step();
    EXPECT_TRUE(first->kept);
    EXPECT_EQ(Singleton<Bridge>::get(), first);
    EXPECT_FALSE(dupRef);
    // One policy removes the whole second object, the other only its duplicate component.
    EXPECT_EQ(static_cast<bool>(secondRef), policy == Duplicate::DestroyComponent);
    world().destroy(&first->gameObject());
    step();
  }
}

TEST_F(InstanceTest, GetOrCreateMakesItsOwnObject) {
  wake();
  Manager* m = Singleton<Manager>::getOrCreate("Analytics");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "Analytics");
  EXPECT_EQ(Singleton<Manager>::getOrCreate("Analytics"), m);
}

}  // namespace
}  // namespace nw::game
