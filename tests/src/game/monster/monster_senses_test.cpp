#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "src/game/monster/renderer_extensions.h"
#include "src/game/world/hideout_script.h"
#include "tests/src/game/monster/monster_fixture.h"

namespace nw::game::test {
namespace {

using MonsterVisionTest = MonsterTest;

TEST_F(MonsterVisionTest, TheEyesSeeTheHeadOnlyWhenNothingSolidStandsBetweenAndNoBoosterOrHideoutHidesIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool seen;
    bool seenIgnoringHideouts;
  };
  const Case cases[] = {
      {"in full view", [] {}, true, true},
      {"a wall between",
       [this] {
         this->wall({0, 1.5f, -3}, {4, 3, 0.2f});
       },
       false, false},
      {"a closed leaf between", [this] { this->door(-3); }, false, false},
      {"the door open",
       [this] {
         DoorScript* d = this->door(-3);
         this->wake();
         d->Trigger();
         this->tick(32);
       },
       true, true},
      {"a trigger volume between",
       [this] {
         this->volume("Hideout", {0, 1.5f, -3}, {4, 3, 1});
       },
       true, true},
      {"the invisible booster on", [this] { this->boosters->invisible_on = true; }, false, false},
      {"hiding",
       [this] {
         this->wake();
         this->triggers->isHiding = true;
       },
       false, true},
      {"behind the monster's back",
       [this] {
         this->monster->transform().setPosition({0, 0, 6});
       },
       false, false},
      {"beyond the far plane", [this] { this->eyes->farClipPlane = 3; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    wake();
    tick();
    EXPECT_EQ(vision->CheckForPlayer(false), c.seen);
    EXPECT_EQ(vision->CheckForPlayer(true), c.seenIgnoringHideouts);
    TearDown();
  }
}

TEST_F(MonsterVisionTest, NoEyesOrNoPlayerRendererMeansNotSeenAndARayThatHitsNothingToo) {
  wake();
  tick();
  ASSERT_TRUE(vision->CheckForPlayer(false));
  EXPECT_FALSE(RendererExtensions::IsVisibleFrom(nullptr, eyes));
  EXPECT_FALSE(RendererExtensions::IsVisibleFrom(vision->target(), nullptr));

  // The head's renderer stays in view but its collider is gone: the ray meets nothing.
  view->getComponent<BoxCollider>()->setEnabled(false);
  tick();
  EXPECT_FALSE(vision->CheckForPlayer(false));

  eyes->setEnabled(false);
  world().destroy(eyes);
  tick();
  EXPECT_FALSE(vision->CheckForPlayer(false));
}

TEST_F(MonsterVisionTest, AskedBeforeItWasEnabledTheVisionFindsItsEyesFirst) {
  vision->setEnabled(false);
  wake();
  tick();
  EXPECT_EQ(vision->eyes(), nullptr);
  EXPECT_TRUE(vision->CheckForPlayer(false));
  EXPECT_EQ(vision->eyes(), eyes);
}

using MonsterTriggersTest = MonsterTest;

TEST_F(MonsterTriggersTest, DoorVolumeEventsGiveTheFourDoorProperties) {
  // Events: '+' enters, '-' leaves; D/I/O are the first door's "Door", "DoorIn", "DoorOut", d/i/o the
  // second door's.
  struct Case {
    const char* events;
    bool fromInside, fromOutside, exiting, opened;
  };
  const Case cases[] = {
      {"", false, false, false, false},
      {"+D", false, false, false, false},
      {"+D +I", true, false, false, false},
      {"+D +I -I", true, false, false, false},
      {"+D +I -I +O", true, false, false, false},
      {"+D +I -I +O -O", false, false, true, false},
      {"+D +I -I +O -O -D", false, false, false, false},
      {"+D +O", false, true, false, false},
      {"+D +O -O +I", false, true, false, false},
      {"+D +O -O +I -I", false, false, true, false},
      // Inner volumes entered before the door volume belong to it and count.
      {"+I +D", true, false, false, false},
      // Inner state of another door is dropped on entering this one.
      {"+i -i +D", false, false, false, false},
      {"+o +D +I", true, false, false, false},
      // Leaving any inner volume sets its flag, even another door's.
      {"+D +I -i", true, false, false, false},
      {"+D +I -o", false, false, false, false},
      // Leaving a door's inner volume after its door volume, in one step, leaves nothing for the next door.
      {"+D +I -D -I +d +o", false, true, false, false},
      {"+D +O -D -O +d +i", true, false, false, false},
      // Overlapping doors: the last entered is current; leaving the other changes nothing.
      {"+D +d +i", true, false, false, false},
      {"+D +d +i -D", true, false, false, false},
      {"+D +d +i -d", false, false, false, false},
      // Leaving the current door while still in the other's volume: the other is current again, with its
      // inner volume the monster stands in.
      {"+D +O +d -d", false, true, false, false},
      {"+D +I +d +o -d", true, false, false, false},
  };
  DoorScript* first = door(10, "DoorA");
  DoorScript* second = door(20, "DoorB");
  wake();
  auto collider = [&](char c) -> Collider* {
    DoorScript* d = (c == 'D' || c == 'I' || c == 'O') ? first : second;
    switch (c) {
      case 'D':
      case 'd':
        return d->getComponent<BoxCollider>();
      case 'I':
      case 'i':
        return inner(d, "DoorIn");
      default:
        return inner(d, "DoorOut");
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    // Clear the state: leave both doors and their inner volumes.
    for (char c : std::string("DdIOio")) monsterTriggers->onTriggerExit(*collider(c));
    const std::string events = c.events;
    for (size_t i = 0; i + 1 < events.size(); i += 3) {
      Collider* other = collider(events[i + 1]);
      ASSERT_NE(other, nullptr);
      if (events[i] == '+')
        monsterTriggers->onTriggerEnter(*other);
      else
        monsterTriggers->onTriggerExit(*other);
    }
    EXPECT_EQ(monsterTriggers->approachingTheDoorFromInside(), c.fromInside);
    EXPECT_EQ(monsterTriggers->approachingTheDoorFromOutside(), c.fromOutside);
    EXPECT_EQ(monsterTriggers->exitingTheRoom(), c.exiting);
    EXPECT_EQ(monsterTriggers->isDoorOpened(), c.opened);
  }

  monsterTriggers->onTriggerEnter(*collider('D'));
  first->Trigger();
  EXPECT_TRUE(monsterTriggers->isDoorOpened());
  EXPECT_EQ(monsterTriggers->GetTheDoor(), first);
}

TEST_F(MonsterTriggersTest, DoorActionsGoToTheCurrentDoorAndWithoutOneDoNothing) {
  DoorScript* d = door(10);
  wake();
  EXPECT_FALSE(monsterTriggers->DoorInteract(true));
  EXPECT_FALSE(d->isOpened);
  EXPECT_EQ(monsterTriggers->GetTheDoor(), nullptr);

  monsterTriggers->onTriggerEnter(*d->getComponent<BoxCollider>());
  EXPECT_TRUE(monsterTriggers->DoorInteract(true));
  EXPECT_TRUE(d->isOpened);
  EXPECT_TRUE(monsterTriggers->DoorInteract(false));
  EXPECT_FALSE(d->isOpened);
  d->locked = true;
  EXPECT_FALSE(monsterTriggers->DoorInteract(true));
  EXPECT_FALSE(d->isOpened);
}

TEST_F(MonsterTriggersTest, WalkingThroughADoorwayOpensTheVolumesInOrder) {
  // The monster's volume really moves: from the corridor (-z) through the doorway into the room.
  door(0);
  monster->transform().setPosition({0, 0, -4});
  wake();
  tick();
  struct Stop {
    float z;
    bool fromInside, fromOutside, exiting;
  };
  const Stop stops[] = {{-1.2f, false, true, false},
                        {0.f, false, true, false},
                        {0.75f, false, true, false},
                        {1.5f, false, false, true},
                        {4.f, false, false, false}};
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.z);
    monster->transform().setPosition({0, 0, s.z});
    step(3, 0.02f);
    EXPECT_EQ(monsterTriggers->approachingTheDoorFromInside(), s.fromInside);
    EXPECT_EQ(monsterTriggers->approachingTheDoorFromOutside(), s.fromOutside);
    EXPECT_EQ(monsterTriggers->exitingTheRoom(), s.exiting);
  }
}

}  // namespace
}  // namespace nw::game::test
