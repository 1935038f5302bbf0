#pragma once
// Where the game's content folder is: the environment variable NW_CONTENT_DIR when set, else the content/
// folder of the source tree this engine was built from (when it is there), else a content/ folder next to
// the executable, else content/ in the working directory.

#include <string>

namespace nw::ContentRoot {
/// The content folder, without a trailing '/'.
const std::string& path();
/// Uses `path` from now on (tests, tools); an empty text goes back to finding it as above.
void set(std::string path);

/// Where content made at build time goes (the building scene, maps, textures, sounds): the environment
/// variable NW_GENERATED_CONTENT_DIR when set, else the content-gen/ folder of the build that made this
/// engine, else a content-gen/ folder next to the executable. Empty when none is there.
const std::string& generatedPath();
void setGenerated(std::string path);
/// The file `relative` (a path under a content folder): the generated one when it exists, else the one in
/// path(). Absolute paths are kept.
std::string locate(const std::string& relative);
}  // namespace nw::ContentRoot
