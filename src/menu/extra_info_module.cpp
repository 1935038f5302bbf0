/*
 * Keeps one module alive across scene loads and moves the player between a list panel and a text
 * panel. awake() settles which copy is live, finds the panels by child name and binds the list
 * buttons from kPolicyTexts. A press then runs OpenShowInfoPanel(), which turns the button's name
 * into a resource path and loads the text. The names in the table serve both as child names to
 * search for and as lookup keys.
 */
#include "src/menu/extra_info_module.h"

#include "engine/core/log.h"
#include "engine/platform/text_resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace nw::game {
namespace {

struct PolicyText {
  const char* button;
  const char* path;
};
constexpr PolicyText kPolicyTexts[] = {
    {"btnPermissionList", "隐私政策清单文本/权限清单"},
    {"btnPersonalInfo", "隐私政策清单文本/个人信息收集"},
    {"btnInfoList", "隐私政策清单文本/第三方共享个人信息清单"},
};

}  // namespace

std::string_view ExtraInfoModule::textPathFor(std::string_view buttonName) {
  for (const PolicyText& t : kPolicyTexts)
    if (buttonName == t.button) return t.path;
  return {};
}

void ExtraInfoModule::awake() {
  ExtraInfoModule* live = instance.get();
  // A module already marked for destruction does not count as live, so this one takes its place.
  if (live && live != this && !live->destroyRequested()) {
    World::get().destroy(&gameObject());
    return;
  }
  instance = this;
  World::get().dontDestroyOnLoad(&gameObject());
  extraInfoPanel = gameObject().findChild("ExtraInfoPanel");
  showInfoPanel = gameObject().findChild("ShowInfoPanel");

  if (SceneObject* list = extraInfoPanel.get()) {
    for (const PolicyText& t : kPolicyTexts) {
      SceneObject* child = list->findDescendant(t.button);
      Button* b = child ? child->getComponent<Button>() : nullptr;
      if (!b) continue;
      // The handler runs long after this loop, so it holds its own copy of the name.
      const std::string name = t.button;
      b->onClick.add([this, name] { OpenShowInfoPanel(name); }, this);
    }
  }
  if (Button* b = btnCloseExtraInfoPanel.get()) b->onClick.add([this] { CloseExtraInfoPanel(); }, this);
  if (Button* b = btnCloseShowInfoPanel.get()) b->onClick.add([this] { CloseShowInfoPanel(); }, this);
  registerMessage("ShowExtraInfoPanel", [this](const std::string&) { ShowExtraInfoPanel(); });
}

void ExtraInfoModule::ShowExtraInfoPanel() {
  // Acts on the live module's panel, not on this object's own, so it does not matter which copy is
  // called.
  ExtraInfoModule* live = instance.get();
  if (!live) return;
  if (SceneObject* list = live->extraInfoPanel.get()) list->setActive(true);
}

void ExtraInfoModule::CloseExtraInfoPanel() {
  if (SceneObject* list = extraInfoPanel.get()) list->setActive(false);
}

void ExtraInfoModule::OpenShowInfoPanel(std::string_view buttonName) {
  const std::string_view path = textPathFor(buttonName);
  if (path.empty()) {
    Log::error("未找到文本");
  } else if (auto text = TextResources::load(path)) {
    SetContentString(*text);
  }
  CloseExtraInfoPanel();
  if (SceneObject* panel = showInfoPanel.get()) panel->setActive(true);
}

void ExtraInfoModule::CloseShowInfoPanel() {
  if (Scrollbar* bar = sbContentScrollbar.get()) {
    bar->setValue(1);
    bar->setSize(1);
  }
  // Emptied here so that a later opening whose text cannot be loaded shows a blank panel, not the
  // previous policy.
  SetContentString("");
  if (SceneObject* list = extraInfoPanel.get()) list->setActive(true);
  if (SceneObject* panel = showInfoPanel.get()) panel->setActive(false);
}

void ExtraInfoModule::SetContentString(const std::string& content) {
  if (Text* t = txtContent.get()) t->text = content;
}

}  // namespace nw::game
