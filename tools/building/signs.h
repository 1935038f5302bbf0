#pragma once
// The building's signs, drawn in the game's font on plates: the room's number and name over each labelled
// door, "EXIT" over the exit doors (a floor's exit door and the main entrance), and the way signs of the
// sidecars on the walls. Each plate's picture is drawn into the textures folder; the plates are thin boxes
// that only show (nothing bumps into them). Every door also gets a head over its opening up to the ceiling.

#include <string>

#include "tools/building/building.h"
#include "tools/building/scene_parts.h"

namespace nw::building {

/// The signs and door heads of floor `floor`, as children of its root; their pictures go to `textureDir`
/// as sign_FLOOR_N.png. False with `error` when the font cannot be read or a picture cannot be written.
bool signs(const Building& b, int floor, const std::string& textureDir, Json& out, std::string& error);

}  // namespace nw::building
