#pragma once

namespace nw {

/// Registers Camera, MeshRenderer and Light for scene files; call once at start-up.
void registerRenderComponents();

}  // namespace nw
