/*
 * Casts rays from an eye at the origin and checks which collider is returned, at what distance and
 * on which face. The fixture builds the scene anew for each test; the table test then varies the
 * wall's layer, its trigger flag and the global query flag before each cast. The second test moves
 * the target without a physics step, so the query must work from the current transforms.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// The monster's line of sight: its eye at the origin inside its own trigger volume, a wall at z = 5 and the
// player's head at z = 10, all on the +z axis.
class RaycastTest : public test::WorldTest {
 protected:
  SceneObject* wall = nullptr;
  BoxCollider* wallBox = nullptr;
  SceneObject* head = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    // The flag is shared by the whole process. TearDown sets it again because a failed ASSERT in
    // the case that clears it would leave it false for later tests.
    Physics::queriesHitTriggers = true;
    auto* monster = make("Monster");
    monster->addComponent<Rigidbody>()->isKinematic = true;
    // The rays start inside this box, yet no expected result names Monster: the volume around the
    // eye must not be reported.
    auto* own = monster->addComponent<BoxCollider>();
    own->isTrigger = true;
    own->size = {1, 2, 1};
    wall = make("Wall");
    wall->transform().setPosition({0, 0, 5});
    wallBox = wall->addComponent<BoxCollider>();
    wallBox->size = {4, 3, 1};
    head = make("Head");
    head->setTag("PlayerHead");
    head->transform().setPosition({0, 0, 10});
    head->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    wake();
  }
  void TearDown() override {
    Physics::queriesHitTriggers = true;
    WorldTest::TearDown();
  }
};

struct RayCase {
  const char* name;
  int wallLayer;
  bool wallIsTrigger;
  bool hitTriggers;
  Vec3 direction;
  float maxDistance;
  uint32_t mask;
  const char* expected;  // name of the object hit, or "" for no hit
  // Measured to the near face: 5 - 0.5 = 4.5 for the wall, 10 - 0.25 = 9.75 for the head. Ignored
  // when expected is empty.
  float distance;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint32_t kDefault = Physics::kDefaultRaycastLayers;

TEST_F(RaycastTest, FirstColliderAlongTheRay) {
  const RayCase cases[] = {
      {"a wall between eye and head hides it", 0, false, true, {0, 0, 1}, kInf, kDefault, "Wall", 4.5f},
      {"a wall on the ignore-ray-cast layer does not",
       2,
       false,
       true,
       {0, 0, 1},
       kInf,
       kDefault,
       "Head",
       9.75f},
      {"a mask that names layer 2 hits it all the same",
       2,
       false,
       true,
       {0, 0, 1},
       kInf,
       Physics::kAllLayers,
       "Wall",
       4.5f},
      {"a mask without the wall's layer",
       5,
       false,
       true,
       {0, 0, 1},
       kInf,
       ~Physics::layerBit(5),
       "Head",
       9.75f},
      {"a trigger wall blocks while queries hit triggers",
       0,
       true,
       true,
       {0, 0, 1},
       kInf,
       kDefault,
       "Wall",
       4.5f},
      {"a trigger wall is passed when they do not", 0, true, false, {0, 0, 1}, kInf, kDefault, "Head", 9.75f},
      {"a ray that hits nothing", 0, false, true, {1, 0, 0}, kInf, kDefault, "", 0},
      {"a ray too short to reach the wall", 0, false, true, {0, 0, 1}, 4.0f, kDefault, "", 0},
      {"direction need not be unit length", 0, false, true, {0, 0, 7}, kInf, kDefault, "Wall", 4.5f},
      {"a zero direction hits nothing", 0, false, true, {0, 0, 0}, kInf, kDefault, "", 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    wall->setLayer(c.wallLayer);
    wallBox->isTrigger = c.wallIsTrigger;
    Physics::queriesHitTriggers = c.hitTriggers;
    auto hit = Physics::raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4);
    EXPECT_NEAR(hit->normal.z, -1, 1e-5) << "the face turned towards the eye";
  }
}

TEST_F(RaycastTest, SightLineToAMovedTarget) {
  // The head moves with a kinematic body: queries see it where its transform is now, even between steps.
  auto* body = make("Player");
  body->addComponent<Rigidbody>()->isKinematic = true;
  head->transform().setParent(&body->transform());
  step(1, Time::fixedDeltaTime);
  // The sight line to x = 3, z = 10 meets the wall's near face at x = 1.35, within its half width
  // of 2, so an active wall would hide the head.
  wall->setActive(false);
  body->transform().setPosition({3, 0, 0});
  const Vec3 eye{0, 0, 0};
  const Vec3 target = head->transform().position();
  auto hit = Physics::raycast(eye, target - eye);
  ASSERT_TRUE(hit.has_value());
  EXPECT_TRUE(hit->collider->gameObject().compareTag("PlayerHead"));
  // The centre at (3, 0, 10) is about 10.44 away. The near face lies 0.25 before it in z, which is
  // 0.25 * 10.44 / 10 = 0.26 along the slanted ray, so about 10.18 is expected.
  EXPECT_NEAR(hit->distance, distance(eye, target) - 0.25f * distance(eye, target) / target.z, 1e-3);
}

}  // namespace
}  // namespace nw
