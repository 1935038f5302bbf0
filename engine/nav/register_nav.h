#pragma once

namespace nw {

/// Registers NavSurface, NavSettings, NavAgent and NavObstacle for scene files, and the navigation service
/// with the world.
void registerNavComponents();

}  // namespace nw
