/*
 * Each component here drives one HUD element from its own small state, mostly a timer that its
 * update moves forward. TimedMessage runs on scaled time, while the hide timer, loading text and
 * score popup use unscaled or real time, so a time scale of 0 doesn't stop them. References are
 * checked before use, so an unassigned one is skipped.
 */
#include "src/game/level/overlays.h"

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "src/ads/bridge/ad_empty.h"
#include "src/common/instance.h"

namespace nw::game {

void TimedMessage::onEnable() {
  if (!looked_) {
    text_ = getComponent<Text>();
    looked_ = true;
  }
  showTime_ = 0;
  // Only red, green and blue of this colour are used later, so the alpha left by an earlier fade
  // doesn't matter.
  if (Text* t = text_.get()) shownColor_ = t->color;
}

void TimedMessage::update() {
  showTime_ += isShortTime ? Time::deltaTime() * 3 : Time::deltaTime();
  if (showTime_ > 3) gameObject().setActive(false);
  // For example, 0.4 gives alpha 0.4, 1.5 gives 1 and 2.75 gives 0.25.
  float alpha = showTime_ <= 1 ? showTime_ : showTime_ < 2 ? 1.0f : 3 - showTime_;
  if (Text* t = text_.get()) t->color = Color(shownColor_.r, shownColor_.g, shownColor_.b, alpha);
}

void HideByTimer::update() {
  if (countdown_ >= 0)
    countdown_ -= Time::unscaledDeltaTime();
  else
    gameObject().setActive(false);
}

void ShowHide::update() {
  bool any = false;
  for (const auto& m : menu)
    if (SceneObject* o = m.get(); o && o->activeSelf()) any = true;
  for (const Ref<SceneObject>* b : {&btn1, &btn2})
    if (SceneObject* o = b->get(); o && o->activeSelf() != any) o->setActive(any);
}

void LoadingAnim::awake() {
  text_ = getComponent<Text>();
  index_ = 0;
  showCurrent();
  nextSwitch_ = Time::realtimeSinceStartup() + delta;
}

void LoadingAnim::showCurrent() {
  if (Text* t = text_.get(); t && index_ < texts.size()) t->text = texts[index_];
}

void LoadingAnim::update() {
  float now = Time::realtimeSinceStartup();
  // The empty check also protects the modulo below from dividing by zero.
  if (nextSwitch_ < now && !texts.empty()) {
    index_ = (index_ + 1) % texts.size();
    showCurrent();
    nextSwitch_ = now + delta;
  }
}

void HideLoadingImage::start() {
  if (Image* image = getComponent<Image>())
    image->color = AdEmpty::CurrentPlatform() == platformName::MI ? hideColor_ : showColor_;
}

BonusMoneyForKillVisualize* BonusMoneyForKillVisualize::instance() {
  return Singleton<BonusMoneyForKillVisualize>::get();
}

void BonusMoneyForKillVisualize::awake() {
  Singleton<BonusMoneyForKillVisualize>::claim(this, Duplicate::DestroyObject);
}

void BonusMoneyForKillVisualize::start() { text_ = getComponent<Text>(); }

void BonusMoneyForKillVisualize::AddScore(int amount) {
  currentScore_ += amount;
  // Adding 50 and then 20 before the text clears shows "+50", then "+70".
  if (Text* t = text_.get()) t->text = "+" + std::to_string(currentScore_);
  visualTimer_ = 3;
}

void BonusMoneyForKillVisualize::update() {
  if (visualTimer_ > 0) {
    visualTimer_ -= Time::unscaledDeltaTime();
  } else if (visualTimer_ < 0) {
    // Zero means idle, so the clearing runs once per popup.
    visualTimer_ = 0;
    if (Text* t = text_.get()) t->text.clear();
    currentScore_ = 0;
  }
}

void Resizer::awake() {
  recorded_.clear();
  // An empty reference still records a placeholder, which keeps the indices of both lists matched.
  for (const auto& b : btn) recorded_.push_back(b.get() ? b->transform().position() : Vec3{});
  ResizeGUI();
}

void Resizer::update() {
  if (Input::getKeyDown(KeyCode::U)) ResizeGUI();
}

void Resizer::ResizeGUI() {
  float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  for (size_t i = 0; i < btn.size() && i < recorded_.size(); ++i) {
    if (SceneObject* o = btn[i].get()) {
      // Starting from the recorded position keeps repeated calls from compounding. At 1920x1080
      // with 4:3, x = 300 becomes 400.
      Vec3 p = recorded_[i];
      o->transform().setPosition({p.x * aspect / (w / h), p.y, p.z});
    }
  }
}

}  // namespace nw::game
