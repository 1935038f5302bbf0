#pragma once
// What the game asks of the application it runs in: the platform, the company name, where it keeps its data,
// and opening web addresses in the browser.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

enum class RuntimePlatform { Android, Desktop, Editor };

class Application {
 public:
  Application() = delete;

  /// Desktop unless the runner was started with --editor (the development set-up) or on a device.
  static RuntimePlatform platform();
  static void setPlatform(RuntimePlatform platform);
  static bool isEditor() { return platform() == RuntimePlatform::Editor; }

  /// Where the game keeps what it writes (the data directory).
  static std::string persistentDataPath();

  /// The company name the game was published under. On the desktop it is the string "companyName" of
  /// persistentDataPath()/"application.json" (e.g. {"companyName": "nightward games"}); without that file or
  /// key, kDefaultCompanyName. A malformed file logs one line and gives the default. The file is read once
  /// per data directory.
  static std::string companyName();
  static constexpr const char* kDefaultCompanyName = "Nightward Games";

  /// Opens `url` in the platform's browser. Only http and https addresses (scheme in any letter case,
  /// followed by "://") are opened; anything else is refused with one error line. The address is handed as
  /// one argument to the launcher, never through a shell. True when the launcher took it.
  static bool openURL(std::string_view url);
  /// True for the addresses openURL hands on.
  static bool isOpenableWebAddress(std::string_view url);

  /// Starts a program: argv[0] is looked up in PATH. True when it was started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  /// Replaces how openURL starts "xdg-open" (tests); an empty launcher puts the default back. Returns the one
  /// that was in place (empty for the default).
  static Launcher setLauncher(Launcher launcher);
  /// The default launcher: posix_spawnp with the given argv, standard input from /dev/null, and the child
  /// reaped in the background.
  static bool spawnDetached(const std::vector<std::string>& argv);
};

}  // namespace nw
