#pragma once
// An animator controller: the states an animator plays, their lengths and events, the bool parameters and
// the transitions between states. Controllers are content, JSON files under content/animators/:
//
//   { "parameters": { "Walking": false },
//     "defaultState": "idle",
//     "states": [
//       { "name": "idle", "length": 2, "loop": true },
//       { "name": "walk", "length": 1.2, "loop": true, "speed": 1,
//         "events": [ { "time": 0.3, "function": "PlayFootStep" }, { "time": 0.9, "function": "PlayFootStep"
//         } ] },
//       { "name": "left_turn_2", "length": 1.5 } ],
//     "transitions": [
//       { "from": "idle", "to": "walk", "when": { "Walking": true } },
//       { "from": "walk", "to": "idle", "when": { "Walking": false } },
//       { "from": "left_turn_2", "to": "idle", "exitTime": 1 } ] }
//
// - A state's `length` is in seconds of its own playback; `speed` (default 1) scales it; a looping state
//   starts over at its end, any other one holds its last pose. Event times are seconds into the state
//   (0..length); an event calls the entry point `function` (with the text `argument`, default empty) on
//   the animated object, as a message by name would (Behaviour::registerMessage).
// - A transition leaves `from` for `to` once every bool of `when` has its value; with `exitTime` (a
//   fraction of the state's length, 1 = its end) it waits until the state has played that far. The
//   default state is the first one when none is named.
// Loading is strict: unknown keys, wrong types and names that do not resolve are errors naming the file.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/asset.h"

namespace nw {

struct AnimationEvent {
  /// Seconds into the state, 0..length.
  float time = 0;
  std::string function;
  std::string argument;
};

struct AnimatorTransition {
  int to = 0;
  /// (parameter index, required value) pairs; all must hold.
  std::vector<std::pair<int, bool>> conditions;
  /// Fraction of the state's length that must have played first; negative: none.
  float exitTime = -1;
};

struct AnimatorState {
  std::string name;
  /// Seconds.
  float length = 1;
  bool loop = false;
  float speed = 1;
  /// In time order.
  std::vector<AnimationEvent> events;
  /// In file order; the first one that can be taken is.
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "AnimatorController";
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  int defaultState = 0;

  /// Index of the state of that name; -1 when there is none.
  int findState(std::string_view stateName) const;
  int findParameter(std::string_view parameterName) const;

  /// Parses a controller from JSON text; null with `error` set ("<label>: ...") when it is not valid.
  static std::shared_ptr<AnimatorController> parse(const std::string& text, const std::string& label,
                                                   std::string& error);
  /// Reads and parses a controller file.
  static std::shared_ptr<AnimatorController> load(const std::string& path, std::string& error);
};

}  // namespace nw
