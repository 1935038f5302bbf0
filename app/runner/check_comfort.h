#pragma once
// The part of the content check that looks at the player's settings screen and captions in the loaded
// scene.

#include <string>
#include <vector>

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks, by name, in the loaded scene: a "SettingsPanel" with a `SettingsRow` for every comfort option,
/// each naming its value text, and a `BindingRow` showing the keys of every action; a "SettingsButton"
/// whose click shows that panel; and, when `captions`, a `CaptionBoard` with at least one line, every line
/// named and backed by a backdrop, every caption naming a clip.
void checkComfort(bool captions, const ReportFailure& fail);

/// The clips the loaded scene's caption boards caption.
std::vector<std::string> captionedClips();

}  // namespace nw::runner
