#include "src/game/player/mouse_look.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {

void MouseLook::awake() {
  registerMessage("SetOn", [this](const std::string& text) { SetOn(text == "true" || text == "True"); });
}

void MouseLook::start() {
  sizeW = static_cast<float>(Screen::width());
  sizeH = static_cast<float>(Screen::height());
}

void MouseLook::SetOn(bool on) {
  isOn = on;
  mDv = {0, 0};
  onMouse = false;
}

void MouseLook::HoldTurn(float centre, float limit) {
  turnHeld = true;
  holdCentre = centre;
  holdLimit = limit;
}

void MouseLook::update() {
  if (!isOn) return;
  const std::vector<Touch>& touches = Input::touches();
  if (!onMouse) {
    for (const Touch& touch : touches) {
      // Every touch counts: the scene switches the look on only while its look area is pressed.
      if (touch.phase != TouchPhase::Began) continue;
      mNew = touch.position;
      onMouse = true;
      oldXr = trX ? trX->localEulerAngles().y : 0;
      oldYr = trY ? trY->localEulerAngles().x : 0;
      fingerID = touch.fingerId;
    }
  }
  if (!onMouse) return;
  bool found = false;
  for (const Touch& touch : touches) {
    if (touch.fingerId != fingerID) continue;
    found = true;
    mOld = touch.position;
    mDv = {(mNew.x - mOld.x) / sizeW, (mOld.y - mNew.y) / sizeH};
    // The player's own sensitivity scales the degrees a drag turns.
    const float sensX = sensitivityX * ComfortSettings::lookSensitivity();
    const float sensY = sensitivityY * ComfortSettings::lookSensitivity();
    float yaw = oldXr - sensX * mDv.x;
    // Measured from the centre, the drag's turn cannot wrap: it is at most one drag's worth past the start.
    if (turnHeld)
      yaw = holdCentre + clampf(deltaAngle(holdCentre, oldXr) - sensX * mDv.x, -holdLimit, holdLimit);
    if (Transform* x = trX.get()) x->setRotation(Quaternion::euler(0, yaw, 0));
    if (Transform* y = trY.get()) y->setLocalEulerAngles({oldYr - sensY * mDv.y, 0, 0});
  }
  if (!found) {
    mDv = {0, 0};
    onMouse = false;
  }
}

}  // namespace nw::game
