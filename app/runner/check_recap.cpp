/*
 * Goes from the UIManager to its final panel and then to the recaps below it, reporting the first
 * link that is absent.
 */
#include "app/runner/check_recap.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "src/game/level/death_recap.h"
#include "src/game/level/ui_manager.h"

namespace nw::runner {

void checkRecap(const ReportFailure& fail) {
  const game::UIManager* ui = game::UIManager::Instance();
  SceneObject* panel = ui ? ui->trueGameOver.get() : nullptr;
  if (!panel) {
    fail(nullptr, "no UIManager with a trueGameOver panel: the death recap has nowhere to show");
    return;
  }
  std::vector<game::DeathRecap*> recaps;
  // Inactive objects are searched too, so a hidden panel can be checked.
  panel->getComponentsInChildren<game::DeathRecap>(recaps, true);
  if (recaps.empty()) fail(panel, "the final game-over panel has no DeathRecap: a death is never explained");
  // The Text must sit on the recap's own object.
  for (const game::DeathRecap* recap : recaps)
    if (!recap->getComponent<Text>()) fail(&recap->gameObject(), "the DeathRecap has no Text to show it on");
}

}  // namespace nw::runner
