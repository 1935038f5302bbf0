/*
 * Builds paths to packaged files without opening them. locate() prefers a regular file under the
 * generated content folder and otherwise falls back to file(), which joins the name to path()
 * without checking that anything is there.
 */
#include "engine/platform/streaming_assets.h"

#include <filesystem>
#include <system_error>

#include "engine/content/content_root.h"

namespace nw::StreamingAssets {

std::string path() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(ContentRoot::path() + "/streaming", ec);
  // If the absolute form cannot be worked out, the joined path is returned as it stands.
  return ec ? ContentRoot::path() + "/streaming" : dir.lexically_normal().string();
}

std::string file(std::string_view name) {
  std::string p = path();
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  p += '/';
  p += name;
  return p;
}

std::string locate(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  const std::string& generated = ContentRoot::generatedPath();
  if (!generated.empty()) {
    std::error_code ec;
    // The name has lost its leading slashes by now; an absolute right-hand side would make
    // operator/ drop the generated folder.
    const std::filesystem::path made = std::filesystem::path(generated) / "streaming" / std::string(name);
    if (std::filesystem::is_regular_file(made, ec)) {
      std::filesystem::path absolute = std::filesystem::absolute(made, ec);
      return ec ? made.string() : absolute.lexically_normal().string();
    }
  }
  return file(name);
}

}  // namespace nw::StreamingAssets
