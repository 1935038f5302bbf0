#pragma once
// An image widget: a sprite (a named picture of the content, or a picture made in code from a texture),
// tinted by its colour. A Filled image shows only fillAmount of itself, cut by fillMethod.

#include <memory>
#include <span>
#include <string>

#include "engine/scene/component_types.h"
#include "engine/ui/graphic.h"

namespace nw {

struct Texture;

enum class ImageType { Simple, Sliced, Tiled, Filled };
std::span<const char* const> enumNames(ImageType);

/// Horizontal / Vertical cut a bar; the radial ones sweep an angle of 90, 180 or 360 degrees.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
std::span<const char* const> enumNames(FillMethod);

class Image : public Graphic {
 public:
  NW_COMPONENT(Image)
  /// Name of the content picture; empty for a plain coloured rectangle (or when spriteTexture is used).
  std::string sprite;
  /// A picture made in code (for example a loaded file); drawn instead of `sprite` when set.
  std::shared_ptr<Texture> spriteTexture;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Which edge or corner the fill starts from (0 = left / bottom / bottom-left, counting on clockwise).
  int fillOrigin = 0;
  bool fillClockwise = true;

  template <class V>
  void reflect(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("imageType", type);  // "type" names the component in scene files
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount_);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
  }

  /// 0..1.
  float fillAmount() const { return clamp01(fillAmount_); }
  void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
  void setSprite(std::string name) {
    sprite = std::move(name);
    spriteTexture.reset();
  }
  void setSprite(std::shared_ptr<Texture> texture) { spriteTexture = std::move(texture); }

 private:
  float fillAmount_ = 1;
};

}  // namespace nw
