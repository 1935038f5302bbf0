#pragma once
// The packaged data folder (content/streaming/): files that ship beside the game and are read as they are,
// so they can be replaced without rebuilding.

#include <string>
#include <string_view>

namespace nw::StreamingAssets {
/// The folder, an absolute path (content root + "/streaming") without a trailing '/'.
std::string path();
/// `path()` joined with `name` by one '/'.
std::string file(std::string_view name);
/// The packaged file `name` as the game finds it: the one made at build time (the generated content
/// folder's "streaming/") when it is there, else file(name).
std::string locate(std::string_view name);
}  // namespace nw::StreamingAssets
