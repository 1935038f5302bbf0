#pragma once
// A text of our own in the player's language: the Text on the same object shows `english` or `chinese`
// (English when no Chinese is given), switched as soon as the language setting changes.

#include <string>

#include "engine/scene/component_types.h"

namespace nw::game {

class ComfortText : public Behaviour {
 public:
  NW_COMPONENT(ComfortText)
  std::string english;
  std::string chinese;

  template <class V>
  void reflect(V& v) {
    v("english", english);
    v("chinese", chinese);
  }

  void onEnable() override { update(); }
  void update() override;
};

}  // namespace nw::game
