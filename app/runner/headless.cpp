/*
 * Runs the game without a window, in fixed steps of simulated time, and reports how the run ended.
 * prepareRun sets up input, settings, engine and scene in that order; the loop in runHeadless then
 * feeds input to the world frame by frame while RunSummary watches the level's outcome. endRun
 * takes everything down and picks the exit code. The event log file is shared between prepareRun,
 * which opens it, and endRun, which closes it.
 */
#include "app/runner/headless.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/runner/autoplay_player.h"
#include "app/runner/engine_setup.h"
#include "app/runner/event_log_file.h"
#include "app/runner/game_keys.h"
#include "app/runner/monster_placement.h"
#include "app/runner/network_pacer.h"
#include "app/runner/picture_check.h"
#include "app/runner/quit_signals.h"
#include "app/runner/script_player.h"
#include "app/runner/stand_in_advert_view.h"
#include "engine/content/scene_file.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "src/common/settings_keys.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/comfort/key_bindings.h"
#include "src/game/level/game_manager.h"

namespace nw::runner {
namespace {

// Simulated seconds per frame, whatever the real time a frame takes: 60 frames make one second of
// play.
constexpr double kFrame = 1.0 / 60.0;

EventLogFile& eventLogFile() {
  static EventLogFile file;
  return file;
}

// At most five digits, so std::stoi cannot overflow on the text; "1" is an index, while "-1" or an
// empty text is treated as a scene name.
bool isIndex(const std::string& text) {
  return !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

const std::vector<std::string>& gameScenes() {
  static const std::vector<std::string> scenes{"scenes/menu.json", "scenes/building.json"};
  return scenes;
}

// Returns nothing when the run is ready, otherwise the exit code: 2 for an input script or event
// log that cannot be opened, 1 for a scene that does not load. Both files are tried first, so
// those failures leave before the settings are opened.
std::optional<int> prepareRun(const RunOptions& options, std::ostream& err,
                              std::optional<ScriptPlayer>& player) {
  if (!options.inputFile.empty()) {
    std::string error;
    auto script = loadInputScript(options.inputFile, error);
    if (!script) {
      err << "nightward: " << error << "\n";
      return 2;
    }
    player.emplace(
        std::move(*script), [](const std::string& name) { return UI::tapButtonOn(name); },
        [](KeyCode key) { handleGameKey(key, nullptr); }, err);
  }

  if (!options.eventLog.empty()) {
    std::string error;
    if (!eventLogFile().open(options.eventLog, error)) {
      err << "nightward: " << error << "\n";
      return 2;
    }
  }

  Application::setPlatform(options.editor ? RuntimePlatform::Editor : RuntimePlatform::Desktop);
  DataPaths::setCurrent(DataPaths::resolveDataDir(options.dataDir));
  // The path depends on the data folder set just above, and the comfort settings and level below
  // need the open store.
  Settings::open(DataPaths::settingsFile());
  game::ComfortSettings::apply();
  // A script means the same whatever the player rebound: its keys, and the keyboard beside it, act by the
  // default bindings for the whole run.
  game::KeyBindings::holdDefaults(player.has_value());
  Random::seed(options.seed
                   ? *options.seed
                   : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Component types must be registered before the scene that uses them is loaded.
  startEngine();

  std::vector<std::string> scenes = gameScenes();
  int index = 0;
  if (isIndex(options.scene)) {
    index = std::stoi(options.scene);
  } else {
    // A scene file outside the build list joins it at the end, so the game's own indexes keep their scenes.
    scenes.push_back(options.scene);
    // With the two game scenes in the list, an extra file gets index 2. A listed scene given by
    // its path is added again and also runs as index 2.
    index = static_cast<int>(scenes.size()) - 1;
  }
  SceneFiles::useBuildList(scenes);
  // Replaces the stored level before the load, so the scene starts with the requested one.
  if (options.level) Settings::setInt(game::keys::kLevel, *options.level);

  std::string error;
  if (!World::get().loadSceneNow(index, &error)) {
    err << "nightward: " << error << "\n";
    Settings::close();
    return 1;
  }
  if (options.placeMonsters) placeMonsters();
  // The desktop activity's stand-in adverts, shown over the game (and only built, not drawn, headless).
  static StandInAdvertView adverts;
  World::get().addSystem(&adverts);
  World::get().addSystem(&eventLogFile());
  // A missing picture draws as plain colour; the run goes on, but says so now rather than at the first draw.
  reportMissingPictures([&](const SceneObject& o, const std::string& what) {
    err << "nightward: " << SceneFiles::buildList()[static_cast<size_t>(index)] << ": " << o.path() << ": "
        << what << "\n";
  });
  return std::nullopt;
}

int endRun(int code) {
  // The log is still a system of the world here, so its sceneUnloaded can write the last events.
  // It is removed before it is closed, and the settings stay open until the scene is gone.
  World::get().unloadAll();
  World::get().removeSystem(&eventLogFile());
  eventLogFile().close();
  Settings::close();
  // A signal overrides the code passed in, by the shell's convention: SIGINT (2) gives 130,
  // SIGTERM (15) gives 143.
  if (int signal = QuitSignals::requested()) return 128 + signal;
  return code;
}

void RunSummary::afterFrame() {
  if (game::GameManager* gm = game::GameManager::Instance()) {
    level_ = gm->gameLevel;
    // A win or death is kept when play goes on afterwards, so the summary tells the latest one
    // even if a new level is being played at the end.
    if (gm->outcome() != game::GameManager::Outcome::Playing) {
      ended_ = gm->outcome();
      endedLevel_ = gm->gameLevel;
    }
  }
}

// Reads the active scene and the settings, so it must be called before endRun unloads and closes
// them. Without a game manager seen during the run, the level comes from the store.
std::string RunSummary::line(double simulatedSeconds) const {
  const Scene& scene = World::get().activeScene();
  const auto& files = SceneFiles::buildList();
  const int index = scene.buildIndex();
  const std::string name = index >= 0 && static_cast<size_t>(index) < files.size()
                               ? files[static_cast<size_t>(index)]
                               : std::string(scene.name());
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", simulatedSeconds);
  const int level = level_ ? *level_ : Settings::getInt(game::keys::kLevel, 0);
  // Later lines override earlier ones: a win or death is reported even when a quit signal stopped
  // the run.
  std::string how = "the time ran out";
  if (QuitSignals::requested()) how = "a quit signal ended it";
  if (ended_ == game::GameManager::Outcome::Won) how = "the player won level " + std::to_string(endedLevel_);
  if (ended_ == game::GameManager::Outcome::Died)
    how = "the player died in level " + std::to_string(endedLevel_);
  return "nightward: ran " + std::string(seconds) + " s in " + name + " at level " + std::to_string(level) +
         ": " + std::to_string(Settings::getInt(game::keys::kGold, 0)) + " gold, " + how;
}

int runHeadless(const RunOptions& options, std::ostream& err) {
  QuitSignals signals;
  std::optional<ScriptPlayer> player;
  if (auto failed = prepareRun(options, err, player)) return *failed;
  World& world = World::get();
  double elapsed = 0;
  NetworkPacer pacer;
  RunSummary summary;
  std::optional<AutoplayPlayer> autoplay;
  if (options.autoplay) autoplay.emplace();
  for (long frame = 0; !QuitSignals::requested(); ++frame) {
    // A frame count, when given, takes precedence over the seconds. The small tolerance absorbs
    // rounding in the summed steps, which could otherwise leave elapsed just under the limit and
    // add one more frame.
    if (options.frames ? frame >= *options.frames : elapsed >= options.seconds - 1e-9) break;
    pacer.beforeFrame(elapsed);
    // Script and autoplay act before the world's frame, so that frame already sees their input.
    // The script gets the time at the frame's start, 0 for the first.
    if (player) player->advance(elapsed);
    if (autoplay) autoplay->beforeFrame(static_cast<float>(kFrame));
    world.frame(static_cast<float>(kFrame));
    elapsed += kFrame;
    summary.afterFrame();
  }
  // Printed here, not through the game's log, which the ad bridge switches off in the building.
  err << summary.line(elapsed) << "\n";
  return endRun(0);
}

}  // namespace nw::runner
