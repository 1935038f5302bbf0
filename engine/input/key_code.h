#pragma once
// Keyboard keys the game and the back ends name. Names are the ones the input script and logs use ("E",
// "Space", "UpArrow", "Alpha1", "F11").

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
  Count
};

/// The key's name ("E", "Space"); empty for None and out-of-range values.
std::string_view keyName(KeyCode key);
/// The key of that name, letters in either case ("e" is E); empty when there is none.
std::optional<KeyCode> keyFromName(std::string_view name);

}  // namespace nw
