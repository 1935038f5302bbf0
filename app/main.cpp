// nightward: the game, its headless run and the maintainer's settings command.

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/runner/content_check.h"
#include "app/runner/headless.h"
#include "app/runner/soak.h"
#include "app/window/window_run.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/settings_command.h"
#include "src/game/monster/ai_view.h"

namespace {

// A run is at most about eleven and a half days of simulated time, in seconds or in 1/60 s frames.
constexpr double kMaxSeconds = 1e6;
// 60,000,000 frames of 1/60 s make 1,000,000 s, the same span as kMaxSeconds, so the two limits
// change together.
constexpr long long kMaxFrames = 60'000'000;

// CLI11 takes an empty string from a validator as acceptance and anything else as the error text,
// which main's failure_message then prints.
CLI::Validator secondsCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        // from_chars skips no leading blanks and stops at the first character it can't use.
        // Comparing `end` with the end of the text is what refuses "12s": it reads 12 and stops at
        // the "s".
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars also reads "inf" and "nan" as numbers, so a successful parse alone does not
        // prove a usable length.
        if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v) && v >= 0 &&
            v <= kMaxSeconds)
          return {};
        // The limit is spelt out by hand here and must follow kMaxSeconds.
        return "\"" + text + "\" is not a number of seconds from 0 to 1000000";
      },
      "SECONDS");
}

