#pragma once
// The headless run: the game's frame loop on a simulated clock of 1/60 s frames, as fast as it goes.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/script_player.h"
#include "src/game/level/game_manager.h"

namespace nw::runner {

struct RunOptions {
  /// A build-list index, or a scene file (a path, or a name under the content folder).
  std::string scene = "0";
  std::optional<int> level;
  /// Unscaled simulated seconds; used when `frames` is not set.
  double seconds = 10;
  std::optional<long> frames;
  std::optional<unsigned> seed;
  /// Empty: the default data directory.
  std::string dataDir;
  std::string inputFile;
  /// Where to write the game's event log as JSON lines; empty: not written.
  std::string eventLog;
  /// The autoplay player plays the building (see AutoplayPlayer).
  bool autoplay = false;
  /// Places the shipped monster template on every floor in play as the building loads (runner/
  /// monster_placement.h), for runs before the building's own roster places them.
  bool placeMonsters = false;
  bool editor = false;
};

/// Everything a run does before its first frame: reads the input script into `player`, opens the progress,
/// seeds the random generator, starts the engine and loads the scene. Returns the exit code when the run
/// cannot go on (as runHeadless's), nothing when the scene is loaded.
std::optional<int> prepareRun(const RunOptions& options, std::ostream& err,
                              std::optional<ScriptPlayer>& player);

/// How every run that prepareRun started ends, whatever ended it (its frames done, the window closed, a quit
/// signal): unloads everything with its lifecycle hooks (what components write back on leaving is stored),
/// then closes the progress. Returns `code`, or 128 + the signal's number when a quit signal ended the run.
int endRun(int code);

/// The build list of the game's scenes: index 0 the menu, index 1 the building.
const std::vector<std::string>& gameScenes();

/// What a run did, for its last line: the level played and how the last level that ended ended.
class RunSummary {
 public:
  /// Looks at the level under way; called after every frame.
  void afterFrame();
  /// "nightward: ran 61.5 s in scenes/building.json at level 1: 50 gold, the time ran out" (or "the player
  /// won level 1", "the player died in level 2", "a quit signal ended it").
  std::string line(double simulatedSeconds) const;

 private:
  std::optional<int> level_;
  game::GameManager::Outcome ended_ = game::GameManager::Outcome::Playing;
  int endedLevel_ = 0;
};

/// Starts the engine, loads the scene and runs it. Returns the process exit code: 0 at the end of the run,
/// 1 when the scene cannot be loaded, 2 for a bad input script, 128 + the signal's number when SIGINT or
/// SIGTERM ended it (see QuitSignals). Messages for the person running it go to `err`, the run's last line
/// (RunSummary) included; the engine's log goes to standard error.
int runHeadless(const RunOptions& options, std::ostream& err);

}  // namespace nw::runner
