#pragma once
// The one random generator of the game. Every draw, in every system, comes from here, so a seed replays a run.

#include <cstdint>

#include "engine/core/math.h"

namespace nw::Random {

/// Reseeds the generator.
void seed(uint64_t seed);
/// The seed given last (or chosen from the clock at start-up).
uint64_t currentSeed();
/// Uniform float in [a, b], both ends included.
float range(float a, float b);
/// Uniform integer in [a, b): the lower end included, the upper excluded; a when b <= a.
int range(int a, int b);
/// Uniform float in [0, 1], both ends included.
float value();
/// Uniform point inside the unit sphere.
Vec3 insideUnitSphere();

}  // namespace nw::Random
