// nightward: the game, its headless run and the maintainer's settings command.

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/runner/headless.h"
#include "engine/platform/settings_command.h"

int main(int argc, char** argv) {
  CLI::App app{"Nightward: a first-person horror stealth game.", "nightward"};
  app.set_version_flag("--version", "nightward 0.1");

  nw::runner::RunOptions run;
  bool headless = false;
  app.add_flag("--headless", headless,
               "Run without a window on a simulated clock of 1/60 s frames, then exit");
  app.add_option("--scene", run.scene,
                 "Scene to start in: a build-list index (0 menu, 1 building) or a scene file")
      ->capture_default_str();
  app.add_option("--level", run.level, "Store this level in the progress before the scene loads");
  auto* seconds = app.add_option("--seconds", run.seconds, "Run this many unscaled simulated seconds")
                      ->check(CLI::NonNegativeNumber)
                      ->capture_default_str();
  app.add_option("--frames", run.frames, "Run this many frames instead")
      ->check(CLI::NonNegativeNumber)
      ->excludes(seconds);
  app.add_option("--seed", run.seed, "Seed of the random generator (default: the clock)");
  app.add_option("--data-dir", run.dataDir, "Where progress is kept (default: $XDG_DATA_HOME/nightward)");
  app.add_option("--input", run.inputFile, "Input script to replay (see README.md)")
      ->check(CLI::ExistingFile);
  app.add_flag("--editor", run.editor, "Run as the development set-up (editor platform)");

  std::string settingsDataDir;
  auto* settings = app.add_subcommand("settings",
                                      "Inspect or change the stored progress: list | get KEY | "
                                      "set KEY int|float|string VALUE | delete KEY | reset");
  settings->add_option("--data-dir", settingsDataDir, "Where progress is kept");
  settings->prefix_command();

  CLI11_PARSE(app, argc, argv);

  if (*settings) return nw::runSettingsCommand(settings->remaining(), settingsDataDir, std::cout, std::cerr);

  if (!headless) std::cerr << "nightward: this build has no window yet; running headless.\n";
  return nw::runner::runHeadless(run, std::cerr);
}
