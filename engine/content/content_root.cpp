/*
 * Finds the content folder and the folder of build-time content, then joins relative names to one
 * of them in locate(). Each folder is searched for at its first use and kept in a function-local
 * static, so later changes to the environment variables go unnoticed. Setting a folder replaces
 * the kept one, and strings returned by reference show the new value.
 */
#include "engine/content/content_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nw::ContentRoot {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string find() {
  if (const char* env = std::getenv("NW_CONTENT_DIR"); env != nullptr && *env != '\0') {
    std::string dir = env;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  // This file sits at engine/content/ of the source tree; its content/ is two levels up.
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";
  // A relative __FILE__ would be looked up from the working directory, so it is not used.
  if (source.is_absolute() && isDirectory(source)) return source.string();
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && isDirectory(exe.parent_path() / "content")) return (exe.parent_path() / "content").string();
  return "content";
}

std::string& current() {
  static std::string root;
  return root;
}

std::string findGenerated() {
  if (const char* env = std::getenv("NW_GENERATED_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
#ifdef NW_GENERATED_CONTENT_DIR
  if (isDirectory(NW_GENERATED_CONTENT_DIR)) return NW_GENERATED_CONTENT_DIR;
#endif
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && isDirectory(exe.parent_path() / "content-gen"))
    return (exe.parent_path() / "content-gen").string();
  return {};
}

// An empty dir is a valid result here, so a flag records that the search was done; find() never
// returns an empty text, so current() needs none.
struct Generated {
  bool found = false;
  std::string dir;
};
Generated& generated() {
  static Generated g;
  return g;
}

}  // namespace

const std::string& path() {
  std::string& root = current();
  if (root.empty()) root = find();
  return root;
}

const std::string& generatedPath() {
  Generated& g = generated();
  if (!g.found) {
    g.dir = findGenerated();
    g.found = true;
  }
  return g.dir;
}

void setGenerated(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // An empty path also counts as found: locate() then skips generated content instead of searching
  // again.
  generated() = {true, std::move(path)};
}

std::string locate(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  if (const std::string& gen = generatedPath(); !gen.empty()) {
    std::error_code ec;
    fs::path candidate = fs::path(gen) / relative;
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return path() + "/" + relative;
}

void set(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  current() = std::move(path);
}

}  // namespace nw::ContentRoot
