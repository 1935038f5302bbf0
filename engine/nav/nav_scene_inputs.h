#pragma once
// What the navigation mesh of the loaded scenes is built from: the enabled NavSurface boxes and NavDoorway
// volumes on active objects and the first enabled NavSettings, checked against the limits of nav_limits.h so
// that a box or setting out of range is named by its object path and field.

#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_types.h"

namespace nw {

class SceneObject;

struct NavSceneInputs {
  NavGeometry geometry;
  /// Those of the first enabled NavSettings; defaults without one.
  NavMeshSettings settings;
  /// "object path: Component.field: what is wrong" for the first input out of range; empty when none is.
  std::string problem;
};

/// Gathers the inputs under `roots` (woken or not) and checks them.
NavSceneInputs gatherNavSceneInputs(const std::vector<SceneObject*>& roots);

}  // namespace nw
