#pragma once
// Keeps the window's full screen in step with the player's stored setting. A run started with
// --fullscreen opens full screen whatever is stored, and a stored "off" does not undo it: the stored value
// acts at the start only when it is "on", and after that whenever it changes (the settings screen, F11).
// Nothing here writes the store, so the flag holds for its run only.

#include <optional>

namespace nw::runner {

class FullScreenFollower {
 public:
  /// Called every frame with the stored setting and the window's state: whether the window must switch
  /// (to the value returned), or nothing.
  std::optional<bool> follow(bool stored, bool windowFull);

 private:
  std::optional<bool> seen_;
};

}  // namespace nw::runner
