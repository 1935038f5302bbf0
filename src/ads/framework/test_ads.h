#pragma once
// The test screen of the remote sheets: lists the rows of the sheet "characters" of one workbook.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/ui/text.h"

namespace nw::game {

struct CharInfo {
  std::string name;
  int age = 0;
  float health = 0;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("age", age);
    v("health", health);
  }
};

class TestAds : public Behaviour {
 public:
  NW_COMPONENT(TestAds)
  Ref<SceneObject> loadingPanel;
  Ref<Text> charText;
  std::string bookId;

  template <class V>
  void reflect(V& v) {
    v("loadingPanel", loadingPanel);
    v("charText", charText);
    v("bookId", bookId);
  }

  void start() override;
  void onDestroy() override;

  void OnAdsLoad(bool ok);
  void OnLoad(const std::string& id, bool success);
  /// Button handlers: fetch the book again; back to the menu.
  void UpdateData();
  void Restart();
};

}  // namespace nw::game
