#pragma once
// Plays an input script into the engine's input as the run's unscaled time passes.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/input_script.h"

namespace nw::runner {

class ScriptPlayer {
 public:
  /// Clicks the first active, interactable button on an object of that name; false when there is none.
  using Clicker = std::function<bool(const std::string& objectName)>;

  ScriptPlayer(InputScript script, Clicker clicker, std::ostream& problems);

  /// Called before each frame with the unscaled seconds since the run began: performs every action that is
  /// due and moves the running drags. Injected input takes effect in the coming frame.
  void advance(double elapsed);
  bool finished() const;

 private:
  struct RunningDrag {
    ScriptAction action;
    int finger;
  };
  int freeFinger() const;

  InputScript script_;
  size_t next_ = 0;
  std::vector<RunningDrag> drags_;
  Clicker clicker_;
  std::ostream& problems_;
};

}  // namespace nw::runner