CLI::Validator framesCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Whole frames only: "1.5" stops at the dot and is refused. A number too large for long
        // long comes back with an error in `ec`, so it is refused too.
        if (ec == std::errc() && end == text.data() + text.size() && v >= 0 && v <= kMaxFrames) return {};
        return "\"" + text + "\" is not a number of frames from 0 to " + std::to_string(kMaxFrames);
      },
      "FRAMES");
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before the command line is parsed, so the start time runWindow receives covers that work
  // as well.
  const auto started = std::chrono::steady_clock::now();
  CLI::App app{"Nightward: a first-person horror stealth game.", "nightward"};
  app.set_version_flag("--version", "nightward 0.1");

  // The options below write into these variables by reference during app.parse; until then they
  // hold only their defaults.
  nw::runner::RunOptions run;
  bool headless = false;
  app.add_flag("--headless", headless,
               "Run without a window on a simulated clock of 1/60 s frames, then exit");
  app.add_option("--scene", run.scene,
                 "Scene to start in: a build-list index (0 menu, 1 building) or a scene file")
      ->capture_default_str();
  app.add_option("--level", run.level, "Store this level in the progress before the scene loads");
  // The option itself is kept, both to exclude --frames and to tell later whether the length was
  // asked for or is just the default.
  auto* seconds = app.add_option("--seconds", run.seconds, "Run this many unscaled simulated seconds")
                      ->check(secondsCheck())
                      ->capture_default_str();
  app.add_option("--frames", run.frames, "Run this many frames instead")
      ->check(framesCheck())
      ->excludes(seconds);
  app.add_option("--seed", run.seed, "Seed of the random generator (default: the clock)");
  app.add_option("--data-dir", run.dataDir, "Where progress is kept (default: $XDG_DATA_HOME/nightward)");
  app.add_option("--input", run.inputFile, "Input script to replay (see README.md)")
      ->check(CLI::ExistingFile);
  app.add_option("--event-log", run.eventLog,
                 "Write the game's event log (monsters' decisions, the player's doings) to this file as "
                 "JSON lines");
  app.add_flag("--autoplay", run.autoplay,
               "Let the autoplay player play the building (in the window an attract mode: any key or touch "
               "hands control back)");
  app.add_flag("--place-monsters", run.placeMonsters,
               "Place the shipped monster on every floor in play as the building loads, woken at once");
  double soakSeconds = 0;
  auto* soak =
      app.add_option("--soak", soakSeconds,
                     "With --headless --autoplay: play levels 1 to 3 in turn with fresh seeds for this "
                     "many real seconds and report how the nights went")
          ->check(CLI::Range(0.0, 1000000.0));
  app.add_flag("--editor", run.editor, "Run as the development set-up (editor platform)");
  bool debugAi = false;
  app.add_flag("--debug-ai", debugAi,
               "Draw the AI view over the 3D view: each awake monster's mode, path, route target, sight cone "
               "and hearing circle, and every door's lock state (F3 in the window switches it)");

  nw::runner::WindowRunOptions window;
  std::string size;
  auto* screenshot =
      app.add_option("--screenshot", window.screenshot,
                     "Draw --frames frames (default 60) on the simulated clock, write the last one "
                     "to this PNG file and exit (needs a display: xvfb-run -a)");
  auto* report =
      app.add_flag("--report-fps", window.reportFps,
                   "Run --frames frames (default 600) in the window and print the median, 95th- and "
                   "99th-percentile frame times and the time to the first drawn frame");
  app.add_option("--size", size, "Window size in pixels, WxH (default 1280x720)");
  app.add_flag("--fullscreen", window.fullscreen, "Open the window full screen (F11 switches)");
  // get_option throws for a name not yet added, so this has to come after --headless is defined.
  // The exclusion holds whichever of the two comes first on the command line.
  for (auto* o : {screenshot, report}) o->excludes(app.get_option("--headless"));

  bool checkContent = false;
  app.add_flag("--check-content", checkContent,
               "Check the building scene (structure, reachability, every level solvable) and exit non-zero "
               "on any failure");

  std::string settingsDataDir;
  auto* settings = app.add_subcommand("settings",
                                      "Inspect or change the stored progress: list | get KEY | "
                                      "set KEY int|float|string VALUE | delete KEY | reset");
  settings->add_option("--data-dir", settingsDataDir, "Where progress is kept");
  // From the first word it does not know, CLI11 leaves the rest unparsed for remaining(). So
  // --data-dir goes before the action, as in "settings --data-dir DIR get KEY".
  settings->prefix_command();

  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "nightward: " + std::string(e.what()) + " (see --help)\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0; every rejected command line is 2.
    const int code = app.exit(e);
    // CLI11 has a different code for each kind of error; they are folded into 2, which keeps a bad
    // command line apart from the 1 of a failed content check.
    return code == 0 ? 0 : 2;
  }

  // True only when the subcommand was given. It returns before any game option is acted on.
  if (*settings) return nw::runSettingsCommand(settings->remaining(), settingsDataDir, std::cout, std::cerr);

  if (checkContent) {
    // The check runs in a data directory of its own, so it neither writes a navigation cache into the
    // player's nor reads the player's stand-in files (a configured sheet service would be asked for sheets).
    std::string pattern = (std::filesystem::temp_directory_path() / "nightward-check-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on `pattern` holds the name of the directory
    // made.
    if (!mkdtemp(pattern.data())) {
      std::cerr << "nightward: --check-content: no temporary directory could be made\n";
      return 1;
    }
    nw::DataPaths::setCurrent(pattern);
    nw::runner::CheckOptions check;
    const int failures = nw::runner::checkContent(check, std::cout);
    // With an error code remove_all does not throw, so a failed clean-up can't change the result
    // of the check.
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    // Not the count itself: an exit status keeps only its low 8 bits, and 256 failures would read
    // as success.
    return failures == 0 ? 0 : 1;
  }

  if (!size.empty()) {
    char x = 0, extra = 0;
    // Exactly three items must be read: "1280x720" gives 3, "1280" gives 1, and "1280x720p" gives
    // 4 because `extra` catches the "p".
    if (std::sscanf(size.c_str(), "%d%c%d%c", &window.width, &x, &window.height, &extra) != 3 || x != 'x' ||
        window.width <= 0 || window.height <= 0 || window.width > 16384 || window.height > 16384) {
      std::cerr << "nightward: --size: \"" << size << "\" is not WIDTHxHEIGHT in pixels\n";
      return 2;
    }
  }
  // framesCheck lets 0 through, but a screenshot writes the last frame drawn. With --frames absent
  // the test passes and the default applies.
  if (*screenshot && run.frames && *run.frames == 0) {
    std::cerr << "nightward: --frames: a screenshot needs at least 1 frame (see --help)\n";
    return 2;
  }
  if (debugAi) nw::game::AiView::setShown(true);
  // The autoplay player plays the building: without a scene asked for, it starts there.
  if (run.autoplay && app.get_option("--scene")->count() == 0) run.scene = "1";
  // Tests whether the option was given, not its value, so "--soak 0" counts too. Standing after
  // the scene default above, a soak without --scene also starts in scene 1.
  if (*soak) {
    if (!headless || !run.autoplay) {
      std::cerr << "nightward: --soak needs --headless --autoplay (see --help)\n";
      return 2;
    }
    return nw::runner::runSoak(run, soakSeconds, std::cerr);
  }
  if (headless) return nw::runner::runHeadless(run, std::cerr);
  window.frames = run.frames;
  // run.seconds holds a default even when nobody asked for a length, so it is passed on only if
  // --seconds was given.
  if (seconds->count() > 0) window.seconds = run.seconds;
  return nw::runner::runWindow(run, window, std::cout, std::cerr, started);
}
