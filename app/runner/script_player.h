#pragma once
// Plays an input script into the engine's input as the run's unscaled time passes.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/input_script.h"
#include "engine/ui/button.h"

namespace nw::runner {

class ScriptPlayer {
 public:
  /// Drags that may run at once; one that would start while this many run is skipped (reported once).
  static constexpr size_t kMaxFingers = 10;

  /// Taps the first active, interactable button on an object of that name (UI::tapButtonOn).
  using Clicker = std::function<ButtonTap(const std::string& objectName)>;
  /// What a key that went down means beyond the engine's own key state (the HUD's shortcuts).
  using KeyMeaning = std::function<void(KeyCode)>;

  /// Clicks that find no button, or a covered one, are reported on `problems` and the script goes on.
  ScriptPlayer(InputScript script, Clicker clicker, KeyMeaning keyMeaning, std::ostream& problems);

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
  KeyMeaning keyMeaning_;
  std::ostream& problems_;
  bool reportedFingers_ = false;
};

}  // namespace nw::runner
