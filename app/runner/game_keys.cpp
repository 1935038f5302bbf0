#include "app/window/game_keys.h"

#include <string_view>

#include "engine/ui/button.h"

namespace nw::runner {
namespace {

/// Clicks the first of the HUD buttons that is shown.
bool clickFirst(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (UI::clickButtonOn(name)) return true;
  return false;
}

}  // namespace

bool handleGameKey(KeyCode key, const std::function<void()>& toggleFullscreen) {
  switch (key) {
    case KeyCode::E:
    case KeyCode::Space:
      return clickFirst({"DoorBtn", "HideBtn", "RevealBtn", "PickBtn"});
    case KeyCode::M:
      // The closing button first: the map button may still be there under the open map.
      return clickFirst({"CloseMapButton", "MapButton"});
    case KeyCode::Escape:
      return clickFirst({"ResumeButton", "PauseButton"});
    case KeyCode::F11:
      if (toggleFullscreen) toggleFullscreen();
      return true;
    default:
      return false;
  }
}

}  // namespace nw::runner
