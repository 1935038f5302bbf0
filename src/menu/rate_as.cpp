/*
 * Looks the feedback address up once, at wake, leaving it empty for an unknown company name, and
 * resets the star pairs on each close: lit ones hidden, unlit ones shown.
 */
#include "src/menu/rate_as.h"

#include "engine/platform/application.h"
#include "engine/scene/scene_object.h"
#include "src/menu/menu_links.h"

namespace nw::game {

void RateAs::awake() {
  registerMessage("RateAsButton", [this](const std::string& n) { RateAsButton(std::atoi(n.c_str())); });
  email_ = MenuLinks::current().feedbackEmailFor(Application::companyName());
}

void RateAs::onDisable() {
  for (const auto& s : starsOn)
    if (SceneObject* o = s.get()) o->setActive(false);
  for (const auto& s : starsOff)
    if (SceneObject* o = s.get()) o->setActive(true);
}

}  // namespace nw::game
