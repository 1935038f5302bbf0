/*
 * Keeps the screen's size and orientation in one static state that setters overwrite at once and
 * reset returns to its defaults.
 */
#include "engine/input/screen.h"

namespace nw {
namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
// Must follow the order of ScreenOrientation, whose values serve as positions in this list.
constexpr const char* kOrientationNames[] = {"Unknown",       "Portrait",       "PortraitUpsideDown",
                                             "LandscapeLeft", "LandscapeRight", "AutoRotation"};
struct ScreenState {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
ScreenState& state() {
  static ScreenState s;
  return s;
}
}  // namespace

std::span<const char* const> enumNames(ScreenOrientation) { return kOrientationNames; }

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
// Sizes below 1 are stored as 1, so dividing by either stays possible: (0, 720) becomes 1 x 720.
void Screen::setSize(int width, int height) {
  state().width = width > 0 ? width : 1;
  state().height = height > 0 ? height : 1;
}
ScreenOrientation Screen::orientation() { return state().orientation; }
void Screen::setOrientation(ScreenOrientation orientation) { state().orientation = orientation; }
void Screen::reset() { state() = ScreenState{}; }

}  // namespace nw
