#include "engine/platform/desktop_activity.h"

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/messages.h"
#include "engine/platform/application.h"
#include "engine/platform/stand_in_settings.h"

namespace nw {

std::string DesktopActivity::defaultSettingsFile() {
  return (std::filesystem::path(Application::persistentDataPath()) / "activity.json").string();
}

std::unique_ptr<DesktopActivity> DesktopActivity::fromFile(const std::string& path) {
  DesktopActivitySettings settings;
  loadStandInSettings(path, settings, "Desktop activity");
  return std::make_unique<DesktopActivity>(std::move(settings));
}

DesktopActivity::DesktopActivity(DesktopActivitySettings settings) : settings_(std::move(settings)) {}

ActivityStatus DesktopActivity::callMethod(std::string_view method, const std::vector<std::string>& args) {
  records_.push_back({ActivityRecord::Kind::Method, std::string(method), args});
  if (method == kRewardMethod) {
    // A negative delay, or a NaN, fails the comparison and counts as none.
    const double delay = settings_.rewardDelay > 0 ? settings_.rewardDelay : 0.0;
    Messages::post(callbackObject_, kRewardCallback, settings_.rewardOutcome,
                   static_cast<double>(Time::realtimeSinceStartup()) + delay);
  }
  return {};
}

ActivityValue<std::string> DesktopActivity::getStaticString(std::string_view field) {
  records_.push_back({ActivityRecord::Kind::StaticString, std::string(field), {}});
  if (field == kPlatformNameField) return {settings_.platformName, {}};
  return ActivityValue<std::string>::failure("no static string field \"" + std::string(field) + "\"");
}

ActivityValue<bool> DesktopActivity::getBool(std::string_view field) {
  records_.push_back({ActivityRecord::Kind::Bool, std::string(field), {}});
  if (field == kEnableAdField) return {settings_.EnableAD, {}};
  return ActivityValue<bool>::failure("no boolean field \"" + std::string(field) + "\"");
}

std::vector<ActivityRecord> DesktopActivity::callsTo(std::string_view method) const {
  std::vector<ActivityRecord> out;
  for (const ActivityRecord& r : records_)
    if (r.kind == ActivityRecord::Kind::Method && r.name == method) out.push_back(r);
  return out;
}

}  // namespace nw
