#pragma once

namespace nw::game {

/// The menu's components by their scene-file names.
void registerMenuComponents();

}  // namespace nw::game
