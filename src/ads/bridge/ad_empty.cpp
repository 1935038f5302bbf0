/*
 * On waking, the bridge claims the single instance, opens its methods to messages by name and then
 * passes advert requests to AdvertisingSystem. A reward request notes its award in pendingAward_;
 * the answer returns through ReceiveRewardFromAndroid, which checks it against that note, pays
 * onReward, sets the time scale back to 1 and tells the listeners. The dialogs stand in front of
 * this path, and their buttons either start a request or close the dialog. Code that asks for a
 * video must set onReward first, because with AdTag off the answer arrives before the request
 * returns.
 */
#include "src/ads/bridge/ad_empty.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/common/instance.h"
#include "src/common/scene_indices.h"

namespace nw::game {
namespace {

constexpr float kLoadingSeconds = 4;

}  // namespace

// The names are listed in enumerator order (VIVO 0, MI 1, OPPO 2), so a value doubles as the index
// of its name; a new platform has to be added at the same position in both.
std::span<const char* const> enumNames(platformName) {
  static const char* const names[] = {"VIVO", "MI", "OPPO"};
  return names;
}

AdEmpty* AdEmpty::Instance() { return Singleton<AdEmpty>::get(); }

void AdEmpty::awake() {
  Log::info("awake()...");
  if (deleteSavedSettings) Settings::deleteAll();
  AdEmpty* current = Singleton<AdEmpty>::get();
  // A registered bridge already marked for destruction does not count as a rival, so its successor
  // goes on to claim the instance. The early return keeps a duplicate from registering messages or
  // naming its own object as the activity's callback target.
  if (current && current != this && !current->destroyRequested()) {
    Log::info("销毁自身");
    World::get().destroy(&gameObject());
    return;
  }
  Log::info("赋值自身instance");
  Singleton<AdEmpty>::claim(this, Duplicate::DestroyObject);
  World::get().dontDestroyOnLoad(&gameObject());
  registerEntryPoints();
  // The entry points are registered before this, so the handlers exist by the time the activity
  // learns which object to call.
  CurrentActivity::setCallbackObject(gameObject().name());
  // With no reported name, or one that matches none of the three, the static `platform` keeps its
  // value, which is VIVO unless something has changed it.
  if (auto name = CurrentActivity::staticString("platformName")) {
    if (*name == "MI")
      platform = platformName::MI;
    else if (*name == "VIVO")
      platform = platformName::VIVO;
    else if (*name == "OPPO")
      platform = platformName::OPPO;
  }
}

void AdEmpty::registerEntryPoints() {
  using Handler = void (AdEmpty::*)();
  // These handlers take no argument; the loop below drops the message text for them. Handlers that
  // need the text are registered one by one after it.
  const std::pair<const char*, Handler> plain[] = {
      {"ADShowKaiPing", &AdEmpty::ADShowKaiPing},
      {"ADShowBanner", &AdEmpty::ADShowBanner},
      {"ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime},
      {"ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber},
      {"ADShowChaPing", &AdEmpty::ADShowChaPing},
      {"ADShowQuit", &AdEmpty::ADShowQuit},
      {"ADShowMoreExciting", &AdEmpty::ADShowMoreExciting},
      {"ADShowMobileType", &AdEmpty::ADShowMobileType},
      {"YinSiZhengCe", &AdEmpty::YinSiZhengCe},
      {"SignoutOnlyAccount", &AdEmpty::SignoutOnlyAccount},
      {"Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner},
      {"Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner},
      {"Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd},
      {"CloseAD", &AdEmpty::CloseAD},
      {"OpenAD", &AdEmpty::OpenAD},
      {"Btn_Yes", &AdEmpty::Btn_Yes},
      {"Btn_No", &AdEmpty::Btn_No},
      {"ShowLoopDialog", &AdEmpty::ShowLoopDialog},
      {"Btn_NoLoop", &AdEmpty::Btn_NoLoop},
      {"Btn_YesLoop", &AdEmpty::Btn_YesLoop},
      {"SetAdTagToTrue", &AdEmpty::SetAdTagToTrue},
  };
  // The member pointer is captured by value because the table is local and gone once this method
  // returns.
  for (const auto& [name, handler] : plain)
    registerMessage(name, [this, handler](const std::string&) { (this->*handler)(); });
  // Only the exact text "false" switches `apply` off; an empty text or "False" counts as true.
  registerMessage("ADShowNative", [this](const std::string& apply) { ADShowNative(apply != "false"); });
  registerMessage("ReceiveRewardFromAndroid",
                  [this](const std::string& rewardIndex) { ReceiveRewardFromAndroid(rewardIndex); });
  // The message text is used to look up the panel in the world, and a null result ends in
  // Loading's early return.
  registerMessage("Loading", [this](const std::string& panel) { Loading(World::get().find(panel)); });
}

void AdEmpty::start() { Log::disableForRest(); }

void AdEmpty::ADShowNative(bool apply) {
  if (!apply && platform != platformName::MI) {
    Log::info("非小米平台，原生已禁用");
    return;
  }
  AdvertisingSystem::ADShowNative();
}

// The OPPO branch calls AdvertisingSystem directly, so the `apply` rule of the bridge's own
// ADShowNative plays no part. ADShowChaPing_Static does not pass through here and therefore stays
// an interstitial on OPPO too.
void AdEmpty::ADShowChaPing() {
  if (platform == platformName::OPPO) {
    AdvertisingSystem::ADShowNative();
    Log::info("OPPO平台插屏自动转化为原生");
  } else {
    AdvertisingSystem::ADShowChaPing();
  }
}

void AdEmpty::setActive(SceneObject* o, bool active) {
  if (o) o->setActive(active);
}

void AdEmpty::ADShowReward(const std::string& award) {
  // Noted before anything is sent, since with AdTag off the answer is handled inside this very
  // call. A newer request overwrites the award of an older one that is still waiting.
  pendingAward_ = award;
  if (AdTag) {
    AdvertisingSystem::ADShowReward(award);
    return;
  }
  Log::info("ADShowReward:" + award);
  ReceiveRewardFromAndroid(award);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog, std::function<void()> action) {
  // A dialog text is shown only with AdTag on or in the editor. On a device with AdTag off the
  // request goes out at once and is granted without asking the player.
  if (dialog.empty() || (!AdTag && !Application::isEditor())) {
    // Time is frozen and the action stored before the request: an immediate answer sets the scale
    // back to 1 and pays onReward, so the reverse order would leave the game frozen and the action
    // unpaid.
    Time::setTimeScale(0);
    onReward = std::move(action);
    ADShowReward(kRewardAward);
    return;
  }
  if (Text* text = DialogText()) text->text = dialog;
  setActive(RewardDialog(), true);
  onReward = std::move(action);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
  // An empty action replaces whatever an earlier dialog left in onReward, so this video's success
  // pays nothing.
  onReward = [] {};
  if (Text* text = DialogText()) text->text = dialog;
  setActive(RewardDialog(), true);
  ADShowReward(kRewardAward);
}

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
  // An answer belongs to the last request; only a watched video asked for as "Reward" pays onReward, and
  // only once, so a declined dialog's reward is not paid by a later video asked for something else.
  const bool answersReward = pendingAward_ == kRewardAward;
  // Cleared before any callback runs, so that a request made by the reward or by a listener keeps
  // its own note. An answer that arrives with nothing pending pays nothing but still unfreezes
  // time and reaches the listeners.
  pendingAward_.reset();
  if (answersReward && rewardIndex.find("fail") == std::string::npos && rewardIndex == kRewardAward) {
    // The action is taken out and the field emptied before the call, so a reward that sets a new
    // onReward does not have it wiped afterwards. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    std::function<void()> reward = std::move(onReward);
    onReward = nullptr;
    if (reward) reward();
  }
  // This comes after the reward, so a time scale set by the reward is replaced by 1, and the
  // listeners below run with time already restored.
  Time::setTimeScale(1);
  Log::info("激励视频播放结束回调");
  RewardVideoEndCallback.invoke();
}

void AdEmpty::Btn_Yes() {
  Time::setTimeScale(0);
  setActive(RewardDialog(), false);
  ADShowReward(kRewardAward);
}

// The refused action stays in onReward, but no request is made here, and ReceiveRewardFromAndroid
// pays only when one for kRewardAward is pending.
void AdEmpty::Btn_No() { setActive(RewardDialog(), false); }

void AdEmpty::ShowLoopDialog() {
  if (World::get().activeScene().buildIndex() == scenes::kMenu) return;
  // Passing true lifts the MI-only rule, so this native advert is requested on every store
  // platform.
  ADShowNative(true);
  setActive(LoopDialog(), true);
}

void AdEmpty::Btn_NoLoop() {
  setActive(LoopDialog(), false);
  ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
  Time::setTimeScale(0);
  setActive(LoopDialog(), false);
  // This video is also asked for as kRewardAward, so an action left over from a declined reward
  // dialog would be paid by it if it were not replaced here.
  onReward = [] {};
  ADShowReward(kRewardAward);
}

// The wait runs on real time, so the panel also goes away while a rewarded video holds the time
// scale at 0. The panel is held as a Ref and fetched again after the wait, as it may be gone by
// then; setActive ignores null.
Routine AdEmpty::showFor(Ref<SceneObject> panel, float seconds) {
  setActive(panel.get(), true);
  co_await WaitForSecondsRealtime{seconds};
  setActive(panel.get(), false);
}

void AdEmpty::Loading(SceneObject* panel) {
  if (!panel) return;
  startRoutine(showFor(Ref<SceneObject>(panel), kLoadingSeconds));
}

void AdEmpty::wireButtons(SceneObject& dialog, void (AdEmpty::*no)(), void (AdEmpty::*yes)()) {
  const std::pair<const char*, void (AdEmpty::*)()> wiring[] = {{"Button_No", no}, {"Button_Yes", yes}};
  Ref<AdEmpty> self(this);
  for (const auto& [name, handler] : wiring) {
    SceneObject* o = dialog.findDescendant(name);
    Button* button = o ? o->getComponent<Button>() : nullptr;
    if (!button) continue;
    // The listener goes through a Ref instead of a bare `this`, so a click that outlives the
    // bridge, or comes after its destruction was requested, does nothing.
    button->onClick.add(
        [self, handler] {
          if (AdEmpty* bridge = self.get(); bridge && !bridge->destroyRequested()) (bridge->*handler)();
        },
        this);
  }
}

// The lookup is repeated on each call while no dialog is held, so one that appears later is still
// found. loopWired_ lets the buttons be wired once only; without it each call would add listeners,
// and a single click on "Button_No" would run Btn_NoLoop several times.
SceneObject* AdEmpty::LoopDialog() {
  if (!loopDialog_.get()) loopDialog_ = gameObject().findChild("CustomCanvas/Panel/LoopDialog");
  SceneObject* dialog = loopDialog_.get();
  if (dialog && !loopWired_) {
    wireButtons(*dialog, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
    loopWired_ = true;
  }
  return dialog;
}

SceneObject* AdEmpty::RewardDialog() {
  if (!rewardDialog_.get()) rewardDialog_ = gameObject().findChild("CustomCanvas/Panel/RewardDialog");
  SceneObject* dialog = rewardDialog_.get();
  if (dialog && !rewardWired_) {
    wireButtons(*dialog, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
    rewardWired_ = true;
  }
  return dialog;
}

// The text is reached through RewardDialog(), so asking for it also wires that dialog's buttons. A
// missing dialog or text object gives null, and the search is tried again on the next call.
Text* AdEmpty::DialogText() {
  if (!dialogText_.get()) {
    SceneObject* dialog = RewardDialog();
    SceneObject* textObject = dialog ? dialog->findChild("Text_Dialog") : nullptr;
    dialogText_ = textObject ? textObject->getComponent<Text>() : nullptr;
  }
  return dialogText_.get();
}

// The bridge's own child comes first; the search by tag through the world is only the fallback.
SceneObject* AdEmpty::m_Canvas() {
  if (!canvas_.get()) {
    SceneObject* canvas = gameObject().findChild("CustomCanvas");
    canvas_ = canvas ? canvas : World::get().findWithTag("CustomCanvas");
  }
  return canvas_.get();
}

}  // namespace nw::game
