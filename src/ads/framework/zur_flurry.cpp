/*
 * Finds the hook through the shared singleton cache, creating it on demand.
 */
#include "src/ads/framework/zur_flurry.h"

#include "src/common/instance.h"

namespace nw::game {

ZURFlurry* ZURFlurry::Instance() { return Singleton<ZURFlurry>::getOrCreate("ZURFlurry"); }

}  // namespace nw::game
