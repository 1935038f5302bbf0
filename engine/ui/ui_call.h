#pragma once
// A call bound in scene data to a UI event (a button's click, a touch area's press): the entry point
// `method` of the target object, with `argument` as its text. The first behaviour on the target that
// registered that entry point (Behaviour::registerMessage) receives it. When none did, "SetActive" with
// "true" or "false" shows or hides the target object itself.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace nw {

class SceneObject;

struct UiCall {
  Ref<SceneObject> target;
  /// When `target` is not set: the first active object of this name when the call is made (an object
  /// outside the file the control comes from, such as the player beside the HUD's template).
  std::string targetName;
  std::string method;
  std::string argument;

  template <class V>
  void reflect(V& v) {
    v("target", target);
    v("targetName", targetName);
    v("method", method);
    v("argument", argument);
  }
};

/// Makes each call in order. A call whose target is gone or has no such entry point logs one error line
/// naming `source` and is skipped.
void invokeUiCalls(const std::vector<UiCall>& calls, std::string_view source);

}  // namespace nw
