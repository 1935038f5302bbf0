#pragma once
// One line of the controls screen: an action, its name and what it is bound to. Its button calls "Rebind":
// the line then waits for the next key or controller button, which becomes the action's (a key its key, a
// button its button). Esc cancels; a key another action has is refused and the line says which action has
// it, still waiting. Leaving the screen cancels too.

#include <string>

#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "src/game/comfort/key_bindings.h"

namespace nw::game {

class BindingRow : public Behaviour {
 public:
  NW_COMPONENT(BindingRow)
  GameAction action = GameAction::Forward;
  /// Shows the action's name in the chosen language.
  Ref<Text> label;
  /// Shows the binding, or the prompt while the line waits.
  Ref<Text> value;

  template <class V>
  void reflect(V& v) {
    v("action", action);
    v("label", label);
    v("value", value);
  }

  void awake() override;
  void onEnable() override { show(); }
  void onDisable() override;
  void update() override;

  void Rebind();

 private:
  void show();
  /// Set when the last key offered was refused.
  std::string refusal_;
};

}  // namespace nw::game
