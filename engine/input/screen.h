#pragma once
// The screen the game is shown on: its size in pixels and how the device is held. The back end sets them.

#include <span>

namespace nw {

enum class ScreenOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};
std::span<const char* const> enumNames(ScreenOrientation);

class Screen {
 public:
  /// Pixels; 1280 x 720 until a back end says otherwise.
  static int width();
  static int height();
  static void setSize(int width, int height);
  /// LandscapeLeft until a back end says otherwise (the game is played held sideways).
  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation orientation);
  /// Back to the start values; for tests.
  static void reset();
};

}  // namespace nw
