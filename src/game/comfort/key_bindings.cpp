/*
 * Maps game actions to keys and controller buttons, with the player's choices in the settings
 * store laid over a default table. storedTable() rebuilds the merged table whenever the store's
 * revision changes, and current() returns either that or the defaults while holdDefaults() is on.
 * apply() passes the walking keys to the input axes; a system runs it at the start of each frame,
 * and rebind() and resetAll() also run it after they write. One static State carries the merged
 * table, the hold, the capture slot and the axis keys.
 */
#include "src/game/comfort/key_bindings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {
namespace {

// The name, label and default tables are all read at index(action), so their entries must follow
// the order of GameAction.
constexpr const char* kActionNames[] = {"Forward", "Back", "Left",  "Right",
                                        "Use",     "Map",  "Pause", "FullScreen"};
/// How the actions are named in the settings keys.
constexpr const char* kStoredNames[] = {"forward", "back", "left",  "right",
                                        "use",     "map",  "pause", "fullScreen"};
constexpr const char* kLabelsEn[] = {"Walk forward",        "Walk back", "Walk left", "Walk right",
                                     "Door, hide, pick up", "Map",       "Pause",     "Full screen"};
constexpr const char* kLabelsZh[] = {"向前走",           "向后走", "向左走", "向右走",
                                     "开门、躲藏、拾取", "地图",   "暂停",   "全屏"};

constexpr GameAction kActions[] = {GameAction::Forward, GameAction::Back,      GameAction::Left,
                                   GameAction::Right,   GameAction::Use,       GameAction::Map,
                                   GameAction::Pause,   GameAction::FullScreen};
constexpr size_t kCount = std::size(kActions);

const std::array<ActionBinding, kCount>& defaultTable() {
  static const std::array<ActionBinding, kCount> table = {{
      {{KeyCode::W, KeyCode::UpArrow}, KeyCode::PadUp},
      {{KeyCode::S, KeyCode::DownArrow}, KeyCode::PadDown},
      {{KeyCode::A, KeyCode::LeftArrow}, KeyCode::PadLeft},
      {{KeyCode::D, KeyCode::RightArrow}, KeyCode::PadRight},
      {{KeyCode::E, KeyCode::Space}, KeyCode::PadA},
      {{KeyCode::M}, KeyCode::PadY},
      {{KeyCode::Escape}, KeyCode::PadStart},
      {{KeyCode::F11}, KeyCode::None},
  }};
  return table;
}

size_t index(GameAction a) { return static_cast<size_t>(a); }

/// Key names separated by spaces, every one a keyboard key; nothing for anything else.
std::optional<std::vector<KeyCode>> parseKeys(const std::string& text) {
  std::istringstream in(text);
  std::vector<KeyCode> keys;
  for (std::string word; in >> word;) {
    const auto key = keyFromName(word);
    // One unknown word or controller button rejects the whole list, and the action keeps its
    // default keys.
    if (!key || isControllerButton(*key)) return std::nullopt;
    keys.push_back(*key);
  }
  if (keys.empty()) return std::nullopt;
  return keys;
}

// Empty text is a valid answer meaning no button; null means the text names no controller button.
std::optional<KeyCode> parseButton(const std::string& text) {
  if (text.empty()) return KeyCode::None;
  const auto key = keyFromName(text);
  if (!key || !isControllerButton(*key)) return std::nullopt;
  return key;
}

struct State {
  std::array<ActionBinding, kCount> stored;
  uint64_t revision = std::numeric_limits<uint64_t>::max();
  bool holdDefaults = false;
  // A single slot for all actions, so at most one of them can wait for a key.
  std::optional<GameAction> capturing;
  /// The walking keys in force, made again only when the store or the hold changed.
  Input::AxisKeys horizontal, vertical;
  uint64_t axesRevision = std::numeric_limits<uint64_t>::max();
  bool axesHeld = false;
};

State& state() {
  static State s;
  return s;
}

// The returned table is refilled in place after a store change, so a reference into it then shows
// the new binding.
const std::array<ActionBinding, kCount>& storedTable() {
  State& s = state();
  if (s.revision == Settings::revision()) return s.stored;
  for (GameAction a : kActions) {
    ActionBinding& b = s.stored[index(a)];
    // Starts from the defaults and replaces keys and button separately, so a bad or absent entry
    // for one leaves the other as stored.
    b = defaultTable()[index(a)];
    if (auto keys = parseKeys(Settings::getString(KeyBindings::keysKey(a)))) b.keys = std::move(*keys);
    // hasKey() tells an absent entry, which keeps the default button, from one stored empty, which
    // means no button.
    if (Settings::hasKey(KeyBindings::buttonKey(a)))
      if (auto button = parseButton(Settings::getString(KeyBindings::buttonKey(a), "?"))) b.button = *button;
  }
  s.revision = Settings::revision();
  return s.stored;
}

bool holds(const ActionBinding& b, KeyCode key) {
  return key == b.button || std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end();
}

/// The keys of the actions that push an axis one way.
std::vector<KeyCode> axisSide(GameAction action) {
  // Copies the keys and adds the button, so that the controller's directions drive the same axis
  // as the keyboard.
  const ActionBinding& b = KeyBindings::current(action);
  std::vector<KeyCode> keys = b.keys;
  if (b.button != KeyCode::None) keys.push_back(b.button);
  return keys;
}

class KeyBindingsSystem : public EngineSystem {
 public:
  void beginFrame() override { KeyBindings::apply(); }
};

}  // namespace

