#pragma once
// Keyboard keys and game controller buttons the game and the back ends name. Names are the ones the input
// script and logs use ("E", "Space", "UpArrow", "Alpha1", "F11"; a controller's buttons "PadA", "PadStart",
// "PadUp" for the direction pad). A controller button goes down and up like a key.

#include <optional>
#include <string_view>

namespace nw {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // A game controller's buttons, named by their place on the common layout (A the bottom face button).
  PadA,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftStick,
  PadRightStick,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};

/// The key's name ("E", "Space"); empty for None and out-of-range values.
std::string_view keyName(KeyCode key);
/// True for a game controller's button (PadA..PadRight).
constexpr bool isControllerButton(KeyCode key) { return key >= KeyCode::PadA && key <= KeyCode::PadRight; }
/// The key of that name, letters in either case ("e" is E); empty when there is none.
std::optional<KeyCode> keyFromName(std::string_view name);

}  // namespace nw
