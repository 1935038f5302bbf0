/*
 * Keeps a list of enabled cameras, from which main and current choose, and builds the matrices of
 * a camera's view; onEnable and onDisable maintain the list, and both lookups first drop entries
 * whose camera is gone.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.h"

namespace nw {
namespace {
// Enabled cameras in the order they were enabled; weak, since a world reset frees objects without callbacks.
std::vector<Ref<Camera>>& enabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() {
  auto& cameras = enabledCameras();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  for (const auto& ref : cameras) {
    Camera* c = ref.get();
    if (c->isActiveAndEnabled() && c->gameObject().compareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

Camera* Camera::current() {
  auto& cameras = enabledCameras();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  Camera* best = nullptr;
  for (const auto& ref : cameras) {
    Camera* c = ref.get();
    if (!c->isActiveAndEnabled() || !(c->display || c->gameObject().compareTag(kMainCameraTag))) continue;
    // Strictly greater, so the earlier one wins a tie: depths 1, 3, 3 give the second camera.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Mat4 Camera::projectionMatrix() const {
  return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Inverts the camera's placement in the world. Scale is left at one so that a scaled parent does
  // not stretch the view.
  return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverseAffine();
}

// Appends, so a camera enabled again goes behind the others.
void Camera::onEnable() { enabledCameras().emplace_back(this); }

void Camera::onDisable() {
  auto& cameras = enabledCameras();
  std::erase_if(cameras, [this](const Ref<Camera>& c) { return c.get() == this || !c; });
}

}  // namespace nw
