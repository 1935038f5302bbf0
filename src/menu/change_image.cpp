/*
 * Draws a random index into sprites on each enable, and leaves the picture alone when the object
 * has no Image.
 */
#include "src/menu/change_image.h"

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

namespace nw::game {

void ChangeImage::onEnable() {
  if (sprites.empty()) return;
  Image* image = getComponent<Image>();
  if (!image) return;
  const int pick = Random::range(0, static_cast<int>(sprites.size()));
  image->setSprite(sprites[static_cast<size_t>(pick)]);
}

}  // namespace nw::game
