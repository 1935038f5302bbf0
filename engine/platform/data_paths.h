#pragma once
// Where the game keeps what it writes (the settings store) on a desktop machine.

#include <string>

namespace nw {

class DataPaths {
 public:
  DataPaths() = delete;

  /// The data directory: `cliOverride` (the --data-dir value) when not empty, else $XDG_DATA_HOME/nightward
  /// (only an absolute XDG_DATA_HOME counts), else ~/.local/share/nightward. Always an absolute path. Creates
  /// the directory and missing parents (mode 0700) when missing; a failure is logged and the path still
  /// returned, so the settings store reports it when it cannot open its file there.
  static std::string resolveDataDir(const std::string& cliOverride);
  static void setCurrent(const std::string& dir);
  /// The directory given to setCurrent; when none was set, resolveDataDir("") on first use.
  static const std::string& current();
  /// current()/"settings.db".
  static std::string settingsFile();
};

}  // namespace nw
