/*
 * Tests the registered cells first, then the portals, the doors and the main camera against them.
 * Without cells it stops at once, since everything after would fail for the same reason.
 */
#include "app/runner/check_view.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/vis_cell.h"
#include "engine/scene/scene_object.h"
#include "src/game/world/door_script.h"
#include "src/game/world/doors_manager.h"

namespace nw::runner {
namespace {

// A cell counts as enabled when the registry lists it; an empty reference does not.
bool enabledCell(const Ref<VisCell>& c) {
  const auto cells = VisRegistry::cells();
  return c && std::any_of(cells.begin(), cells.end(), [&](const Ref<VisCell>& k) { return k == c.get(); });
}

bool joinsTwoCells(const VisPortal& p) {
  // The two sides must also differ: a portal from a cell to itself joins nothing.
  return enabledCell(p.cellA) && enabledCell(p.cellB) && p.cellA != p.cellB;
}

}  // namespace

void checkView(game::DoorsManager& doors, const ReportFailure& fail) {
  const auto cells = VisRegistry::cells();
  if (cells.empty()) {
    fail(nullptr, "the building has no VisCell: every frame would draw whole floors");
    return;
  }
  for (const Ref<VisPortal>& ref : VisRegistry::portals())
    if (const VisPortal* p = ref.get(); p && !joinsTwoCells(*p))
      fail(&p->gameObject(), "VisPortal: cellA and cellB must be two different enabled cells");
  for (const auto* list : {&doors.doors0, &doors.doors1, &doors.doors2})
    for (const Ref<game::DoorScript>& ref : *list) {
      const game::DoorScript* d = ref.get();
      if (!d) continue;
      // One good portal is enough for a door; a door with an empty list fails.
      const bool any = std::any_of(d->portals.begin(), d->portals.end(),
                                   [](const Ref<VisPortal>& p) { return p && joinsTwoCells(*p); });
      if (!any) fail(&d->gameObject(), "DoorScript.portals: the door shuts no portal of the view");
    }
  const Camera* eye = Camera::main();
  if (!eye) return;  // the player's part reports a missing camera
  const Vec3 at = eye->transform().position();
  // Compares the camera's position with each cell's bounds; a single cell containing it is enough.
  if (std::none_of(cells.begin(), cells.end(),
                   [&](const Ref<VisCell>& c) { return c && c->bounds().contains(at); }))
    fail(&eye->gameObject(), "the player's eye stands in no VisCell: the view would draw whole floors");
}

}  // namespace nw::runner
