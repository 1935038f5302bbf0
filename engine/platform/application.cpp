/*
 * Holds the process-wide platform value and the cached company name, and opens web addresses
 * through an external program. openURL checks the address, then passes an argument list to the
 * installed launcher or, when that is empty, to spawnDetached. The platform and the launcher live
 * in function-local statics, so they are built on first use and replaced through the references
 * the helpers return.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/stand_in_settings.h"

extern char** environ;

namespace nw {
namespace {

RuntimePlatform& current() {
  static RuntimePlatform p = RuntimePlatform::Desktop;
  return p;
}

Application::Launcher& launcher() {
  static Application::Launcher l;
  return l;
}

struct ApplicationSettings {
  std::string companyName = Application::kDefaultCompanyName;
  template <class V>
  void fields(V& v) {
    v("companyName", companyName);
  }
};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

RuntimePlatform Application::platform() { return current(); }
void Application::setPlatform(RuntimePlatform platform) { current() = platform; }
std::string Application::persistentDataPath() { return DataPaths::current(); }

std::string Application::companyName() {
  static bool loaded = false;
  static std::string readFrom;
  static ApplicationSettings settings;
  const std::string& dir = DataPaths::current();
  // The cache is keyed by directory: after a switch to another one the next call reads again, but
  // an edit to the file in the same directory goes unnoticed.
  if (!loaded || readFrom != dir) {
    // Back to the defaults first, so a name read from the previous directory cannot carry over.
    settings = ApplicationSettings{};
    loadStandInSettings((std::filesystem::path(dir) / "application.json").string(), settings, "Application");
    readFrom = dir;
    loaded = true;
  }
  return settings.companyName;
}

bool Application::isOpenableWebAddress(std::string_view url) {
  // A NUL would cut the argument short of what was checked.
  if (url.find('\0') != std::string_view::npos) return false;
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool Application::openURL(std::string_view url) {
  if (!isOpenableWebAddress(url)) {
    Log::error("Application.OpenURL refused \"" + std::string(url) +
               "\": only http and https addresses open");
    return false;
  }
  std::vector<std::string> argv{"xdg-open", std::string(url)};
  return launcher() ? launcher()(argv) : spawnDetached(argv);
}

Application::Launcher Application::setLauncher(Launcher l) {
  Launcher previous = std::move(launcher());
  launcher() = std::move(l);
  return previous;
}

bool Application::spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow the strings of `argv`, so that vector must stay unchanged until the
  // spawn call returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, which is why `rc` goes to
  // strerror.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::error("Could not start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  // The opener hands the address to the browser and exits; reap it without holding up the game thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace nw
