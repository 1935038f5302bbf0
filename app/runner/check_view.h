#pragma once
// The content check's part for what the 3D view draws: the building's cells and portals, so that a frame
// draws the player's room and what its open doorways show, not the whole floor.

#include "app/runner/check_failure.h"

namespace nw::game {
class DoorsManager;
}

namespace nw::runner {

/// Checks, on the woken building: it has cells (VisCell); every portal joins two different enabled cells;
/// every door of the registry opens and shuts at least one portal, each between two cells; the main camera
/// (the player's eye) stands in a cell.
void checkView(game::DoorsManager& doors, const ReportFailure& fail);

}  // namespace nw::runner
