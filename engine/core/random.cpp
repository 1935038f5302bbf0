/*
 * Draws all values from one shared generator, so the order and number of draws decide what a seed
 * replays.
 */
#include "engine/core/random.h"

#include <chrono>
#include <random>

namespace nw::Random {
namespace {
struct State {
  uint64_t seed;
  std::mt19937_64 gen;
  // gen is seeded from seed, which must therefore stay declared before it.
  State() : seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())), gen(seed) {}
};
State& state() {
  static State s;
  return s;
}
constexpr uint32_t kFloatSteps = (1u << 24) - 1;  // every step exactly representable, both ends reachable
}  // namespace

void seed(uint64_t s) {
  state().seed = s;
  state().gen.seed(s);
}

uint64_t currentSeed() { return state().seed; }

float value() {
  uint32_t u = static_cast<uint32_t>(state().gen() >> 40);  // top 24 bits
  if (u > kFloatSteps) u = kFloatSteps;
  return static_cast<float>(u) / static_cast<float>(kFloatSteps);
}

float range(float a, float b) { return a + (b - a) * value(); }

int range(int a, int b) {
  // An empty range uses up no draw.
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(state().gen);
}

Vec3 insideUnitSphere() {
  for (;;) {
    // Braces fix the order of the draws as x, y, z. Points outside the sphere are redrawn, so the
    // number of draws varies.
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace nw::Random
