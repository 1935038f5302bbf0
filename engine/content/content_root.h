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
}  // namespace nw::ContentRoot
