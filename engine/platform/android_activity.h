#pragma once
// The hosting Android activity as the game sees it: instance methods called by name with string arguments,
// a static string field and a boolean field. A call that fails (no activity, no such method or field, an
// exception on the Android side) says so in its result; the game reaches the activity only through
// CurrentActivity (platform_services.h), which swallows every failure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

/// The outcome of a method call: `ok`, or the reason in `error`.
struct ActivityStatus {
  bool ok = true;
  std::string error;
  static ActivityStatus failure(std::string why) { return {false, std::move(why)}; }
};

/// A field's value, or empty with the reason in `error`.
template <class T>
struct ActivityValue {
  std::optional<T> value;
  std::string error;
  static ActivityValue failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

class AndroidActivity {
 public:
  virtual ~AndroidActivity() = default;

  /// Calls the activity's instance method `method` with `args` (each passed as a string).
  virtual ActivityStatus callMethod(std::string_view method, const std::vector<std::string>& args) = 0;
  /// Reads the static string field `field` of the activity's class.
  virtual ActivityValue<std::string> getStaticString(std::string_view field) = 0;
  /// Reads the boolean field `field`.
  virtual ActivityValue<bool> getBool(std::string_view field) = 0;

  /// The scene object whose entry points the activity calls back by name (its callbacks arrive as messages
  /// on the game thread). The game names it when its receiver wakes.
  virtual void setCallbackObject(std::string objectName) = 0;
};

}  // namespace nw
