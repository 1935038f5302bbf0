/*
 * Gives the two image enums their names as text; each table follows its enum's declaration order,
 * so entry 3 is Filled.
 */
#include "engine/ui/image.h"

namespace nw {
namespace {
constexpr const char* kTypeNames[] = {"Simple", "Sliced", "Tiled", "Filled"};
constexpr const char* kFillNames[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
}  // namespace

std::span<const char* const> enumNames(ImageType) { return kTypeNames; }
std::span<const char* const> enumNames(FillMethod) { return kFillNames; }

}  // namespace nw
