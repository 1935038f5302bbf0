/*
 * Looks up the service's scene object once, when the component starts.
 */
#include "src/ads/framework/audience_measurement_starter.h"

#include "engine/scene/world.h"

namespace nw::game {

void AudienceMeasurementStarter::start() { service_ = World::get().find(kServiceObject); }

}  // namespace nw::game
