#pragma once

namespace nw::runner {

/// The project's engine settings: ray casts pass through trigger volumes (Physics::queriesHitTriggers off).
void applyProjectSettings();

/// Applies the project settings and registers every engine service and component type the game's scenes use,
/// once.
void startEngine();

}  // namespace nw::runner
