#pragma once

namespace nw::game {

/// Registers the component types of the comfort settings, the settings screen and the captions.
void registerComfortComponents();

}  // namespace nw::game
