#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/nav/nav_types.h"
#include "tests/src/game/world/hideout_fixture.h"

namespace nw::game {
namespace {

enum class Phase { Entering, Seated, Leaving, Outside };

const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Entering:
      return "entering";
    case Phase::Seated:
      return "seated";
    case Phase::Leaving:
      return "leaving";
    case Phase::Outside:
      return "outside";
  }
  return "";
}

/// Where the player stands (x, z; on the ground it stood on) after `frame` frames of a path, counted from
/// the press, and the leaf's yaw (NAN: not checked, mid-swing).
struct Checkpoint {
  int frame;
  Phase phase;
  float x, z;
  float yaw;
  float leafYaw;
};

class HideoutPathTest : public test::HideoutTest {
 protected:
  // Entering: open the leaf on the way to the front (0.5 s), close it behind on the way to the seat
  // (0.25 s). Leaving: open it the other way to the doorway (0.25 s), close it on the way out (0.5 s); the
  // last exit waypoint lies higher than the eyes and is brought down to them.
  Transform* in = nullptr;
  Transform* out = nullptr;
  float ground = 0;  // the player's height on the mesh

  void SetUp() override {
    HideoutTest::SetUp();
    in = route("In", {{{5, 0, -1}, 0, 0.5f, +1, true, 90}, {{5, 0, 0.5f}, 160, 0.25f, +1, false, 0}});
    out = route("Out", {{{5, 0, -1}, 200, 0.25f, -1, true, 70}, {{3, 2.5f, -4}, 270, 0.5f, -1, false, 0}});
    hideout->routeIn = in;
    hideout->routeOut = out;
  }

  /// Wakes the scene with the player standing on the mesh and the waypoints inside at its eye height.
  void wakeStanding() {
    wake();
    tick();
    ground = body->transform().position().y;
    for (Transform* t : {waypoint(in, 0), waypoint(in, 1), waypoint(out, 0)}) {
      const Vec3 p = t->position();
      t->setPosition({p.x, cameraPosition().y, p.z});
    }
  }

  /// The HUD, the player's components and the hideout's flags in each phase (the HUD as in the table of
  /// situations: walking in shows nothing, seated shows the play HUD and the reveal button only).
  void expectPhase(Phase p) {
    SCOPED_TRACE(phaseName(p));
    const bool seated = p == Phase::Seated, outside = p == Phase::Outside;
    EXPECT_EQ(ui->inGameUI->activeSelf(), seated || outside);
    EXPECT_EQ(ui->mobileControl->activeSelf(), outside);
    EXPECT_EQ(ui->revealBtn->activeSelf(), seated);
    EXPECT_FALSE(ui->mapView->activeSelf()) << "the map is not reopened";
    EXPECT_EQ(agent->enabled(), outside);
    EXPECT_EQ(movement->enabled(), outside);
    EXPECT_EQ(sensor->activeSelf(), outside);
    EXPECT_EQ(obstacle->enabled(), seated);
    EXPECT_EQ(hideout->entering(), p == Phase::Entering);
    EXPECT_EQ(hideout->leaving(), p == Phase::Leaving);
  }

  void follow(std::initializer_list<Checkpoint> checkpoints) {
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
      SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
      tick(c.frame - done);
      done = c.frame;
      expectPhase(c.phase);
      const Vec3 at = body->transform().position();
      EXPECT_NEAR(at.x, c.x, 1e-4f);
      EXPECT_NEAR(at.y, ground, 1e-4f);
      EXPECT_NEAR(at.z, c.z, 1e-4f);
      EXPECT_NEAR(test::yawDelta(playerYaw(), c.yaw), 0, 1e-2f);
      if (!std::isnan(c.leafYaw)) {
        EXPECT_NEAR(test::yawDelta(leaf->localEulerAngles().y, c.leafYaw), 0, 1e-2f);
      }
    }
  }
};

TEST_F(HideoutPathTest, InAndOutStepByStepOnGameTime) {
  wakeStanding();
  const float eye = cameraPosition().y;
  ASSERT_TRUE(ui->hideBtn->activeSelf()) << "the player stands in the hideout's volume";

  ui->StartHiding();
  EXPECT_TRUE(triggers->isHiding);
  EXPECT_TRUE(hideoutSound->isPlaying());
  EXPECT_FLOAT_EQ(waypoint(out, 1)->position().y, eye) << "the last exit waypoint at eye height";
  expectPhase(Phase::Entering);
  follow({
      {4, Phase::Entering, 2.5f, -0.5f, 0, NAN},
      {8, Phase::Entering, 5, -1, 0, 90},
      {10, Phase::Entering, 5, -0.25f, 80, NAN},
      {12, Phase::Seated, 5, 0.5f, 160, 0},
  });
  EXPECT_NEAR(distance(cameraPosition(), waypoint(in, 1)->position()), 0, 1e-4f)
      << "the camera sits exactly on the seat";

  // Sitting still for a while; a frozen game moves nothing either.
  Time::setTimeScale(0);
  tick(8);
  Time::setTimeScale(1);
  follow({{40, Phase::Seated, 5, 0.5f, 160, 0}});

  hideoutSound->stop();
  ui->StartRevealing();
  EXPECT_FALSE(triggers->isHiding);
  EXPECT_TRUE(hideoutSound->isPlaying());
  expectPhase(Phase::Leaving);
  follow({
      {4, Phase::Leaving, 5, -1, 200, -70},
      {8, Phase::Leaving, 4, -2.5f, 235, NAN},
      {12, Phase::Outside, 3, -4, 270, 0},
  });
  EXPECT_NEAR(cameraPosition().y, eye, 1e-4f) << "out at the height hiding began at";
  EXPECT_FLOAT_EQ(waypoint(out, 1)->position().y, eye) << "the waypoint keeps its new height";
}

TEST_F(HideoutPathTest, WhileSeatedMonstersPathAroundThePlayer) {
  wakeStanding();
  const Vec3 front{5, 0, -1.5f}, back{5, 0, 2.5f};  // either side of the seat, 4 m apart
  NavPath path;
  ASSERT_EQ(NavMesh::get().findPath(front, back, path), NavPathStatus::Complete);
  EXPECT_NEAR(path.length(), 4, 0.05f);

  ui->StartHiding();
  tick(6);
  EXPECT_FALSE(obstacle->carving()) << "walking in, the player is neither agent nor obstacle";
  tick(6 + 1);  // seated, and the carve applied
  ASSERT_TRUE(obstacle->carving());
  EXPECT_FALSE(NavMesh::get().samplePosition({5, 0, 0.5f}, 0.1f).has_value());
  ASSERT_EQ(NavMesh::get().findPath(front, back, path), NavPathStatus::Complete);
  EXPECT_GT(path.length(), 4.2f) << "the path bends around the seat";

  ui->StartRevealing();
  tick();
  EXPECT_FALSE(obstacle->carving());
  EXPECT_TRUE(NavMesh::get().samplePosition({5, 0, 0.5f}, 0.1f).has_value());
}

}  // namespace
}  // namespace nw::game
