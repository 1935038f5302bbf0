/*
 * Provides the manager's lookup and accepts floor requests without acting on them.
 */
#include "src/game/world/floors_manager.h"

#include "src/common/instance.h"

namespace nw::game {

FloorsManager* FloorsManager::Instance() { return Singleton<FloorsManager>::get(); }

void FloorsManager::NeedFloor(bool, bool, bool) {}

}  // namespace nw::game
