#include "app/window/window_run.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/runner/autoplay_player.h"
#include "app/runner/full_screen_follower.h"
#include "app/runner/game_keys.h"
#include "app/runner/quit_signals.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/texture.h"
#include "engine/scene/world.h"
#include "engine/window/scene_renderer.h"
#include "engine/window/sdl_audio.h"
#include "engine/window/texture_cache.h"
#include "engine/window/ui_renderer.h"
#include "engine/window/view_scale.h"
#include "engine/window/window.h"
#include "src/game/comfort/comfort_settings.h"
#include "src/game/monster/ai_view.h"

namespace nw::runner {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSimulatedFrame = 1.0 / 60.0;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Draws the world in the frame's render step: the 3D view, then the canvases over it.
class DrawSystem : public EngineSystem {
 public:
  DrawSystem(Window& window, SceneRenderer& scene, UiRenderer& ui)
      : window_(window), scene_(scene), ui_(ui) {}
  void render() override {
    scene_.draw(window_.width(), window_.height());
    ui_.draw(window_.width(), window_.height());
  }

 private:
  Window& window_;
  SceneRenderer& scene_;
  UiRenderer& ui_;
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const auto lo = static_cast<size_t>(std::floor(at));
  const size_t hi = std::min(values.size() - 1, lo + 1);
  return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

/// The player's full-screen and view-quality settings, as they change.
void followComfortSettings(Window& window, ViewScale& viewScale, SceneRenderer& scene,
                           FullScreenFollower& fullScreen) {
  if (auto full = fullScreen.follow(game::ComfortSettings::fullScreen(), window.fullscreen()))
    window.setFullscreen(*full);
  if (viewScale.setFloor(game::ComfortSettings::viewScaleFloor(), game::ComfortSettings::viewAdaptive()))
    scene.setRenderScale(viewScale.scale());
}

}  // namespace

int runWindow(const RunOptions& run, const WindowRunOptions& options, std::ostream& out, std::ostream& err,
              Clock::time_point started) {
  // Before the window opens, so the video system leaves SIGINT and SIGTERM to us.
  QuitSignals signals;
  const bool measuring = !options.screenshot.empty() || options.reportFps;
  // The window is opened straight away (no separate look for a display first: starting the video system
  // twice cost the first frame a hundredth of a second).
  Window window;
  WindowOptions look;
  look.width = options.width;
  look.height = options.height;
  look.fullscreen = options.fullscreen;
  look.vsync = !measuring;
  if (std::string error; !window.open(look, error)) {
    if (!window.displayMissing()) {
      err << "nightward: " << error << "\n";
      return 1;
    }
    const std::string why = error.substr(error.find(": ") + 2);
    if (measuring) {
      err << "nightward: " << (options.reportFps ? "--report-fps" : "--screenshot")
          << " needs a display (run it under xvfb-run -a): " << why << "\n";
      return 1;
    }
    err << "nightward: no display (" << why << "); running headless.\n";
    return runHeadless(run, err);
  }
  TextureCache textures;
  SceneRenderer scene;
  UiRenderer ui;
  if (std::string error; !scene.init(textures, error) || !ui.init(textures, options.fontPath, error)) {
    err << "nightward: " << error << "\n";
    return 1;
  }

  std::optional<ScriptPlayer> player;
  if (auto failed = prepareRun(run, err, player)) return *failed;
  // The attract mode: the autoplay player plays until a person presses a key or touches the window.
  std::optional<AutoplayPlayer> autoplay;
  if (run.autoplay) autoplay.emplace();
  auto handBack = [&] {
    if (!autoplay) return;
    autoplay->release();
    autoplay.reset();
  };
  // F11 switches full screen and keeps the choice as the player's setting, as the settings screen does.
  // F3 shows or hides the AI view, whatever the bindings (a development key, not the player's).
  window.onKeyDown = [&](KeyCode key) {
    if (key == KeyCode::F3) {
      game::AiView::toggle();
      return;
    }
    handBack();
    handleGameKey(key, [&] {
      window.toggleFullscreen();
      game::ComfortSettings::set(game::ComfortOption::FullScreen, window.fullscreen() ? 1.0f : 0.0f);
    });
  };

  // Played runs keep their frame rate by drawing the 3D view smaller while frames are slow (and larger when
  // there is room), starting small so the first frames do not stall; screenshots are always drawn
  // at full size. Waiting for the display's refresh is part of a played frame, so there the target is that,
  // and a slow frame is one that misses a refresh (33 ms).
  ViewScale::Settings scaling;
  if (look.vsync) {
    scaling.targetMs = 17.5;
    scaling.slowMs = 30;
  }
  ViewScale viewScale(scaling);
  scene.setRenderScale(options.screenshot.empty() ? viewScale.scale() : 1.0f);

  World& world = World::get();
  DrawSystem draw(window, scene, ui);
  world.addSystem(&draw);

  const long frames = options.frames               ? *options.frames
                      : options.screenshot.empty() ? (options.reportFps ? 600 : -1)
                                                   : 60;
  FullScreenFollower fullScreen;
  std::vector<double> frameTimes;
  double firstFrameMs = 0;
  double elapsed = 0;  // unscaled seconds the game has seen
  Clock::time_point last = Clock::now();
  int code = 0;
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    const Clock::time_point begin = Clock::now();
    if (!window.pumpEvents() || QuitSignals::requested()) break;
    double delta = kSimulatedFrame;
    if (options.screenshot.empty() && frame > 0)
      delta = std::clamp(std::chrono::duration<double>(begin - last).count(), 1e-4, 0.1);
    last = begin;
    window.updateControllers(static_cast<float>(delta));
    if (!measuring) followComfortSettings(window, viewScale, scene, fullScreen);
    if (player) player->advance(elapsed);
    if (autoplay) {
      for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Began && touch.fingerId != AutoplayPlayer::kLookFinger) handBack();
    }
    if (autoplay) autoplay->beforeFrame(static_cast<float>(delta));
    world.frame(static_cast<float>(delta));
    elapsed += delta;
    if (!options.screenshot.empty() && frame + 1 == frames) {
      Texture picture = window.readPixels();
      if (std::string error; !writePng(picture, options.screenshot, &error)) {
        err << "nightward: " << error << "\n";
        code = 1;
      }
    }
    window.swap();
    if (frame == 0) {
      glFinish();
      firstFrameMs = ms(Clock::now() - started);
      // Sound for play and for the frame-time report (its cost belongs in the frame); screenshots stay
      // silent. The device opens once the first frame is up (opening can take a tenth of a second); what
      // started playing meanwhile goes on from where it is.
      if (options.screenshot.empty()) AudioSystem::instance().setBackend(openSoundDevice());
    }
    frameTimes.push_back(ms(Clock::now() - begin));
    if (options.screenshot.empty() && viewScale.addFrame(frameTimes.back()))
      scene.setRenderScale(viewScale.scale());
    textures.collect();
    if (options.seconds && elapsed >= *options.seconds) break;
  }
  world.removeSystem(&draw);
  AudioSystem::instance().setBackend(nullptr);

  if (options.reportFps) {
    out << "frames: " << frameTimes.size() << "\n";
    out << "median frame: " << percentile(frameTimes, 0.5) << " ms\n";
    out << "95th percentile frame: " << percentile(frameTimes, 0.95) << " ms\n";
    out << "99th percentile frame: " << percentile(frameTimes, 0.99) << " ms\n";
    out << "first frame drawn after: " << firstFrameMs << " ms\n";
    out << "boxes drawn in the last frame: " << scene.drawnLastFrame() << "\n";
    out << "3D view drawn at: " << scene.renderScale() << " of the window size\n";
  }
  return endRun(code);
}

}  // namespace nw::runner
