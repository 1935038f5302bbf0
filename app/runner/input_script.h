#pragma once
// The headless runner's input script: one action per line, times in unscaled seconds since the run began.
//
//   # a comment; blank lines are skipped
//   2.5 click ContinueButton      tap the centre of the first active, interactable button on an object of
//                                 that name (a covered one does not click)
//   3   axis Vertical 1           hold an axis at a value (-1..1) until changed
//   4   key E                     press and release a key, with its meaning in the game (game_keys.h)
//   5   drag 100 200 400 200 0.5  a touch from one pixel position to another over that many seconds
//   6   send AdModuleManager SetEnableAD true
//                                 a message by name, as the phone's activity sends one: the entry point
//                                 SetEnableAD of the first active object named AdModuleManager, with the
//                                 text "true" (the text may be left out, or hold spaces)

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace nw::runner {

struct ScriptAction {
  enum class Kind { Click, Axis, Key, Drag, Send };
  Kind kind = Kind::Click;
  double time = 0;
  int line = 0;
  std::string name;          // button object (click), axis name (axis) or receiving object (send)
  std::string method, text;  // send: the entry point and its text
  float value = 0;           // axis value
  KeyCode key = KeyCode::None;
  Vec2 from, to;        // drag, pixels with the origin bottom-left
  double duration = 0;  // drag
};

struct InputScript {
  /// In time order; actions of the same time keep their line order.
  std::vector<ScriptAction> actions;
};

/// Reads a whole script. On the first line that cannot be read, returns nothing and sets `error` to
/// "LABEL:LINE: what is wrong".
std::optional<InputScript> parseInputScript(const std::string& text, const std::string& label,
                                            std::string& error);
/// Reads the file at `path`; an unreadable file is an error too.
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error);

}  // namespace nw::runner
