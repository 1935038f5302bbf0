#include "engine/ui/ui_call.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw {

void invokeUiCalls(const std::vector<UiCall>& calls, std::string_view source) {
  if (calls.empty()) return;
  const std::vector<UiCall> snapshot = calls;  // a call may change the list it came from
  for (const UiCall& call : snapshot) {
    SceneObject* target = call.target.get();
    if (!target && !call.targetName.empty()) target = World::get().find(call.targetName);
    bool delivered = false;
    if (target) {
      for (const auto& c : target->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->receiveMessage(call.method, call.argument)) {
          delivered = true;
          break;
        }
      }
    }
    // An object's own entry point, as a screen switch in a menu needs it: shows or hides the target.
    if (!delivered && target && call.method == "SetActive") {
      target->setActive(call.argument == "true");
      delivered = true;
    }
    if (!delivered)
      Log::error(std::string(source) + ": no entry point \"" + call.method + "\" on " +
                 (target ? "\"" + target->path() + "\"" : std::string("a missing object")));
  }
}

}  // namespace nw
