/*
 * Loads the menu scene on its own, reports missing ad-loading components and settings screen
 * parts, then unloads it.
 */
#include "app/runner/check_menu.h"

#include "app/runner/check_comfort.h"
#include "engine/content/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "src/ads/framework/zur_hz_init.h"
#include "src/ads/framework/zur_loading.h"

namespace nw::runner {

void checkMenu(const std::string& menuScene, const ReportFailure& fail) {
  // The list holds just the menu, which is why index 0 below means this scene. It is not put back
  // afterwards, so later loads by index need their own list.
  SceneFiles::useBuildList({menuScene});
  World& world = World::get();
  std::string error;
  if (!world.loadSceneNow(0, &error)) {
    fail(nullptr, "the menu scene cannot be loaded: " + error);
    return;
  }
  if (auto* init = world.findObjectOfType<game::ZURHZinit>()) {
    if (init->cloudId.empty())
      fail(&init->gameObject(), "ZURHZinit's cloudId is empty: the main parameters are never fetched");
    if (init->cloudAdsId.empty())
      fail(&init->gameObject(), "ZURHZinit's cloudAdsId is empty: the ad trigger table is never fetched");
  } else {
    fail(nullptr, "the menu has no ZURHZinit: the ad parameters are never fetched");
  }
  if (auto* loading = world.findObjectOfType<game::ZURLoading>()) {
    if (!loading->loadingPanel.get())
      fail(&loading->gameObject(), "ZURLoading's loadingPanel names no object: nothing hides once loaded");
  } else {
    fail(nullptr, "the menu has no ZURLoading: nothing hides the loading panel once the ad parameters load");
  }
  // With false, the menu may do without a CaptionBoard.
  checkComfort(false, fail);
  // Comes last because init, loading and the objects handed to fail belong to the loaded scene.
  world.unloadAll();
}

}  // namespace nw::runner
