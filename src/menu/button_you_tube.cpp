/*
 * Binds the "OpenUrlYouTube" message to a handler that looks the address up on the press, not at
 * wake.
 */
#include "src/menu/button_you_tube.h"

#include "engine/platform/application.h"
#include "src/menu/menu_links.h"

namespace nw::game {

void ButtonYouTube::awake() {
  registerMessage("OpenUrlYouTube", [this](const std::string&) { OpenUrlYouTube(); });
}

void ButtonYouTube::OpenUrlYouTube() { Application::openURL(MenuLinks::current().videoChannelUrl); }

}  // namespace nw::game
