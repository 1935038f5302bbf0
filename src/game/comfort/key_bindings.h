#pragma once
// The player's keys and controller buttons for the game's actions: walking (the "Horizontal" and
// "Vertical" axes), the HUD's context button, the map, pause and full screen. Each action has default keys
// and a default controller button; the player may rebind either on the settings screen. What the player
// chose lives in the settings store beside the other comfort settings ("comfort.keys.ACTION", the key names
// separated by spaces, and "comfort.button.ACTION"), is read back after a restart and acts at once; a
// missing or unreadable value is the default. A run that replays an input script holds the defaults,
// whatever is stored, so a script means the same on every machine.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/key_code.h"

namespace nw::game {

enum class GameAction { Forward, Back, Left, Right, Use, Map, Pause, FullScreen };
std::span<const char* const> enumNames(GameAction);

/// What an action is bound to.
struct ActionBinding {
  /// Keyboard keys; a rebind leaves one.
  std::vector<KeyCode> keys;
  /// A controller button; None for none.
  KeyCode button = KeyCode::None;
  bool operator==(const ActionBinding&) const = default;
};

class KeyBindings {
 public:
  KeyBindings() = delete;

  static std::span<const GameAction> actions();
  /// "comfort.keys.forward": the keyboard keys, by name, separated by spaces.
  static std::string keysKey(GameAction action);
  /// "comfort.button.forward": the controller button's name.
  static std::string buttonKey(GameAction action);
  /// The action's name on the settings screen, in the chosen language ("Walk forward").
  static const char* label(GameAction action);

  static const ActionBinding& defaults(GameAction action);
  /// What the settings store holds, defaults where it holds nothing readable.
  static const ActionBinding& stored(GameAction action);
  /// The binding in force: the stored one, or the default while the defaults are held.
  static const ActionBinding& current(GameAction action);
  /// The action a key or button stands for now (the first in action order when two share one).
  static std::optional<GameAction> actionOf(KeyCode key);

  /// Holds the default bindings for the rest of the run (an input script is replayed), or lets the
  /// stored ones act again.
  static void holdDefaults(bool hold);

  enum class Outcome {
    /// Stored and in force.
    Bound,
    /// Another action has the key or button; nothing changed (the screen says which action has it).
    Taken,
    /// Not a key an action can have (None, or Escape, which cancels a rebind).
    Refused,
  };
  struct RebindResult {
    Outcome outcome;
    /// The action holding the key, for Taken.
    GameAction holder;
  };
  /// Binds `key` to `action`: a keyboard key replaces all the action's keys, a controller button its
  /// button. Refused when another action has it.
  static RebindResult rebind(GameAction action, KeyCode key);
  /// Deletes every stored binding: the defaults act again.
  static void resetAll();

  /// The player's binding as the settings screen shows it, "W, UpArrow · PadUp": the stored one, also
  /// while the defaults are held.
  static std::string describe(GameAction action);

  /// Gives the engine's named axes the walking keys in force; cheap when nothing changed. Runs at the start
  /// of every frame once registerKeyBindings() was called.
  static void apply();

  /// The action whose row waits for a key or button, if any. While one waits, keys do nothing else.
  static std::optional<GameAction> capturing();
  static void beginCapture(GameAction action);
  static void endCapture();
};

/// Makes the bindings in force act from the start of each frame on.
void registerKeyBindings();

}  // namespace nw::game
