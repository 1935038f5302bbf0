// What the 3D view draws of the shipped building from where the player wakes: the operating room, and
// through its door, once open, what the doorway shows.

#include <cmath>
#include <set>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/portal_visibility.h"
#include "engine/render/renderer.h"
#include "engine/render/vis_cell.h"
#include "scenario/building_scenario.h"
#include "src/game/world/door_script.h"

namespace nw::scenario {
namespace {

bool touches(const Bounds& a, const Bounds& b) {
  const Vec3 d = a.center - b.center, r = a.extents + b.extents;
  const float m = PortalVisibility::kTouchMargin;
  return std::fabs(d.x) < r.x + m && std::fabs(d.y) < r.y + m && std::fabs(d.z) < r.z + m;
}

/// The cells joined to `start` by portals open now: with every door shut, the room it belongs to.
std::set<int> joined(int start) {
  const auto cells = VisRegistry::cells();
  std::set<int> out{start};
  std::vector<int> todo{start};
  while (!todo.empty()) {
    const VisCell* c = cells[static_cast<size_t>(todo.back())].get();
    todo.pop_back();
    for (const Ref<VisPortal>& ref : VisRegistry::portals()) {
      const VisPortal* p = ref.get();
      if (!p || !p->open || (p->cellA != c && p->cellB != c)) continue;
      const VisCell* other = p->cellA == c ? p->cellB.get() : p->cellA.get();
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == other && out.insert(static_cast<int>(i)).second)
          todo.push_back(static_cast<int>(i));
    }
  }
  return out;
}

struct Drawn {
  std::vector<Bounds> boxes;
  int inFrustum = 0;
};

Drawn drawnFrom(const Camera& camera, PortalVisibility& vis) {
  Drawn d;
  EXPECT_TRUE(vis.update(camera)) << "the eye is in a cell";
  const FrustumPlanes frustum = camera.frustumPlanes();
  for (MeshRenderer* r : World::get().findObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    const Bounds b = r->bounds();
    if (!GeometryUtility::testPlanesAABB(frustum, b)) continue;
    ++d.inFrustum;
    if (vis.test(b) != PortalVisibility::Seen::Hidden) d.boxes.push_back(b);
  }
  return d;
}

bool touchesAny(const Bounds& b, const std::set<int>& cells) {
  for (int c : cells)
    if (touches(b, VisRegistry::cells()[static_cast<size_t>(c)]->bounds())) return true;
  return false;
}

TEST_F(BuildingScenario, FromThePlayersStartTheViewDrawsTheStartRoomAndWhatItsOpenDoorShows) {
  loadBuilding(1);
  ASSERT_TRUE(UI::clickButtonOn("TStartGameClose"));
  play(0.2f);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->aspect = 16.0f / 9.0f;
  PortalVisibility vis;

  // Every door shut: only the operating room's own boxes, its walls, floor and ceiling and its door.
  ASSERT_TRUE(vis.update(*camera));
  const int start = vis.cellAt(camera->transform().position());
  ASSERT_GE(start, 0);
  const std::set<int> room = joined(start);
  const Drawn shut = drawnFrom(*camera, vis);
  EXPECT_EQ(vis.cellsSeen(), static_cast<int>(room.size()));
  for (const Bounds& b : shut.boxes)
    EXPECT_TRUE(touchesAny(b, room)) << "a box at " << b.center.x << ", " << b.center.y << ", " << b.center.z
                                     << " lies outside the operating room";
  EXPECT_LT(shut.boxes.size() * 2, static_cast<size_t>(shut.inFrustum))
      << "the view frustum alone would draw the rooms behind the walls";

  // The room's door opens: the corridor behind it is seen, and only through the doorway.
  auto* door = find("door2_3_6")->getComponent<game::DoorScript>();
  ASSERT_NE(door, nullptr);
  door->Trigger();
  play(1.5f);
  ASSERT_TRUE(vis.update(*camera));
  EXPECT_GT(vis.cellsSeen(), static_cast<int>(room.size()));
  const std::set<int> beyond = joined(start);
  const Drawn open = drawnFrom(*camera, vis);
  int outside = 0;
  for (const Bounds& b : open.boxes) {
    EXPECT_TRUE(touchesAny(b, beyond));
    outside += touchesAny(b, room) ? 0 : 1;
  }
  EXPECT_GT(outside, 0) << "through the open door something of the corridor is drawn";
  EXPECT_LT(open.boxes.size(), static_cast<size_t>(open.inFrustum));

  // Shut again, the corridor is gone from the view.
  door->PlayerTrigger();
  play(1.5f);
  ASSERT_EQ(door->openAngle(), 0);
  ASSERT_TRUE(vis.update(*camera));
  EXPECT_EQ(vis.cellsSeen(), static_cast<int>(room.size()));
}

}  // namespace
}  // namespace nw::scenario
