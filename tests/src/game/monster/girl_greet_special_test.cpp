#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "src/game/monster/girl_greet_special.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "support/recording_audio.h"
#include "tests/src/game/monster/monster_fixture.h"

namespace nw::game::test {
namespace {

/// Three doors, one per floor root (the middle one locked), the door sounds and the scare with its sound.
class GirlGreetSpecialTest : public MonsterTest {
 protected:
  DoorsManager* doors = nullptr;
  DoorScript* open0 = nullptr;
  DoorScript* locked1 = nullptr;
  DoorScript* closed2 = nullptr;
  GirlGreetSpecial* scare = nullptr;
  AudioSource* scream = nullptr;

  nw::test::RecordingBackend* recorder = nullptr;

  void SetUp() override {
    MonsterTest::SetUp();
    auto backend = std::make_unique<nw::test::RecordingBackend>();
    recorder = backend.get();
    AudioSystem::instance().setBackend(std::move(backend));
    SceneObject* managers = make("Managers");
    doors = managers->addComponent<DoorsManager>();
    doors->door_open = silentClip("door_open", 0.5f);
    doors->door_close = silentClip("door_close", 0.5f);
    doors->locked_door = silentClip("locked_door", 0.5f);
    doors->unlock_door = silentClip("unlock_door", 0.5f);
    Ref<Transform>* roots[3] = {&doors->floor0, &doors->floor1, &doors->floor2};
    DoorScript** made[3] = {&open0, &locked1, &closed2};
    for (int f = 0; f < 3; ++f) {
      SceneObject* root = make("floor" + std::to_string(f));
      *roots[f] = &root->transform();
      DoorScript* d = door(4.0f * static_cast<float>(f + 1), "Door" + std::to_string(f));
      d->gameObject().transform().setParent(&root->transform());
      *made[f] = d;
    }
    SceneObject* girl = make("Girl");
    scream = girl->addComponent<AudioSource>();
    scream->clip = silentClip("scream", 1);
    scare = girl->addComponent<GirlGreetSpecial>();
  }
  void TearDown() override {
    AudioSystem::instance().setBackend(nullptr);
    MonsterTest::TearDown();
  }
  /// The clips started since the last call, as "clip@door" in order.
  std::vector<std::string> started() {
    std::vector<std::string> out;
    for (const auto& s : recorder->started) {
      std::string where = "?";
      for (const DoorScript* d : {open0, locked1, closed2})
        if (s.source == d->doorPositive->gameObject().getComponent<AudioSource>())
          where = d->gameObject().name();
      if (s.source == scream) where = "girl";
      out.push_back(s.clip->name + "@" + where);
    }
    recorder->started.clear();
    return out;
  }
};

TEST_F(GirlGreetSpecialTest, OneAndAHalfSecondsAfterItsTriggerItScreamsAndSlamsEveryDoorOnce) {
  wake();
  tick();
  open0->Trigger();
  locked1->locked = true;
  runFor(1.5f);  // the open door stands open; every sound has ended
  ASSERT_TRUE(open0->isOpened);
  ASSERT_FALSE(open0->inProcess);
  // Floor 2's door listed twice still closes once.
  doors->doors2.push_back(doors->doors2.front());

  started();

  scare->Trigger();
  step(14, 0.1f);
  EXPECT_EQ(started(), std::vector<std::string>{});
  step(2, 0.1f);
  // Floor 0, 1, then 2; a locked door rattles, an already closed one still sounds its close.
  const std::vector<std::string> slam = {"scream@girl", "door_close@Door0", "locked_door@Door1",
                                         "door_close@Door2"};
  EXPECT_EQ(started(), slam);
  EXPECT_FALSE(open0->isOpened);
  EXPECT_TRUE(open0->inProcess);
  EXPECT_FALSE(closed2->inProcess);
  EXPECT_TRUE(locked1->locked);

  // Spent, it waits: nothing more until the next trigger arms it again.
  runFor(3);
  EXPECT_EQ(started(), std::vector<std::string>{});
  scare->Trigger();
  runFor(1.6f, 0.1f);
  EXPECT_EQ(started(), slam);
}

}  // namespace
}  // namespace nw::game::test
