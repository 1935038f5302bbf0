#pragma once
// What the player does with fingers and keys, as the game reads it during a frame.
//
// A back end (the window, the headless input script, a test) reports events through the injection calls
// below at any time; they take effect at the start of the next frame, when the input hook (installed by
// registerInputComponents) also moves last frame's touches on: Began and Moved become Stationary, Ended and
// Canceled touches are gone, key-down and key-up flags clear. Every begin, end, press and release is seen
// for at least one frame, so a tap that starts and ends between two frames still shows Began in one frame
// and Ended in the next.
//
// Named axes: "Horizontal" (A/D, Left/Right arrows, the direction pad) and "Vertical" (S/W, Down/Up arrows,
// the direction pad) read −1..1 from their keys plus the value an on-screen joystick feeds, clamped. Which
// keys feed an axis can be changed (the player's own bindings); reset() puts those defaults back. An override
// (scripted input) replaces keys and joystick.

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace nw {

class Input {
 public:
  // Touches.
  static int touchCount();
  /// Touch `index` in [0, touchCount()), in the order the fingers touched down.
  static const Touch& getTouch(int index);
  static const std::vector<Touch>& touches();
  /// True while the touch of that finger began on a UI control that took it (a button, the joystick);
  /// the look control leaves such touches alone.
  static bool isTouchOverUI(int fingerId);
  /// Marks a current touch as taken by a UI control; used by the pointer routing.
  static void claimTouch(int fingerId);

  // Axes.
  /// The axes the keys and the on-screen joystick feed: "Horizontal" and "Vertical".
  static std::span<const std::string_view> namedAxes();
  /// The keys that push a named axis towards −1 and towards +1.
  struct AxisKeys {
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    bool operator==(const AxisKeys&) const = default;
  };
  static const AxisKeys& axisKeys(std::string_view name);
  /// Which keys feed the axis from now on (any held key of a side counts as a full push that way).
  static void setAxisKeys(std::string_view name, AxisKeys keys);
  /// −1..1; 0 for a name nothing feeds.
  static float getAxis(std::string_view name);
  /// The on-screen joystick's contribution to an axis (kept until changed).
  static void setVirtualAxis(std::string_view name, float value);
  /// Holds an axis at `value` (−1..1) whatever keys and joystick say, until cleared.
  static void setAxisOverride(std::string_view name, float value);
  static void clearAxisOverride(std::string_view name);

  // Keys.
  /// Held down this frame.
  static bool getKey(KeyCode key);
  /// Went down in this frame.
  static bool getKeyDown(KeyCode key);
  /// Went up in this frame.
  static bool getKeyUp(KeyCode key);

  // The mouse wheel.
  /// Wheel notches turned since the last frame (y > 0 away from the user, scrolling up).
  static Vec2 mouseScrollDelta();
  /// Where the pointer was when the wheel last turned, pixels, origin bottom-left.
  static Vec2 mouseScrollPosition();

  // Injection by a back end; applied at the start of the next frame.
  /// The wheel turned by `notches` with the pointer at `position` (pixels); turns add up until the frame.
  static void scrollWheel(Vec2 notches, Vec2 position);
  /// `position` in pixels, origin bottom-left.
  static void beginTouch(int fingerId, Vec2 position);
  static void moveTouch(int fingerId, Vec2 position);
  static void endTouch(int fingerId, Vec2 position);
  static void endTouch(int fingerId);
  static void cancelTouch(int fingerId);
  static void pressKey(KeyCode key);
  static void releaseKey(KeyCode key);
  /// Down in the next frame, up in the one after.
  static void tapKey(KeyCode key);

  /// The per-frame step: moves last frame's touches and keys on and applies what was injected since.
  static void beginFrame();
  /// Forgets every touch, key, axis value and pending event; for start-up and tests.
  static void reset();
};

/// Installs the input hook into the world's frame loop (once; safe to call again).
void registerInputComponents();

}  // namespace nw
