#pragma once
// The part of the content check that looks at the player's settings screen and captions in the loaded
// scene.

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks, by name, in the loaded scene: a "SettingsPanel" with a `SettingsRow` for every comfort option,
/// each naming its value text; a "SettingsButton" whose click shows that panel; and, when `captions`, a
/// `CaptionBoard` with at least one line, every line named and every caption naming a clip.
void checkComfort(bool captions, const ReportFailure& fail);

}  // namespace nw::runner
