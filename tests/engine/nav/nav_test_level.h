#pragma once
// The small level the navigation tests and benchmarks walk: room A (x 0..8, z 0..8) split by an inner wall
// at x = 4 that leaves a 2 m gap at its north end, a door gap in A's east wall (z 3.4..4.6) into a corridor
// (x 8..10, z 3..5), and room B (x 10..18, z 0..8). Floors are 0.2 m slabs with their top at y = 0; walls are
// 0.2 m thick and 2.5 m high. The door gap is a doorway 1.2 m deep (x 7.4..8.6).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace nw::test {

struct NavTestBox {
  Vec3 center;
  Vec3 size;
  NavGeometryKind kind;
};

inline const std::vector<NavTestBox>& navTestLevelBoxes() {
  constexpr auto W = NavGeometryKind::Walkable;
  constexpr auto B = NavGeometryKind::Blocker;
  static const std::vector<NavTestBox> boxes = {
      {{4, -0.1f, 4}, {8, 0.2f, 8}, W},           // room A floor
      {{9, -0.1f, 4}, {2, 0.2f, 2}, W},           // corridor floor
      {{14, -0.1f, 4}, {8, 0.2f, 8}, W},          // room B floor
      {{4, 1.25f, 0}, {8.2f, 2.5f, 0.2f}, B},     // A south
      {{4, 1.25f, 8}, {8.2f, 2.5f, 0.2f}, B},     // A north
      {{0, 1.25f, 4}, {0.2f, 2.5f, 8.2f}, B},     // A west
      {{8, 1.25f, 1.7f}, {0.2f, 2.5f, 3.4f}, B},  // A east, south of the door gap
      {{8, 1.25f, 6.3f}, {0.2f, 2.5f, 3.4f}, B},  // A east, north of the door gap
      {{4, 1.25f, 3}, {0.2f, 2.5f, 6}, B},        // A inner wall
      {{9, 1.25f, 3}, {2, 2.5f, 0.2f}, B},        // corridor south
      {{9, 1.25f, 5}, {2, 2.5f, 0.2f}, B},        // corridor north
      {{10, 1.25f, 1.5f}, {0.2f, 2.5f, 3}, B},    // B west, south of the corridor
      {{10, 1.25f, 6.5f}, {0.2f, 2.5f, 3}, B},    // B west, north of the corridor
      {{14, 1.25f, 0}, {8.2f, 2.5f, 0.2f}, B},    // B south
      {{14, 1.25f, 8}, {8.2f, 2.5f, 0.2f}, B},    // B north
      {{18, 1.25f, 4}, {0.2f, 2.5f, 8.2f}, B},    // B east
  };
  return boxes;
}

/// The doorway's box: its middle on the floor in the door gap, reaching 0.5 m below the floor.
inline constexpr Vec3 kNavTestDoorCenter{8, 0, 4};
inline constexpr Vec3 kNavTestDoorwayCenter{0, 0.5f, 0};
inline constexpr Vec3 kNavTestDoorwaySize{1.2f, 2, 1.2f};

inline NavGeometry navTestLevelGeometry() {
  NavGeometry g;
  for (const NavTestBox& b : navTestLevelBoxes()) g.addBox(Mat4{}, b.center, b.size, b.kind);
  g.addDoorway(makeDoorwayVolume(Mat4::trs(kNavTestDoorCenter, Quaternion{}, {1, 1, 1}),
                                 kNavTestDoorwayCenter, kNavTestDoorwaySize));
  return g;
}

/// The level as scene objects with NavSurface boxes (not yet woken), plus the door carrying an open
/// NavDoorway; returns the doorway.
inline NavDoorway* makeNavTestLevel(World& world) {
  SceneObject* root = world.createObject("Level");
  int i = 0;
  for (const NavTestBox& b : navTestLevelBoxes()) {
    SceneObject* o = world.createObject("Box" + std::to_string(i++), &root->transform());
    o->transform().setLocalPosition(b.center);
    auto* s = o->addComponent<NavSurface>();
    s->kind = b.kind;
    s->size = b.size;
  }
  SceneObject* door = world.createObject("Door", &root->transform());
  door->transform().setLocalPosition(kNavTestDoorCenter);
  auto* doorway = door->addComponent<NavDoorway>();
  doorway->center = kNavTestDoorwayCenter;
  doorway->size = kNavTestDoorwaySize;
  doorway->setOpen(true);
  return doorway;
}

}  // namespace nw::test
