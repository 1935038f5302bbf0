#pragma once
// How a surface looks: a value that renderers hold and scene data can name field by field. Swapping a
// renderer's look is assigning another material.

#include <string>

#include "engine/core/math.h"

namespace nw {

struct Material {
  /// Base colour, multiplied with the texture.
  Color color = Color::white();
  /// Light the surface gives off by itself (black: none).
  Color emissionColor = Color::black();
  /// Name of the texture under the content root; empty for none.
  std::string texture;

  bool operator==(const Material&) const = default;

  template <class V>
  void reflect(V& v) {
    v("color", color);
    v("emissionColor", emissionColor);
    v("texture", texture);
  }
};

}  // namespace nw
