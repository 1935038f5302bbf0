/*
 * Links components to the object that owns them and passes enabling and routines on to the world.
 * Messages stay local: each behaviour keeps its own handlers and finds them by name.
 */
#include "engine/scene/component.h"

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
  // Setting the same value again stops here, so the world hears only of real changes, and hears of
  // them after the flag is written.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World::get().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::startRoutine(Routine routine) { World::get().startRoutine(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { World::get().stopRoutines(*this); }

void Behaviour::registerMessage(std::string method, std::function<void(const std::string&)> handler) {
  for (auto& e : messages_)
    if (e.method == method) {
      // Replacing in place keeps names unique, so the first match in receiveMessage is the only
      // one.
      e.handler = std::move(handler);
      return;
    }
  messages_.push_back({std::move(method), std::move(handler)});
}

bool Behaviour::receiveMessage(const std::string& method, const std::string& text) {
  for (auto& e : messages_)
    if (e.method == method) {
      auto h = e.handler;  // the handler may re-register entry points
      h(text);
      return true;
    }
  return false;
}

}  // namespace nw
