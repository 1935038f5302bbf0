#pragma once
// How a part of the content check reports what it finds wrong.

#include <functional>
#include <string>

namespace nw {
class SceneObject;
}

namespace nw::runner {

/// Reports one failure: the object it concerns (null for the scene as a whole) and what is wrong.
using ReportFailure = std::function<void(const SceneObject* where, const std::string& what)>;

}  // namespace nw::runner
