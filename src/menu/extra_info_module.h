#pragma once
// The privacy information module: a list panel with three buttons, each opening one of the policy texts in
// a scrolling text panel. One module serves the whole run; it survives scene loads and a later copy removes
// itself.

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"

namespace nw::game {

class ExtraInfoModule : public Behaviour {
 public:
  NW_COMPONENT(ExtraInfoModule)
  /// The live module, without a search of the scene.
  static ExtraInfoModule* Instance() { return instance.get(); }

  template <class V>
  void reflect(V& v) {
    v("btnCloseExtraInfoPanel", btnCloseExtraInfoPanel);
    v("btnCloseShowInfoPanel", btnCloseShowInfoPanel);
    v("txtContent", txtContent);
    v("sbContentScrollbar", sbContentScrollbar);
  }

  void awake() override;

  /// Shows the list panel of the live module.
  void ShowExtraInfoPanel();
  /// Puts the policy text of the list button `buttonName` into the text panel and switches to it.
  void OpenShowInfoPanel(std::string_view buttonName);
  void CloseExtraInfoPanel();
  /// Back to the list, the text emptied and its scrollbar at the top.
  void CloseShowInfoPanel();
  /// Replaces the text panel's text.
  void SetContentString(const std::string& content);

  /// Resource path of the text a list button opens; empty for a name that opens none.
  static std::string_view textPathFor(std::string_view buttonName);

 private:
  static inline Ref<ExtraInfoModule> instance;

  Ref<Button> btnCloseExtraInfoPanel;
  Ref<Button> btnCloseShowInfoPanel;
  Ref<Text> txtContent;
  Ref<Scrollbar> sbContentScrollbar;
  Ref<SceneObject> extraInfoPanel;
  Ref<SceneObject> showInfoPanel;
};

}  // namespace nw::game
