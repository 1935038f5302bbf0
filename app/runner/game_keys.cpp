#include "app/runner/game_keys.h"

#include <string_view>

#include "engine/ui/button.h"

namespace nw::runner {
namespace {

/// Taps the first of the HUD buttons that is shown and within a finger's reach.
bool tapFirst(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (UI::tapButtonOn(name).result == TapResult::Clicked) return true;
  return false;
}

}  // namespace

bool handleGameKey(KeyCode key, const std::function<void()>& toggleFullscreen) {
  switch (key) {
    case KeyCode::E:
    case KeyCode::Space:
      return tapFirst({"DoorBtn", "HideBtn", "RevealBtn", "PickBtn"});
    case KeyCode::M:
      // The closing button first: the open map covers the map button.
      return tapFirst({"CloseMapButton", "MapButton"});
    case KeyCode::Escape:
      return tapFirst({"SettingsCloseButton", "ResumeButton", "PauseButton"});
    case KeyCode::F11:
      if (!toggleFullscreen) return false;
      toggleFullscreen();
      return true;
    default:
      return false;
  }
}

}  // namespace nw::runner
