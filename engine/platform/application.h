#pragma once
// What the game asks of the application it runs in.

#include <string>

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
};

}  // namespace nw
