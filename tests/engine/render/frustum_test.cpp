#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/renderer.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

// An eye camera at the origin looking along +z: 60 degrees of vertical view, near 0.3 m, far 100 m. At
// z = 10 the view reaches 10 * tan 30 = 5.77 m to each side (times the aspect sideways), at the far face of
// a 1 m box there 6.06 m.
class FrustumTest : public test::WorldTest {
 protected:
  Camera* eye = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    eye = make("Eye")->addComponent<Camera>();
    eye->fieldOfView = 60;
    eye->aspect = 1;
    eye->nearClipPlane = 0.3f;
    eye->farClipPlane = 100;
    wake();
  }
  bool sees(Vec3 center, Vec3 size) const {
    return GeometryUtility::testPlanesAABB(eye->frustumPlanes(), {center, size * 0.5f});
  }
};

struct BoxCase {
  const char* name;
  Vec3 center, size;
  bool inside;
};

TEST_F(FrustumTest, BoxesInsideOutsideAndAcrossThePlanes) {
  const BoxCase cases[] = {
      {"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
      {"behind the eye", {0, 0, -10}, {1, 1, 1}, false},
      {"across the left plane", {-5.77f, 0, 10}, {1, 1, 1}, true},
      {"just left of the view", {-6.7f, 0, 10}, {1, 1, 1}, false},
      {"just right of the view", {6.7f, 0, 10}, {1, 1, 1}, false},
      {"across the top plane", {0, 6, 10}, {1, 1, 1}, true},
      {"below the view", {0, -6.7f, 10}, {1, 1, 1}, false},
      {"across the far plane", {0, 0, 100}, {1, 1, 1}, true},
      {"beyond the far plane", {0, 0, 101}, {1, 1, 1}, false},
      {"between the eye and the near plane", {0, 0, 0.1f}, {0.2f, 0.2f, 0.2f}, false},
      {"a room around the eye", {0, 0, 0}, {20, 5, 20}, true},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sees(c.center, c.size), c.inside);
  }
}

TEST_F(FrustumTest, PlanesFollowTheCameraTransformAndAspect) {
  EXPECT_FALSE(sees({8, 0, 10}, {1, 1, 1}));
  eye->aspect = 2;  // 11.5 m to each side at z = 10
  EXPECT_TRUE(sees({8, 0, 10}, {1, 1, 1}));
  eye->transform().setEulerAngles({0, 90, 0});  // now looking along +x
  EXPECT_TRUE(sees({10, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(sees({0, 0, 10}, {1, 1, 1}));
  eye->transform().setPosition({0, 0, 20});
  EXPECT_TRUE(sees({10, 0, 20}, {1, 1, 1}));
  for (const Plane& p : eye->frustumPlanes()) {
    EXPECT_NEAR(p.normal.magnitude(), 1, 1e-5);
    EXPECT_GT(p.getDistanceToPoint({10, 0, 20}), 0) << "normals point inwards";
  }
}

TEST_F(FrustumTest, RendererBoundsFollowItsTransform) {
  auto* root = make("Player");
  root->transform().setPosition({0, 0, 10});
  auto* body = make("Body", root);
  body->transform().setLocalScale({2, 1, 1});
  body->transform().setLocalEulerAngles({0, 90, 0});  // the doubled x edge now runs along z
  auto* r = body->addComponent<MeshRenderer>();
  r->size = {1, 2, 1};
  r->center = {0, 0.5f, 0};
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.y, 0.5f, 1e-5);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5);
  EXPECT_TRUE(GeometryUtility::testPlanesAABB(eye->frustumPlanes(), r->bounds()));
  root->transform().setPosition({0, 0, -10});
  EXPECT_FALSE(GeometryUtility::testPlanesAABB(eye->frustumPlanes(), r->bounds()));
}

}  // namespace
}  // namespace nw
