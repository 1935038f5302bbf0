/*
 * Cycles the icons by copying each picture onto the button's own image, while update fades the
 * flash and counts towards the next change. start looks that image up; until then showIcon does
 * nothing. A press spawns the splash, whose own update counts down and destroys it.
 */
#include "src/ads/framework/zur_hz_crosspromo.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw::game {

void ZURHZCrosspromo::awake() {
  registerMessage("ShowCrosspromo", [this](const std::string&) { ShowCrosspromo(); });
}

void ZURHZCrosspromo::showIcon(int index) {
  Image* target = img.get();
  if (!target || index < 0 || static_cast<size_t>(index) >= iconsGp.size()) return;
  if (const Image* icon = iconsGp[static_cast<size_t>(index)].get()) {
    target->sprite = icon->sprite;
    target->spriteTexture = icon->spriteTexture;
  }
}

void ZURHZCrosspromo::start() {
  if (SceneObject* caption = text.get()) caption->setActive(false);
  img = getComponent<Image>();
  if (Image* flash = flashFx.get()) flash->color = Color(0, 0, 0, 0);
  showIcon(0);
}

void ZURHZCrosspromo::update() {
  const float dt = Time::unscaledDeltaTime();
  Image* flash = flashFx.get();
  // The fade is linear: with faderTimer 0.5, a 0.1 s frame takes 0.2 off the alpha, and max stops
  // it at 0.
  if (flash && flash->color.a > 0) flash->color.a = std::max(flash->color.a - dt / faderTimer, 0.0f);
  t += dt;
  if (t <= changeIconsTimer) return;
  t = 0;
  if (iconsGp.empty()) return;
  if (flash) flash->color = Color(1, 1, 1, 1);
  // With three icons k runs 0, 1, 2, 0; a single icon stays at 0 but still flashes.
  ++k;
  if (static_cast<size_t>(k) >= iconsGp.size()) k = 0;
  showIcon(k);
}

void ZURHZCrosspromo::ShowCrosspromo() {
  if (zurCrosspromoShowObject && zurCrosspromoShowObject->root)
    World::get().instantiate(*zurCrosspromoShowObject->root);
  Log::info("ShowCrosspromo");
}

void ZURHZCrosspromoShow::update() {
  loadTimer -= Time::unscaledDeltaTime();
  if (loadTimer < 0) World::get().destroy(&gameObject());
}

}  // namespace nw::game
