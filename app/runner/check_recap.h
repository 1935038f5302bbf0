#pragma once
// The part of the content check that looks at the death recap: the final game-over panel tells how the
// monster found the player.

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks that the UIManager's final game-over panel (trueGameOver) carries a DeathRecap on a Text in its
/// subtree.
void checkRecap(const ReportFailure& fail);

}  // namespace nw::runner
