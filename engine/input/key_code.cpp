/*
 * Translates between key codes and their text names through one constant table indexed by the
 * code's numeric value. Going from code to name is a bounds-checked array access; going from name
 * to code is a linear search that ignores letter case. Because both directions read the same
 * table, a name produced here for a real key leads back to the same key. There is no mutable state
 * and no required order of calls.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace nw {
namespace {
// The order must match KeyCode entry for entry, since the position is the key's value: None is 0,
// A to Z are 1 to 26, Alpha0 is 27, UpArrow 37, F1 50 and PadA 62. A key inserted in the enum
// needs its name at the same place here, or the names after it shift to the wrong keys. The array
// size comes from KeyCode::Count, so a surplus name doesn't compile, but a lacking one does and
// leaves an empty view in the last slot.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {"",
                                                                                      "A",
                                                                                      "B",
                                                                                      "C",
                                                                                      "D",
                                                                                      "E",
                                                                                      "F",
                                                                                      "G",
                                                                                      "H",
                                                                                      "I",
                                                                                      "J",
                                                                                      "K",
                                                                                      "L",
                                                                                      "M",
                                                                                      "N",
                                                                                      "O",
                                                                                      "P",
                                                                                      "Q",
                                                                                      "R",
                                                                                      "S",
                                                                                      "T",
                                                                                      "U",
                                                                                      "V",
                                                                                      "W",
                                                                                      "X",
                                                                                      "Y",
                                                                                      "Z",
                                                                                      "Alpha0",
                                                                                      "Alpha1",
                                                                                      "Alpha2",
                                                                                      "Alpha3",
                                                                                      "Alpha4",
                                                                                      "Alpha5",
                                                                                      "Alpha6",
                                                                                      "Alpha7",
                                                                                      "Alpha8",
                                                                                      "Alpha9",
                                                                                      "UpArrow",
                                                                                      "DownArrow",
                                                                                      "LeftArrow",
                                                                                      "RightArrow",
                                                                                      "Space",
                                                                                      "Return",
                                                                                      "Escape",
                                                                                      "Tab",
                                                                                      "Backspace",
                                                                                      "LeftShift",
                                                                                      "RightShift",
                                                                                      "LeftControl",
                                                                                      "RightControl",
                                                                                      "F1",
                                                                                      "F2",
                                                                                      "F3",
                                                                                      "F4",
                                                                                      "F5",
                                                                                      "F6",
                                                                                      "F7",
                                                                                      "F8",
                                                                                      "F9",
                                                                                      "F10",
                                                                                      "F11",
                                                                                      "F12",
                                                                                      "PadA",
                                                                                      "PadB",
                                                                                      "PadX",
                                                                                      "PadY",
                                                                                      "PadBack",
                                                                                      "PadStart",
                                                                                      "PadLeftShoulder",
                                                                                      "PadRightShoulder",
                                                                                      "PadLeftStick",
                                                                                      "PadRightStick",
                                                                                      "PadUp",
                                                                                      "PadDown",
                                                                                      "PadLeft",
                                                                                      "PadRight"};

// Compares byte by byte with std::tolower, which follows the current C locale. That is enough for
// the table, whose names are plain ASCII; it doesn't fold multi-byte UTF-8 letters as whole
// characters.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths make b[i] valid for each i below, and they keep a prefix from matching: "F1" is
  // not "F11".
  if (a.size() != b.size()) return false;
  // The casts to unsigned char are needed because std::tolower is undefined for negative values
  // other than EOF, and bytes above 127 are negative where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

// The view points at a string literal, so it stays valid for the whole run and callers may keep
// it.
std::string_view keyName(KeyCode key) {
  // A negative value wraps to a huge size_t, so the single upper bound check below covers both
  // ends. KeyCode::Count equals the table size and therefore gives an empty view too.
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Returns the first match, which is also the only one, as no two names in the table differ just by
// case. "uparrow" stops at index 37 and gives UpArrow. The whole name has to match: surrounding
// spaces or a bare "1" for Alpha1 find nothing.
std::optional<KeyCode> keyFromName(std::string_view name) {
  // Empty text means no key, never KeyCode::None, so callers can tell a missing name by testing
  // the optional.
  if (name.empty()) return std::nullopt;
  // Starts at 1 to pass over None's slot. The index is cast straight back to KeyCode, which again
  // relies on the table following the enum's order.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (equalsIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace nw
