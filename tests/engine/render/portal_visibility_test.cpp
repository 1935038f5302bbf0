#include "engine/render/portal_visibility.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/vis_cell.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// Three rooms in a row along +z, 3 m high: A (z -5..5) where the eye stands, B (z 5..15) behind a 2 m wide
// doorway at z = 5 (x -1..1), and C (z 15..25) behind a doorway at z = 15 that lies off to the side
// (x 4..6): from the eye in A, its rectangle falls outside the part of the view A's doorway leaves.
class PortalVisibilityTest : public test::WorldTest {
 protected:
  Camera* eye = nullptr;
  VisCell *a = nullptr, *b = nullptr, *c = nullptr;
  VisPortal *ab = nullptr, *bc = nullptr;
  PortalVisibility vis;

  VisCell* cell(const char* name, float z0, float z1) {
    auto* v = make(name)->addComponent<VisCell>();
    v->center = {0, 1.5f, (z0 + z1) * 0.5f};
    v->size = {10, 3, z1 - z0};
    return v;
  }
  VisPortal* portal(const char* name, VisCell* from, VisCell* to, float x0, float x1, float z) {
    auto* p = make(name)->addComponent<VisPortal>();
    p->center = {(x0 + x1) * 0.5f, 1.05f, z};
    p->size = {x1 - x0, 2.1f, 0};
    p->cellA = from;
    p->cellB = to;
    return p;
  }
  void SetUp() override {
    WorldTest::SetUp();
    SceneObject* head = make("Eye");
    head->transform().setPosition({0, 1.6f, 0});
    eye = head->addComponent<Camera>();
    eye->fieldOfView = 60;
    eye->aspect = 1;
    eye->nearClipPlane = 0.3f;
    eye->farClipPlane = 100;
    a = cell("A", -5, 5);
    b = cell("B", 5, 15);
    c = cell("C", 15, 25);
    ab = portal("AB", a, b, -1, 1, 5);
    bc = portal("BC", b, c, 4, 6, 15);
    wake();
  }
  PortalVisibility::Seen test(Vec3 center, Vec3 size) {
    EXPECT_TRUE(vis.update(*eye));
    return vis.test({center, size * 0.5f});
  }
  int cellIndex(VisCell* v) { return vis.cellAt(v->bounds().center); }
};

using Seen = PortalVisibility::Seen;

TEST_F(PortalVisibilityTest, AClosedPortalHidesTheRoomBehindItAndAnOpenOneShowsWhatItFrames) {
  struct Case {
    const char* name;
    Vec3 center, size;
    Seen open, closed;
  };
  const Case cases[] = {
      {"in the eye's room", {1, 1, 3}, {1, 1, 1}, Seen::Visible, Seen::Visible},
      {"straight through the doorway", {0, 1, 10}, {1, 1, 1}, Seen::Visible, Seen::Hidden},
      {"behind the doorway, in view but past its edge", {4, 1, 12}, {1, 1, 1}, Seen::Hidden, Seen::Hidden},
      {"the wall between the rooms, touching both", {3, 1.5f, 5}, {4, 3, 0.2f}, Seen::Visible, Seen::Visible},
      {"in no room at all", {0, 1, 40}, {1, 1, 1}, Seen::Outside, Seen::Outside},
  };
  for (bool open : {true, false}) {
    ab->open = open;
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (open ? ", door open" : ", door shut"));
      EXPECT_EQ(test(k.center, k.size), open ? k.open : k.closed);
    }
  }
}

TEST_F(PortalVisibilityTest, APortalOutsideTheViewOrOutsideWhatTheDoorwayLeavesIsNotFollowed) {
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_TRUE(vis.seen(cellIndex(b)));
  EXPECT_FALSE(vis.seen(cellIndex(c))) << "C's doorway is in the frustum, but not through A's doorway";
  EXPECT_EQ(vis.cellsSeen(), 2);

  // Standing in B's doorway, C's doorway is in view: C is seen.
  eye->transform().setPosition({0, 1.6f, 6});
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_TRUE(vis.seen(cellIndex(c)));
  bc->open = false;
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_FALSE(vis.seen(cellIndex(c)));
  bc->open = true;

  // Back in A, turned to +x: A's doorway lies outside the view, so B is not seen though it is open.
  eye->transform().setPosition({0, 1.6f, 0});
  eye->transform().setEulerAngles({0, 90, 0});
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_TRUE(vis.seen(cellIndex(a)));
  EXPECT_FALSE(vis.seen(cellIndex(b)));
  EXPECT_EQ(vis.cellsSeen(), 1);
}

TEST_F(PortalVisibilityTest, AnEyeStandingInTheDoorwaySeesBothSides) {
  eye->transform().setPosition({0, 1.6f, 5});   // on the portal's plane
  eye->transform().setEulerAngles({0, 90, 0});  // the doorway's rectangle crosses the eye
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_TRUE(vis.seen(cellIndex(a)));
  EXPECT_TRUE(vis.seen(cellIndex(b)));
}

TEST_F(PortalVisibilityTest, OutsideEveryCellOnlyTheFrustumDecides) {
  eye->transform().setPosition({0, 1.6f, -20});
  EXPECT_FALSE(vis.update(*eye));
  EXPECT_EQ(vis.test({{0, 1, 10}, {0.5f, 0.5f, 0.5f}}), Seen::Outside);
  EXPECT_TRUE(vis.lightMayShow({0, 2.5f, 20}));
}

TEST_F(PortalVisibilityTest, LightsShineFromSeenRoomsAndFromOneOpenPortalBeyond) {
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_TRUE(vis.lightMayShow({0, 2.5f, 0}));
  EXPECT_TRUE(vis.lightMayShow({0, 2.5f, 20})) << "C is one open portal away from the seen B";
  ab->open = false;
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_FALSE(vis.lightMayShow({0, 2.5f, 10})) << "B is behind the shut doorway";
  EXPECT_FALSE(vis.lightMayShow({0, 2.5f, 20}));
  EXPECT_TRUE(vis.lightMayShow({0, 2.5f, 40})) << "a light in no cell";
}

TEST_F(PortalVisibilityTest, CellsAddedOrSwitchedOffAreTakenIntoAccount) {
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_EQ(vis.cellsSeen(), 2);
  b->gameObject().setActive(false);  // its portals now lead nowhere
  ASSERT_TRUE(vis.update(*eye));
  EXPECT_EQ(vis.cellsSeen(), 1);
  EXPECT_EQ(vis.test({{0, 1, 10}, {1, 1, 1}}), Seen::Outside);
}

TEST_F(PortalVisibilityTest, ACellsOwnAmbientReachesWhatStandsInItAndTheRestTakesTheEyes) {
  b->ownAmbient = true;
  b->ambient = {0.1f, 0.2f, 0.3f};
  b->gameObject().setActive(false);
  b->gameObject().setActive(true);  // cells are read again when one is enabled
  ASSERT_TRUE(vis.update(*eye));
  Color got;
  ASSERT_TRUE(vis.ambientAt({0, 1, 10}, got));
  EXPECT_EQ(got, (Color{0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(vis.ambientAt({0, 1, 0}, got)) << "A has none and neither has the eye's cell";
}

}  // namespace
}  // namespace nw
