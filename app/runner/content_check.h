#pragma once
// The content check: `nightward --check-content`. Loads the building scene headless and proves that it is
// made as the game needs it, and, for every key placement of every level, that the level can be won and
// cannot be won without each lock the placement sets; then checks what the game needs of the menu scene.

#include <ostream>
#include <string>

namespace nw::runner {

struct CheckOptions {
  /// The scene file to check (a path, or a name under the content folder).
  std::string scene = "scenes/building.json";
  /// The menu scene to check after it.
  std::string menuScene = "scenes/menu.json";
  /// The monster template to check.
  std::string monsterTemplate = "templates/monster.json";
};

/// Prints one line per failure naming the object, then a summary line per floor. Returns the number of
/// failures (0: the content passes). The settings store is not touched: the check runs on one in memory.
int checkContent(const CheckOptions& options, std::ostream& out);

}  // namespace nw::runner