std::span<const char* const> enumNames(GameAction) { return kActionNames; }

std::span<const GameAction> KeyBindings::actions() { return kActions; }

std::string KeyBindings::keysKey(GameAction action) {
  // Gives "comfort.keys.forward" for Forward. Changing a stored name would leave bindings already
  // saved under the old one unread.
  return std::string(ComfortSettings::kKeyPrefix) + "keys." + kStoredNames[index(action)];
}

std::string KeyBindings::buttonKey(GameAction action) {
  return std::string(ComfortSettings::kKeyPrefix) + "button." + kStoredNames[index(action)];
}

const char* KeyBindings::label(GameAction action) {
  return ComfortSettings::language() == ComfortLanguage::Chinese ? kLabelsZh[index(action)]
                                                                 : kLabelsEn[index(action)];
}

const ActionBinding& KeyBindings::defaults(GameAction action) { return defaultTable()[index(action)]; }

const ActionBinding& KeyBindings::stored(GameAction action) { return storedTable()[index(action)]; }

const ActionBinding& KeyBindings::current(GameAction action) {
  return state().holdDefaults ? defaults(action) : stored(action);
}

std::optional<GameAction> KeyBindings::actionOf(KeyCode key) {
  // An action without a button holds None there, as FullScreen does by default, so None would
  // otherwise match it.
  if (key == KeyCode::None) return std::nullopt;
  for (GameAction a : kActions)
    if (holds(current(a), key)) return a;
  return std::nullopt;
}

// Sets the flag only: current() obeys at once, the walking axes at the next apply().
void KeyBindings::holdDefaults(bool hold) { state().holdDefaults = hold; }

// Stores `key` as the action's only key, or only button, and leaves the other kind alone. Binding
// T to a default Forward replaces both W and the up arrow but keeps its controller button. Nothing
// is written on Refused or Taken.
KeyBindings::RebindResult KeyBindings::rebind(GameAction action, KeyCode key) {
  // Escape is kept for cancelling a capture; Pause, which has it by default, gets it back through
  // resetAll().
  if (key == KeyCode::None || key == KeyCode::Escape || key >= KeyCode::Count)
    return {Outcome::Refused, action};
  // Checked against the stored bindings, not current(), so a hold on the defaults does not affect
  // what counts as taken. The action's own keys are allowed.
  for (GameAction other : kActions)
    if (other != action && holds(stored(other), key)) return {Outcome::Taken, other};
  if (isControllerButton(key))
    Settings::setString(buttonKey(action), keyName(key));
  else
    Settings::setString(keysKey(action), keyName(key));
  apply();
  return {Outcome::Bound, action};
}

void KeyBindings::resetAll() {
  for (GameAction a : kActions) {
    // Deleting the entries is enough, as storedTable() falls back to the defaults for what is
    // absent.
    Settings::deleteKey(keysKey(a));
    Settings::deleteKey(buttonKey(a));
  }
  apply();
}

std::string KeyBindings::describe(GameAction action) {
  // Shows the player's own binding even while the defaults are held.
  const ActionBinding& b = stored(action);
  std::string text;
  for (KeyCode k : b.keys) {
    if (!text.empty()) text += ", ";
    text += keyName(k);
  }
  if (b.button != KeyCode::None) text += std::string(" · ") + std::string(keyName(b.button));
  return text;
}

void KeyBindings::apply() {
  State& s = state();
  // The hold is compared too, because switching it changes the keys in force without touching the
  // store's revision.
  if (s.axesRevision != Settings::revision() || s.axesHeld != s.holdDefaults) {
    // Left and Back go first, Right and Forward second, so both axes list their sides in the same
    // order.
    s.horizontal = {axisSide(GameAction::Left), axisSide(GameAction::Right)};
    s.vertical = {axisSide(GameAction::Back), axisSide(GameAction::Forward)};
    s.axesRevision = Settings::revision();
    s.axesHeld = s.holdDefaults;
  }
  // Compared every time: the engine's input may have been reset to its own defaults meanwhile.
  if (Input::axisKeys("Horizontal") != s.horizontal) Input::setAxisKeys("Horizontal", s.horizontal);
  if (Input::axisKeys("Vertical") != s.vertical) Input::setAxisKeys("Vertical", s.vertical);
}

std::optional<GameAction> KeyBindings::capturing() { return state().capturing; }
// Replaces a capture already running, so the line that was waiting before simply stops.
void KeyBindings::beginCapture(GameAction action) { state().capturing = action; }
void KeyBindings::endCapture() { state().capturing.reset(); }

void registerKeyBindings() {
  // Static, so the pointer given to the world stays valid after this function returns.
  static KeyBindingsSystem system;
  World::get().addSystem(&system);
}

}  // namespace nw::game
