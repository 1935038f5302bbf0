#include "app/runner/game_keys.h"

#include <string_view>

#include "engine/ui/button.h"
#include "src/game/comfort/key_bindings.h"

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
  // A line of the controls screen that waits for a key takes it, and nothing else happens.
  if (game::KeyBindings::capturing()) return false;
  const auto action = game::KeyBindings::actionOf(key);
  if (!action) return false;
  switch (*action) {
    case game::GameAction::Use:
      return tapFirst({"DoorBtn", "HideBtn", "RevealBtn", "PickBtn"});
    case game::GameAction::Map:
      // The closing button first: the open map covers the map button.
      return tapFirst({"CloseMapButton", "MapButton"});
    case game::GameAction::Pause:
      // The open controls screen goes back to the settings screen, that one closes, else pause or resume.
      return tapFirst({"ControlsCloseButton", "SettingsCloseButton", "ResumeButton", "PauseButton"});
    case game::GameAction::FullScreen:
      if (!toggleFullscreen) return false;
      toggleFullscreen();
      return true;
    default:
      // Walking: the engine's axes read the keys.
      return false;
  }
}

}  // namespace nw::runner
