#pragma once
// Pictures named by the loaded scenes that are not there. The window would find out only when it first draws
// them; this looks at every renderer's texture and every image's sprite as soon as a scene is loaded, active
// or not, so that headless runs and the content check see them too.

#include <functional>
#include <string>

namespace nw {
class SceneObject;
}

namespace nw::runner {

/// Calls `report` once for each renderer texture or image sprite of the loaded scenes whose picture file
/// cannot be read, with the object and a line naming the field and the file. Returns how many there were.
int reportMissingPictures(const std::function<void(const SceneObject&, const std::string&)>& report);

}  // namespace nw::runner
