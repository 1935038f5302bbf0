#pragma once
// Whether a renderer can be seen from a camera: inside its view frustum, the invisibility booster off, and
// the first collider on the ray from the camera to the renderer's origin tagged "PlayerHead".

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace nw::game::RendererExtensions {

/// True when `renderer`'s world box touches `camera`'s frustum, the invisible booster is not running, and a
/// ray from the camera's object towards the renderer object's origin (unlimited length, every layer but the
/// ignore-ray-cast one, triggers as Physics::queriesHitTriggers says) first hits a collider tagged
/// "PlayerHead". False for a missing renderer or camera, and when the ray hits nothing.
bool IsVisibleFrom(const Renderer* renderer, const Camera* camera);

}  // namespace nw::game::RendererExtensions
