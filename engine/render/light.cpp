#include "engine/render/light.h"

namespace nw {

std::span<const char* const> enumNames(LightType) {
  static constexpr const char* kNames[] = {"Point", "Spot"};
  return kNames;
}

}  // namespace nw
