#include "app/runner/headless.h"

#include <chrono>
#include <vector>

#include "app/runner/engine_setup.h"
#include "app/runner/game_keys.h"
#include "app/runner/network_pacer.h"
#include "app/runner/picture_check.h"
#include "app/runner/quit_signals.h"
#include "app/runner/script_player.h"
#include "engine/content/scene_file.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/settings.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "src/common/settings_keys.h"

namespace nw::runner {
namespace {

constexpr double kFrame = 1.0 / 60.0;

bool isIndex(const std::string& text) {
  return !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

const std::vector<std::string>& gameScenes() {
  static const std::vector<std::string> scenes{"scenes/menu.json", "scenes/building.json"};
  return scenes;
}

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

  Application::setPlatform(options.editor ? RuntimePlatform::Editor : RuntimePlatform::Desktop);
  DataPaths::setCurrent(DataPaths::resolveDataDir(options.dataDir));
  Settings::open(DataPaths::settingsFile());
  Random::seed(options.seed
                   ? *options.seed
                   : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  startEngine();

  std::vector<std::string> scenes = gameScenes();
  int index = 0;
  if (isIndex(options.scene)) {
    index = std::stoi(options.scene);
  } else {
    // A scene file outside the build list joins it at the end, so the game's own indexes keep their scenes.
    scenes.push_back(options.scene);
    index = static_cast<int>(scenes.size()) - 1;
  }
  SceneFiles::useBuildList(scenes);
  if (options.level) Settings::setInt(game::keys::kLevel, *options.level);

  std::string error;
  if (!World::get().loadSceneNow(index, &error)) {
    err << "nightward: " << error << "\n";
    Settings::close();
    return 1;
  }
  // A missing picture draws as plain colour; the run goes on, but says so now rather than at the first draw.
  reportMissingPictures([&](const SceneObject& o, const std::string& what) {
    err << "nightward: " << SceneFiles::buildList()[static_cast<size_t>(index)] << ": " << o.path() << ": "
        << what << "\n";
  });
  return std::nullopt;
}

int endRun(int code) {
  World::get().unloadAll();
  Settings::close();
  if (int signal = QuitSignals::requested()) return 128 + signal;
  return code;
}

int runHeadless(const RunOptions& options, std::ostream& err) {
  QuitSignals signals;
  std::optional<ScriptPlayer> player;
  if (auto failed = prepareRun(options, err, player)) return *failed;
  World& world = World::get();
  double elapsed = 0;
  NetworkPacer pacer;
  for (long frame = 0; !QuitSignals::requested(); ++frame) {
    if (options.frames ? frame >= *options.frames : elapsed >= options.seconds - 1e-9) break;
    pacer.beforeFrame(elapsed);
    if (player) player->advance(elapsed);
    world.frame(static_cast<float>(kFrame));
    elapsed += kFrame;
  }
  return endRun(0);
}

}  // namespace nw::runner
