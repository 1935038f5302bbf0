/*
 * Checks which camera counts as the main or the current one, how a camera's matrices map points,
 * and which component fields survive copying an object. The tests build objects through the world
 * fixture and set fields, then call wake() before they query the world or copy from it.
 * Camera::main() and Camera::current() are static, so their answers depend on which cameras are
 * enabled at that moment.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/register_render.h"
#include "engine/render/renderer.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

class CameraTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    registerRenderComponents();
  }
};

// The tag alone is not enough: a camera must also be enabled on an active object. Rank follows the
// order of enabling, not of creation, so switching view off and on again puts it behind close.
TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedSo) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* side = make("Side")->addComponent<Camera>();
  auto* head = make("Head");
  head->setTag("MainCamera");
  auto* view = head->addComponent<Camera>();
  auto* zoomer = make("Zoomer");
  zoomer->setTag("MainCamera");
  auto* close = zoomer->addComponent<Camera>();
  zoomer->setActive(false);
  wake();
  EXPECT_EQ(Camera::main(), view);
  EXPECT_NE(Camera::main(), side);
  view->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr) << "the zoomer's object is inactive";
  zoomer->setActive(true);
  EXPECT_EQ(Camera::main(), close);
  view->setEnabled(true);
  EXPECT_EQ(Camera::main(), close) << "enabled first wins";
  world().destroy(zoomer);
  // Destruction takes effect at the end of a frame, so the step is needed before view can become
  // the main camera again.
  step();
  EXPECT_EQ(Camera::main(), view);
}

// The main camera competes with its own depth, here left at its default. The close-up wins at
// depth 1 and loses the tie at depth 0, because view was enabled earlier.
TEST_F(CameraTest, TheScreenShowsTheDeepestDisplayedCameraWhileItIsActiveElseTheMainOne) {
  auto* eyes = make("Eyes")->addComponent<Camera>();  // a field of view only
  eyes->depth = 50;
  auto* head = make("Head");
  head->setTag("MainCamera");
  auto* view = head->addComponent<Camera>();
  auto* zoomer = make("Zoomer");
  auto* close = zoomer->addComponent<Camera>();
  close->display = true;
  close->depth = 1;
  close->fieldOfView = 35;
  zoomer->setActive(false);
  wake();
  EXPECT_EQ(Camera::current(), view);
  zoomer->setActive(true);
  EXPECT_EQ(Camera::current(), close);
  EXPECT_EQ(Camera::main(), view) << "the close-up is not the main camera";
  close->depth = 0;
  EXPECT_EQ(Camera::current(), view) << "equal depths: the first enabled";
  close->depth = 1;
  zoomer->setActive(false);
  EXPECT_EQ(Camera::current(), view);
  head->setActive(false);
  EXPECT_EQ(Camera::current(), nullptr) << "the eyes are never drawn";
}

TEST_F(CameraTest, ProjectionMapsTheFrustumCornersToTheClipCube) {
  auto* cam = make("Cam")->addComponent<Camera>();
  cam->fieldOfView = 90;
  cam->aspect = 2;
  cam->nearClipPlane = 1;
  cam->farClipPlane = 10;
  cam->transform().setPosition({5, 0, 0});
  wake();
  const Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  // The first index of m is the column and the second the row, so translation sits in m[3].
  // Dividing by w turns clip coordinates into the cube from -1 to 1.
  auto clip = [&](Vec3 p) {
    const auto& m = vp.m;
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    return Vec3{x / w, y / w, z / w};
  };
  Vec3 nearCorner = clip({5 + 2, 1, 1});  // half height at 1 m is tan 45 = 1, half width twice that
  EXPECT_NEAR(nearCorner.x, 1, 1e-4);
  EXPECT_NEAR(nearCorner.y, 1, 1e-4);
  EXPECT_NEAR(nearCorner.z, -1, 1e-4);
  // Depth runs from -1 on the near plane to 1 on the far plane, here at z = 10.
  EXPECT_NEAR(clip({5, 0, 10}).z, 1, 1e-4);
}

TEST_F(CameraTest, FieldTablesCarryMaterialsLightsAndLenses) {
  auto* lamp = make("Lamp");
  auto* body = lamp->addComponent<MeshRenderer>();
  const Material lit{{1, 0.9f, 0.7f, 1}, {1, 0.8f, 0.5f, 1}, "lamp_on"};
  body->material = lit;
  body->size = {0.2f, 0.4f, 0.2f};
  auto* light = lamp->addComponent<Light>();
  light->type = LightType::Spot;
  light->spotAngle = 45;
  light->range = 6;
  light->intensity = 2;
  light->color = {1, 0.5f, 0.25f, 1};
  auto* lens = lamp->addComponent<Camera>();
  lens->fieldOfView = 40;
  lens->farClipPlane = 30;
  wake();
  // One object carries the three component types, so a single copy exercises each of their field
  // tables.
  SceneObject* copy = world().instantiate(*lamp);
  ASSERT_NE(copy, nullptr);
  auto* r = copy->getComponent<MeshRenderer>();
  EXPECT_EQ(r->material, lit);
  EXPECT_EQ(r->size, body->size);
  auto* l = copy->getComponent<Light>();
  EXPECT_EQ(l->type, LightType::Spot);
  EXPECT_EQ(l->spotAngle, 45);
  EXPECT_EQ(l->range, 6);
  EXPECT_EQ(l->intensity, 2);
  EXPECT_EQ(l->color, light->color);
  EXPECT_EQ(copy->getComponent<Camera>()->fieldOfView, 40);
  EXPECT_EQ(copy->getComponent<Camera>()->farClipPlane, 30);
  r->material = Material{};  // swapping the copy's look leaves the original alone
  EXPECT_EQ(body->material, lit);
}

}  // namespace
}  // namespace nw
