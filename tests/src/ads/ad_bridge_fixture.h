/*
 * Lets the bridge run without a device: requests end up in a list, and a test gives the activity's
 * answers itself. SetUp installs the recorder and a known platform, makeBridge builds and wakes
 * the bridge, and the test then taps dialogs and compares the recorded calls. Platform, settings,
 * time scale and activity are global state, so they are set before each test and mostly put back
 * after it.
 */
#pragma once
// A bridge with its two dialogs as the scene gives them, an activity that records every call with its
// arguments, and a simulated clock.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/common/instance.h"
#include "support/world_fixture.h"

namespace nw::game::test {

// The defaulted comparison covers the method and its arguments in order, so a test can compare
// whole lists of calls at once.
struct ActivityCall {
  std::string method;
  std::vector<std::string> args;
  bool operator==(const ActivityCall&) const = default;
};

class CallRecordingActivity : public AndroidActivity {
 public:
  std::vector<ActivityCall> calls;
  std::optional<std::string> platform;
  bool enableAD = false;
  // Records the call and reports a default status, but never answers. A test that needs a video's
  // result calls ReceiveRewardFromAndroid on the bridge itself.
  ActivityStatus callMethod(std::string_view method, const std::vector<std::string>& args) override {
    calls.push_back({std::string(method), args});
    return {};
  }
  // Ignores the field's name: with platform unset every static string fails, as on an activity
  // without the field.
  ActivityValue<std::string> getStaticString(std::string_view) override {
    if (!platform) return ActivityValue<std::string>::failure("no field");
    return {platform, {}};
  }
  ActivityValue<bool> getBool(std::string_view field) override {
    if (field != "EnableAD") return ActivityValue<bool>::failure("no field");
    return {enableAD, {}};
  }
  void setCallbackObject(std::string) override {}
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const ActivityCall& c : calls) out.push_back(c.method);
    return out;
  }
};

class BridgeTest : public nw::test::WorldTest {
 protected:
  // The old bridge is dropped from its singleton here too, so that a test never starts with one
  // left by other code.
  void SetUp() override {
    WorldTest::SetUp();
    Settings::openInMemory();
    Time::setTimeScale(1);
    Singleton<AdEmpty>::clear();
    AdEmpty::platform = platformName::VIVO;
    activity = std::make_shared<CallRecordingActivity>();
    PlatformServices::setActivity(activity);
    Application::setPlatform(RuntimePlatform::Desktop);
  }
  // The world goes first, so objects destroyed with it still find the activity and the settings in
  // place.
  void TearDown() override {
    WorldTest::TearDown();
    Singleton<AdEmpty>::clear();
    PlatformServices::reset();
    Application::setPlatform(RuntimePlatform::Desktop);
    Time::setTimeScale(1);
    Log::resetForTests();
    Settings::close();
  }

  /// A dialog under `panel` with its text (when asked) and its two buttons, hidden as the scene has it.
  SceneObject* makeDialog(const std::string& name, SceneObject* panel, bool withText) {
    SceneObject* dialog = make(name, panel);
    if (withText) make("Text_Dialog", dialog)->addComponent<Text>();
    make("Button_No", dialog)->addComponent<Button>();
    make("Button_Yes", dialog)->addComponent<Button>();
    dialog->setActive(false);
    return dialog;
  }
  /// The bridge, with its dialogs unless `withDialogs` is false; awake, not yet started.
  AdEmpty* makeBridge(bool withDialogs = true) {
    SceneObject* root = make("AdEmpty");
    if (withDialogs) {
      SceneObject* panel = make("Panel", make("CustomCanvas", root));
      rewardDialog = makeDialog("RewardDialog", panel, true);
      loopDialog = makeDialog("LoopDialog", panel, false);
    }
    bridge = root->addComponent<AdEmpty>();
    wake();
    return bridge;
  }
  // Clicks the button component directly, so neither the dialog's visibility nor anything covering
  // it is checked.
  static void tap(SceneObject* dialog, const char* button) {
    dialog->findChild(button)->getComponent<Button>()->click();
  }
  // Needs a bridge made with dialogs; rewardDialog is null otherwise.
  std::string dialogText() const {
    return rewardDialog->findChild("Text_Dialog")->getComponent<Text>()->text;
  }

  std::shared_ptr<CallRecordingActivity> activity;
  AdEmpty* bridge = nullptr;
  SceneObject* rewardDialog = nullptr;
  SceneObject* loopDialog = nullptr;
};

}  // namespace nw::game::test
