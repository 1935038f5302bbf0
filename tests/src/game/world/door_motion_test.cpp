/*
 * Drives a DoorScript frame by frame and checks the angle of its leaves, its motion flags and the
 * portals it switches. The tests build a door, wake the world, give a command and then step in
 * frames of known length, so an expected angle is elapsed seconds times 100 degrees, kept between
 * 0 and 85. makeDoor leaves pointers to the leaves in the fixture, and expectYaws compares them
 * with their rest yaws: the negative leaf turns down from 10 while the positive one turns up from
 * 190.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/vis_cell.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/game/world/door_script.h"
#include "support/world_fixture.h"

namespace nw::game {
namespace {

/// Yaw difference folded into (-180, 180].
float yawDelta(float a, float b) {
  // fmod keeps the sign of a - b and stays within 360 either way, so a single correction is
  // enough. An expected yaw of -75 reported as 285 gives 360, which folds to 0.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

class DoorMotionTest : public test::WorldTest {
 protected:
  /// A door whose negative leaf rests at yaw 10 and positive leaf at 190, each tipped by 5 degrees of roll
  /// that the swing must keep.
  DoorScript* makeDoor(bool twoLeaves = true) {
    SceneObject* door = make("Door");
    SceneObject* neg = make("LeafNeg", door);
    neg->transform().setLocalEulerAngles({0, 10, 5});
    negLeaf = &neg->transform();
    auto* script = door->addComponent<DoorScript>();
    script->doorNegative = negLeaf;
    if (twoLeaves) {
      SceneObject* pos = make("LeafPos", door);
      pos->transform().setLocalEulerAngles({0, 190, 5});
      posLeaf = &pos->transform();
      script->doorPositive = posLeaf;
    }
    return script;
  }
  // `pos` is ignored when posLeaf is null, as after makeDoor(false).
  void expectYaws(float neg, float pos) {
    EXPECT_NEAR(yawDelta(negLeaf->localEulerAngles().y, neg), 0, 1e-3);
    EXPECT_NEAR(yawDelta(negLeaf->localEulerAngles().z, 5), 0, 1e-3) << "the leaf keeps its roll";
    if (posLeaf) {
      EXPECT_NEAR(yawDelta(posLeaf->localEulerAngles().y, pos), 0, 1e-3);
    }
  }
  Transform* negLeaf = nullptr;
  Transform* posLeaf = nullptr;
};

TEST_F(DoorMotionTest, OpensAtItsSpeedAndStopsExactlyAtTheOpeningAngle) {
  DoorScript* door = makeDoor();
  wake();
  door->PlayerTrigger();
  EXPECT_TRUE(door->isOpened);
  EXPECT_TRUE(door->inProcess);
  step(30, 0.01f);  // 0.3 s at 100 degrees a second
  EXPECT_NEAR(door->openAngle(), 30, 1e-3);
  expectYaws(10 - 30, 190 + 30);
  // Ninety frames in all would make 90 degrees; the swing must end on exactly 85.
  step(60, 0.01f);
  EXPECT_FALSE(door->inProcess);
  EXPECT_FLOAT_EQ(door->openAngle(), 85);
  expectYaws(10 - 85, 190 + 85);
}

TEST_F(DoorMotionTest, CommandsInEveryState) {
  struct Case {
    const char* name;
    float openFor;  // seconds opening before the second press (0: wait until open)
    float thenFor;  // seconds after the second press
    bool opened;    // commanded state at the end
    bool moving;    // still in motion at the end
    float angle;    // opening angle at the end
  };
  // From open, 0.5 s takes 50 off 85 and leaves 35. Mid-swing, 0.4 s reaches 40, and the second
  // press turns the door back from there: 0.2 s leaves 20, 0.5 s would pass 0 and stops at it.
  const Case cases[] = {
      {"closing an open door", 0, 0.5f, false, true, 35},
      {"closed again", 0, 1.0f, false, false, 0},
      {"reversed mid-swing", 0.4f, 0.2f, false, true, 20},
      {"reversed and closed", 0.4f, 0.5f, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset discards the last case's door, so the scene is begun again and both leaf pointers
    // are set anew.
    World::reset();
    world().beginScene("Test");
    posLeaf = nullptr;
    DoorScript* door = makeDoor();
    wake();
    door->PlayerTrigger();
    // lround keeps a product just under a whole number from losing a frame.
    step(c.openFor > 0 ? static_cast<int>(std::lround(c.openFor * 100)) : 100, 0.01f);
    door->PlayerTrigger();
    step(static_cast<int>(std::lround(c.thenFor * 100)), 0.01f);
    EXPECT_EQ(door->isOpened, c.opened);
    EXPECT_EQ(door->inProcess, c.moving);
    EXPECT_NEAR(door->openAngle(), c.angle, 1e-3);
    expectYaws(10 - c.angle, 190 + c.angle);
  }
}

TEST_F(DoorMotionTest, TheViewPassesTheDoorsPortalsWhileTheLeavesAreOffTheirClosedPlace) {
  DoorScript* door = makeDoor();
  VisPortal* portals[2] = {make("PortalA")->addComponent<VisPortal>(),
                           make("PortalB")->addComponent<VisPortal>()};
  for (VisPortal* p : portals) door->portals.emplace_back(p);
  wake();
  for (VisPortal* p : portals) EXPECT_FALSE(p->open) << "a shut door shuts its portals when it wakes";
  door->PlayerTrigger();
  step(1, 0.01f);  // one degree off its place
  for (VisPortal* p : portals) EXPECT_TRUE(p->open);
  step(100, 0.01f);
  door->PlayerTrigger();
  step(84, 0.01f);  // one degree short of shut
  for (VisPortal* p : portals) EXPECT_TRUE(p->open);
  // The first of these frames reaches 0 and the second must not carry the leaves past it.
  step(2, 0.01f);
  EXPECT_EQ(door->openAngle(), 0);
  for (VisPortal* p : portals) EXPECT_FALSE(p->open);
}

TEST_F(DoorMotionTest, OneLeafALongFrameAndAFrozenGame) {
  DoorScript* door = makeDoor(false);
  wake();
  door->Trigger();
  Time::setTimeScale(0);
  step(100);
  EXPECT_EQ(door->openAngle(), 0) << "doors stand still while the game is frozen";
  Time::setTimeScale(1);
  // Two seconds would be 200 degrees, so the clamp has to work within one frame.
  step(1, 2.0f);  // one frame long enough to overshoot
  EXPECT_FALSE(door->inProcess);
  EXPECT_FLOAT_EQ(door->openAngle(), 85);
  expectYaws(10 - 85, 0);
  door->Trigger();
  EXPECT_FALSE(door->inProcess) << "a scripted trigger never closes a door";
}

}  // namespace
}  // namespace nw::game
