#pragma once
// The part of the content check that looks at the menu scene: what the game needs of it for the ad
// parameters.

#include <string>

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Loads the menu scene `menuScene` (a path, or a name under the content folder) in place of the loaded
/// scene and checks, by name:
/// - a `ZURHZinit` with both workbook ids (`cloudId`, `cloudAdsId`) set, or the ad parameters are never
///   fetched;
/// - a `ZURLoading` whose `loadingPanel` names an object of the scene;
/// - the settings screen and the button that opens it (checkComfort).
/// Unloads everything afterwards (with the lifecycle hooks, so the fetches it queued are dropped).
void checkMenu(const std::string& menuScene, const ReportFailure& fail);

}  // namespace nw::runner
