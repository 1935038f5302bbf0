#pragma once
// Frustum planes of a camera and the box-against-planes test, as a view-culling or line-of-sight check
// needs them.

#include <array>

#include "engine/render/bounds.h"

namespace nw {

class Camera;

using FrustumPlanes = std::array<Plane, 6>;

namespace GeometryUtility {
/// The six planes of the camera's view frustum, normals pointing inwards, in the order left, right,
/// bottom, top, near, far.
FrustumPlanes calculateFrustumPlanes(const Camera& camera);
/// False when the box lies entirely on the outer side of at least one plane; true when it is inside or
/// crosses the planes (a box near a frustum corner may read as inside although it is just outside).
bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace nw
