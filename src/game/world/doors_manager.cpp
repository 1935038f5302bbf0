#include "src/game/world/doors_manager.h"

#include "src/common/instance.h"

namespace nw::game {

DoorsManager* DoorsManager::Instance() { return Singleton<DoorsManager>::get(); }

}  // namespace nw::game
