/*
 * Chooses the data directory, creates it and remembers it for the process. current() is the entry
 * point for the rest: it returns the stored path, resolving it on first use, and settingsFile()
 * builds on it.
 */
#include "engine/platform/data_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

std::string& currentDir() {
  static std::string dir;
  return dir;
}

std::string homeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  // `pw_dir` points into `buf`, so it is returned as a string, copied before the buffer goes away.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

/// Creates every missing directory of `dir` with mode 0700, as the base directory rules ask for data.
bool makeDirs(const fs::path& dir, std::string& error) {
  fs::path sofar;
  // Walks down from the root: for "/a/b" it tries "/", "/a" and "/a/b", and a part that exists is
  // passed over.
  for (const fs::path& part : dir) {
    sofar /= part;
    if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "could not create \"" + sofar.string() + "\": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  // EEXIST also comes back for a plain file of that name, so the final path is checked once more.
  if (!fs::is_directory(dir, ec)) {
    error = "\"" + dir.string() + "\" is not a directory";
    return false;
  }
  return true;
}

}  // namespace

std::string DataPaths::resolveDataDir(const std::string& cliOverride) {
  fs::path dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (!cliOverride.empty()) {
    dir = cliOverride;
  } else if (xdg && xdg[0] == '/') {
    dir = fs::path(xdg) / "nightward";
  } else {
    std::string home = homeDir();
    dir = home.empty() ? fs::path("nightward-data") : fs::path(home) / ".local" / "share" / "nightward";
  }
  std::error_code ec;
  // Fixes a relative path against the working directory now, so a later change of that directory
  // does not move the data.
  fs::path absolute = fs::absolute(dir, ec);
  if (!ec) dir = absolute;
  std::string error;
  if (!makeDirs(dir, error)) Log::error("Data directory \"" + dir.string() + "\" is not usable: " + error);
  return dir.string();
}

void DataPaths::setCurrent(const std::string& dir) { currentDir() = dir; }

const std::string& DataPaths::current() {
  // An empty string means unset, so setCurrent("") makes the next call resolve again.
  if (currentDir().empty()) currentDir() = resolveDataDir("");
  return currentDir();
}

std::string DataPaths::settingsFile() { return (fs::path(current()) / "settings.db").string(); }

}  // namespace nw
