#include "engine/platform/streaming_assets.h"

#include <filesystem>
#include <system_error>

#include "engine/content/content_root.h"

namespace nw::StreamingAssets {

std::string path() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(ContentRoot::path() + "/streaming", ec);
  return ec ? ContentRoot::path() + "/streaming" : dir.lexically_normal().string();
}

std::string file(std::string_view name) {
  std::string p = path();
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  p += '/';
  p += name;
  return p;
}

}  // namespace nw::StreamingAssets
