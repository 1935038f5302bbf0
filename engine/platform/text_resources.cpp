/*
 * Loads whole text files by relative path. load() refuses paths that staysInside() rejects, then
 * hands readFile() up to two candidates; a failed one yields nullopt.
 */
#include "engine/platform/text_resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/content_root.h"

namespace nw::TextResources {
namespace {

namespace fs = std::filesystem;

bool staysInside(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would end
  // up inside.
  for (const fs::path& part : relative)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> readFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file gives an empty string, not nullopt, since the stream state is not checked
  // afterwards.
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

std::string folder() { return ContentRoot::path() + "/resources"; }

std::optional<std::string> load(std::string_view path) {
  const fs::path relative{std::string(path)};
  if (!staysInside(relative)) return std::nullopt;
  const fs::path base = fs::path(folder()) / relative;
  fs::path withExtension = base;
  // Appended, not replaced: "v1.2" becomes "v1.2.txt", where replace_extension() would give
  // "v1.txt".
  withExtension += ".txt";
  if (auto text = readFile(withExtension)) return text;
  return readFile(base);
}

}  // namespace nw::TextResources
