#pragma once

namespace nw {

/// Registers Camera, MeshRenderer, Light, VisCell and VisPortal for scene files; call once at start-up.
void registerRenderComponents();

}  // namespace nw
