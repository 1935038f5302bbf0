/*
 * Fetches one workbook through ZURCloud and prints its characters as lines of text. The loading
 * panel follows the adverts' load event instead of the book's. ZURCloud only queues the fetch, so
 * OnLoad is not called before that reader has been initialised and has its answer.
 */
#include "src/ads/framework/test_ads.h"

#include "engine/core/text_format.h"
#include "engine/scene/weak_callback.h"
#include "engine/scene/world.h"
#include "src/ads/framework/zur_cloud.h"
#include "src/ads/framework/zur_hz_init.h"

namespace nw::game {

void TestAds::start() {
  if (SceneObject* panel = loadingPanel.get()) panel->setActive(true);
  ZURCloud::FetchBook(bookId, weakCallback(this, &TestAds::OnLoad));
  ZURHZinit::AddOnLoadListener(weakCallback(this, &TestAds::OnAdsLoad), this);
}

void TestAds::onDestroy() { ZURHZinit::RemoveOnLoadListener(this); }

// The panel closes whether or not the adverts loaded.
void TestAds::OnAdsLoad(bool) {
  if (SceneObject* panel = loadingPanel.get()) panel->setActive(false);
}

void TestAds::OnLoad(const std::string& id, bool success) {
  Text* text = charText.get();
  if (!success || id != bookId) {
    if (text) text->text = "Не удалось подключиться к облаку";
    return;
  }
  auto rows = ZURCloud::ReadSheet<CharInfo>(bookId, "characters");
  if (!text) return;
  // Clearing comes before the check on `rows`, so an unreadable sheet leaves the text blank
  // instead of showing old rows.
  text->text.clear();
  if (!rows) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    const CharInfo& row = (*rows)[i];
    text->text += std::to_string(i) + " - " + row.name + " (" + std::to_string(row.age) + ") <color=red>" +
                  formatFloat(row.health) + "</color>\n";
  }
}

// The callback is passed again because ZURCloud empties a book's callback list each time it
// answers.
void TestAds::UpdateData() { ZURCloud::FetchBook(bookId, weakCallback(this, &TestAds::OnLoad)); }

void TestAds::Restart() { World::get().loadScene(0); }

}  // namespace nw::game
