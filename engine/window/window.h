#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, and the input it receives. Touches
// become touches; the left mouse button is finger 0, so buttons, the joystick and the look control work
// with a mouse; keys go to Input as presses and releases; a game controller's left stick feeds the
// "Horizontal" and "Vertical" axes and its right stick drags a touch of its own, as a finger on the view
// would; its buttons go to Input as keys of their own (PadA, PadStart, the direction pad...) and to
// onKeyDown. The screen size follows the window's drawable size.

#include <functional>
#include <memory>
#include <string>

#include "engine/input/key_code.h"

namespace nw {

struct Texture;

struct WindowOptions {
  std::string title = "Nightward";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Wait for the display's refresh on every swap.
  bool vsync = true;
  /// Keep it off the screen (screenshots).
  bool hidden = false;
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Whether a display can be reached at all (the video subsystem starts).
  static bool displayAvailable(std::string* why = nullptr);
  /// Opens the window and makes its context current; false with the reason (and displayMissing() true when
  /// it failed for want of a display).
  bool open(const WindowOptions& options, std::string& error);
  bool displayMissing() const { return displayMissing_; }
  /// Hands every waiting event to Input; false once the window was asked to close.
  bool pumpEvents();
  /// Moves the controller's sticks on by `seconds` of real time (call once per frame).
  void updateControllers(float seconds);
  void swap();
  void toggleFullscreen();
  void setFullscreen(bool on);
  bool fullscreen() const;
  /// Drawable size in pixels.
  int width() const;
  int height() const;
  /// The picture in the back buffer (call before swap), rows from the top.
  Texture readPixels() const;
  /// Called for each key or controller button that goes down (not for repeats), after Input has been told.
  std::function<void(KeyCode)> onKeyDown;

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool displayMissing_ = false;
};

}  // namespace nw
