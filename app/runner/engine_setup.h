#pragma once

namespace nw::runner {

/// Registers every engine service and component type the game's scenes use, once.
void startEngine();

}  // namespace nw::runner
