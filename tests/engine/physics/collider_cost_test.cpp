#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// Levels that hold many colliders in one place: loading them, the steps after, moving them all and unloading
// cost what the colliders number, not its square. Each layout is built inactive, as a scene file builds it,
// switched on at once with a kinematic sensor standing inside the first collider, stepped, moved away from
// the sensor and back, and unloaded.
class ColliderCostTest : public test::WorldTest {
 protected:
  struct Layout {
    const char* name;
    bool triggers;
    std::function<Vec3(int)> place;
    size_t contacts;  // the sensor's
  };
  static constexpr int kColliders = 20000;

  double loadStepAndUnload(const Layout& layout) {
    auto* root = make(layout.name);
    root->setActive(false);
    for (int i = 0; i < kColliders; ++i) {
      auto* o = make("Box", root);
      o->transform().setPosition(layout.place(i));
      o->addComponent<BoxCollider>()->isTrigger = layout.triggers;
    }
    auto* player = make("Player");
    player->transform().setPosition(layout.place(0));
    player->addComponent<Rigidbody>()->isKinematic = true;
    auto* sensor = player->addComponent<BoxCollider>();
    sensor->isTrigger = true;
    sensor->size = {0.2f, 0.2f, 0.2f};
    wake();
    const auto started = std::chrono::steady_clock::now();
    root->setActive(true);
    step(5, Time::fixedDeltaTime);
    EXPECT_EQ(PhysicsWorld::get().contactCount(), layout.contacts) << layout.name;
    // All moved together (as a script might move a part of the level) and back under the sensor.
    root->transform().setPosition({0, 0, 1});
    Physics::syncTransforms();
    step(1, Time::fixedDeltaTime);
    EXPECT_EQ(PhysicsWorld::get().contactCount(), 0u) << layout.name;
    root->transform().setPosition({0, 0, 0});
    Physics::syncTransforms();
    step(1, Time::fixedDeltaTime);
    EXPECT_EQ(PhysicsWorld::get().contactCount(), layout.contacts) << layout.name;
    EXPECT_EQ(PhysicsWorld::get().colliderCount(), size_t{kColliders} + 1) << layout.name;
    World::reset();
    EXPECT_EQ(PhysicsWorld::get().colliderCount(), 0u) << layout.name;
    EXPECT_EQ(PhysicsWorld::get().contactCount(), 0u) << layout.name;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
};

TEST_F(ColliderCostTest, StackedVolumesAndLongRowsLoadInLinearTime) {
  const Layout kLayouts[] = {
      // Bullet met every new or moved volume with all those under it, and each removal searched every pair.
      {"trigger volumes stacked in one place", true,
       [](int) {
         return Vec3{0, 0, 0};
       },
       size_t{kColliders}},
      // Inserted one by one, boxes in a row made Bullet's tree a list.
      {"boxes in one straight row", false,
       [](int i) {
         return Vec3{static_cast<float>(i), 0, 0};
       },
       1},
  };
  for (const Layout& layout : kLayouts) {
    const double seconds = loadStepAndUnload(layout);
    // About two seconds with the sanitizers, twice that for twice the colliders; 52 s and 24 s before.
    EXPECT_LT(seconds, 6.0) << layout.name;
    World::get().beginScene("Test");
  }
}

}  // namespace
}  // namespace nw
