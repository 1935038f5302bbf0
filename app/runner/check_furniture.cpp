#include "app/runner/check_furniture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"
#include "src/game/world/hideout_script.h"
#include "src/game/world/key_script.h"

namespace nw::runner {
namespace {

using game::DoorScript;
using game::HideoutScript;
using game::KeyScript;

/// A walker's radius on the navigation mesh, m: a place people stand at needs this much room around it.
constexpr float kWalker = 0.3f;
/// How far over a floor the places people stand at and the waypoints of their paths lie, m.
constexpr float kAboveFloor = 2.5f;
/// Boxes that only touch do not meet.
constexpr float kTouch = 0.02f;

/// A box's footprint on the floor plan and its height range, world metres.
struct Footprint {
  float minX, maxX, minY, maxY, minZ, maxZ;

  /// Whether a point of the floor the piece stands on (up to a standing eye and a little over) lies over
  /// the footprint widened by `margin`.
  bool holds(const Vec3& p, float margin) const {
    return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin && p.z < maxZ + margin &&
           p.y > minY - 0.1f && p.y < minY + kAboveFloor;
  }
  bool meets(const Footprint& o) const {
    return minX < o.maxX - kTouch && o.minX < maxX - kTouch && minZ < o.maxZ - kTouch &&
           o.minZ < maxZ - kTouch && minY < o.maxY && o.minY < maxY;
  }
  /// Whether the segment from `a` to `b` crosses the footprint (heights of the box's floor).
  bool crossedBy(const Vec3& a, const Vec3& b) const {
    constexpr int kSamples = 24;
    for (int i = 0; i <= kSamples; ++i) {
      const float t = static_cast<float>(i) / kSamples;
      if (holds({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}, 0)) return true;
    }
    return false;
  }
};

/// The world box of a box collider.
Footprint footprint(const BoxCollider& box) {
  const Transform& t = box.gameObject().transform();
  Footprint f{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{box.center.x + box.size.x * ((i & 1) ? 0.5f : -0.5f),
                      box.center.y + box.size.y * ((i & 2) ? 0.5f : -0.5f),
                      box.center.z + box.size.z * ((i & 4) ? 0.5f : -0.5f)};
    const Vec3 w = t.transformPoint(corner);
    f.minX = std::min(f.minX, w.x), f.maxX = std::max(f.maxX, w.x);
    f.minY = std::min(f.minY, w.y), f.maxY = std::max(f.maxY, w.y);
    f.minZ = std::min(f.minZ, w.z), f.maxZ = std::max(f.maxZ, w.z);
  }
  return f;
}

struct Piece {
  const SceneObject* object;
  Footprint box;
};

/// Every piece under the floors' "Furniture" groups: the solid box of each direct child of a group.
std::vector<Piece> pieces(game::DoorsManager& doors) {
  std::vector<Piece> out;
  for (const Ref<Transform>& root : {doors.floor0, doors.floor1, doors.floor2}) {
    if (!root) continue;
    const SceneObject* group = root->gameObject().findChild("Furniture");
    if (!group) continue;
    for (const auto& c : group->children())
      for (BoxCollider* b : c->getComponents<BoxCollider>())
        if (!b->isTrigger) out.push_back({c.get(), footprint(*b)});
  }
  return out;
}

/// The points of a route in order, world positions.
std::vector<Vec3> waypoints(const Ref<Transform>& route) {
  std::vector<Vec3> out;
  if (const Transform* r = route.get())
    for (int i = 0; i < r->childCount(); ++i) out.push_back(r->child(i)->position());
  return out;
}

}  // namespace

void checkFurniture(game::DoorsManager& doors, const ReportFailure& fail) {
  const std::vector<Piece> all = pieces(doors);
  if (all.empty()) return;
  World& world = World::get();
  for (DoorScript* d : world.findObjectsOfType<DoorScript>())
    for (BoxCollider* volume : d->gameObject().getComponents<BoxCollider>()) {
      if (!volume->isTrigger) continue;
      const Footprint way = footprint(*volume);
      for (const Piece& p : all)
        if (p.box.meets(way)) fail(p.object, "blocks the doorway of " + d->gameObject().path());
    }
  for (KeyScript* k : world.findObjectsOfType<KeyScript>())
    for (BoxCollider* volume : k->gameObject().getComponents<BoxCollider>()) {
      if (!volume->isTrigger) continue;
      const Vec3 stand = k->gameObject().transform().transformPoint(volume->center);
      for (const Piece& p : all)
        if (p.box.holds(stand, kWalker))
          fail(p.object, "stands where the player takes the key of " + k->gameObject().path());
    }
  for (HideoutScript* h : world.findObjectsOfType<HideoutScript>()) {
    const std::string name = h->gameObject().path();
    const std::vector<Vec3> in = waypoints(h->routeIn);
    std::vector<std::vector<Vec3>> routes{in, waypoints(h->routeOut)};
    if (h->routeOutAlt) routes.push_back(waypoints(h->routeOutAlt));
    for (const Piece& p : all) {
      bool onPath = !in.empty() && p.box.holds(in.front(), kWalker);
      for (const std::vector<Vec3>& route : routes) {
        if (route.empty()) continue;
        onPath = onPath || (&route != &routes[0] && p.box.holds(route.back(), kWalker));
        for (size_t i = 1; i < route.size(); ++i) onPath = onPath || p.box.crossedBy(route[i - 1], route[i]);
      }
      if (onPath) fail(p.object, "stands on the path into or out of " + name);
    }
  }
}

}  // namespace nw::runner
