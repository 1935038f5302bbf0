#include "engine/platform/application.h"

#include "engine/platform/data_paths.h"

namespace nw {
namespace {
RuntimePlatform& current() {
  static RuntimePlatform p = RuntimePlatform::Desktop;
  return p;
}
}  // namespace

RuntimePlatform Application::platform() { return current(); }
void Application::setPlatform(RuntimePlatform platform) { current() = platform; }
std::string Application::persistentDataPath() { return DataPaths::current(); }

}  // namespace nw
