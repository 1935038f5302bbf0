#pragma once
// Small HUD overlays: a fading message, a self-hiding object, a button pair following a set of menus, a
// cycling loading text, the loading image's colour, a score popup and the aspect-ratio placer.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace nw::game {

/// Fades its text in over 1 s, holds 1 s, fades out over 1 s (a third as long when short), then hides its
/// object. Scaled time: it stands still while the game is frozen.
class TimedMessage : public Behaviour {
 public:
  NW_COMPONENT(TimedMessage)
  bool isShortTime = false;
  template <class V>
  void reflect(V& v) {
    v("isShortTime", isShortTime);
  }
  void onEnable() override;
  void update() override;

 private:
  Ref<Text> text_;
  bool looked_ = false;
  Color shownColor_;
  float showTime_ = 0;
};

/// Hides its own object `timer` seconds of real time after each time it is shown.
class HideByTimer : public Behaviour {
 public:
  NW_COMPONENT(HideByTimer)
  float timer = 1;
  template <class V>
  void reflect(V& v) {
    v("timer", timer);
  }
  void onEnable() override { countdown_ = timer; }
  void update() override;

 private:
  float countdown_ = 0;
};

/// Shows `btn1` and `btn2` exactly while at least one object of `menu` is active.
class ShowHide : public Behaviour {
 public:
  NW_COMPONENT(ShowHide)
  std::vector<Ref<SceneObject>> menu;
  Ref<SceneObject> btn1;
  Ref<SceneObject> btn2;
  template <class V>
  void reflect(V& v) {
    v("menu", menu);
    v("btn1", btn1);
    v("btn2", btn2);
  }
  void update() override;
};

/// Shows `texts` one after another, cyclically, one every `delta` seconds of real time.
class LoadingAnim : public Behaviour {
 public:
  NW_COMPONENT(LoadingAnim)
  float delta = 0.5f;
  std::vector<std::string> texts;
  template <class V>
  void reflect(V& v) {
    v("delta", delta);
    v("texts", texts);
  }
  void awake() override;
  void update() override;

 private:
  void showCurrent();
  Ref<Text> text_;
  size_t index_ = 0;
  float nextSwitch_ = 0;
};

/// Colours the image on its object black on the MI store platform, white elsewhere.
class HideLoadingImage : public Behaviour {
 public:
  NW_COMPONENT(HideLoadingImage)
  template <class V>
  void reflect(V&) {}
  void start() override;

 private:
  Color hideColor_ = Color::black();
  Color showColor_ = Color::white();
};

/// Score popup: AddScore accumulates and shows "+N"; the text clears 3 s of real time after the last one.
class BonusMoneyForKillVisualize : public Behaviour {
 public:
  NW_COMPONENT(BonusMoneyForKillVisualize)
  static BonusMoneyForKillVisualize* instance();
  template <class V>
  void reflect(V&) {}
  void awake() override;
  void start() override;
  void update() override;
  void AddScore(int amount);
  int currentScore() const { return currentScore_; }

 private:
  Ref<Text> text_;
  float visualTimer_ = 0;
  int currentScore_ = 0;
};

/// Keeps HUD objects placed for the screen's aspect ratio, from their positions at wake for a `w`:`h` screen.
class Resizer : public Behaviour {
 public:
  NW_COMPONENT(Resizer)
  std::vector<Ref<SceneObject>> btn;
  float w = 4;
  float h = 3;
  template <class V>
  void reflect(V& v) {
    v("btn", btn);
    v("w", w);
    v("h", h);
  }
  void awake() override;
  void update() override;
  void ResizeGUI();

 private:
  std::vector<Vec3> recorded_;
};

}  // namespace nw::game
