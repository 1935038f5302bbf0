/*
 * Runs coroutines against a stepped clock and checks when they resume: after game time, after real
 * time, on the next frame, or once a predicate holds. Waiter's routines record their progress in
 * plain fields; the tests start them, advance the world and read those fields back. The last test
 * checks what ends a routine for good.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace nw {
namespace {

class Waiter : public Behaviour {
 public:
  float gameDoneAt = -1, realDoneAt = -1;
  int frames = 0;
  bool flag = false, predicateDone = false;
  Routine waitGame(float s) {
    co_await WaitForSeconds{s};
    gameDoneAt = Time::realtimeSinceStartup();
  }
  Routine waitReal(float s) {
    co_await WaitForSecondsRealtime{s};
    realDoneAt = Time::realtimeSinceStartup();
  }
  Routine countFrames() {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  }
  Routine waitFlag() {
    // The predicate reads the member through this, so it sees a flag that is set long after the
    // routine was started.
    co_await WaitUntil{[this] { return flag; }};
    predicateDone = true;
  }
};

class RoutineTest : public test::WorldTest {
 protected:
  Waiter* waiter() {
    auto* w = make("w")->addComponent<Waiter>();
    wake();
    return w;
  }
};

TEST_F(RoutineTest, GameWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
  Waiter* w = waiter();
  w->startRoutine(w->waitGame(1.0f));
  w->startRoutine(w->waitReal(1.0f));
  Time::setTimeScale(0);
  runFor(3.0f);
  EXPECT_LT(w->gameDoneAt, 0) << "game time is frozen";
  EXPECT_NEAR(w->realDoneAt, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  Time::setTimeScale(1);
  runFor(1.1f);
  // The three seconds at scale zero used up no game time, so the whole second was still owed: 3 +
  // 1 = 4 real seconds.
  EXPECT_NEAR(w->gameDoneAt, 4.0f, 0.05f);
}

TEST_F(RoutineTest, NoFixedStepsAtTimeScaleZero) {
  struct Stepper : Behaviour {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  auto* s = make("s")->addComponent<Stepper>();
  wake();
  runFor(1.0f);
  EXPECT_EQ(s->steps, 50);  // 0.02 s steps from an accumulator
  Time::setTimeScale(0);
  runFor(1.0f);
  EXPECT_EQ(s->steps, 50);
}

TEST_F(RoutineTest, NextFrameAndPredicate) {
  Waiter* w = waiter();
  w->startRoutine(w->countFrames());
  w->startRoutine(w->waitFlag());
  step();
  EXPECT_EQ(w->frames, 1);
  step(4);
  EXPECT_EQ(w->frames, 5);
  EXPECT_FALSE(w->predicateDone);
  w->flag = true;
  step();
  EXPECT_TRUE(w->predicateDone);
}

TEST_F(RoutineTest, StopOnDeactivateAndDestroy) {
  Waiter* w = waiter();
  w->startRoutine(w->countFrames());
  step(2);
  w->gameObject().setActive(false);
  step(3);
  EXPECT_EQ(w->frames, 2);
  w->gameObject().setActive(true);
  step(3);
  EXPECT_EQ(w->frames, 2) << "routines do not resume on reactivation";
  w->startRoutine(w->countFrames());
  step();
  world().destroy(&w->gameObject());
  step(3);
  // countFrames has no exit of its own, so the count reaches zero only if the routines were
  // stopped from outside.
  EXPECT_EQ(world().routineCount(), 0u);
}

}  // namespace
}  // namespace nw
