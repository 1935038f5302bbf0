/*
 * Keeps a set of UI panels in step with the adverts that the desktop activity says are open. Each
 * frame beginFrame() asks for that list, builds a panel for an id it has not shown, refreshes the
 * countdowns and destroys panels whose id has left the list. The activity alone decides what is
 * open: a close button only tells it to close an advert, and the panel goes on a later pass.
 */
#include "app/runner/stand_in_advert_view.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/clock.h"
#include "engine/platform/desktop_activity.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace nw::runner {
namespace {

// Adds the layout rectangle. With the anchors apart, `size` is added to the span between them, so
// {0, 0} over {0, 0} to {1, 1} fills the parent; with equal anchors it is the size itself.
RectTransform* place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rect = o.addComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

Text* label(SceneObject& parent, const char* name, const std::string& s, int size, Vec2 anchorMin,
            Vec2 anchorMax, Vec2 position, Vec2 extent, Color colour) {
  SceneObject* o = World::get().createObject(name, &parent.transform());
  place(*o, anchorMin, anchorMax, {0.5f, 0.5f}, position, extent);
  auto* text = o->addComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = colour;
  return text;
}

}  // namespace

SceneObject* StandInAdvertView::canvas() {
  // A canvas marked for destruction can still be reached through the reference, so it counts as
  // gone and a new one is made.
  if (SceneObject* c = canvas_.get(); c && !c->destroyRequested()) return c;
  SceneObject* c = World::get().createObject("StandInAdverts");
  place(*c, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* canvas = c->addComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;
  World::get().dontDestroyOnLoad(c);
  canvas_ = c;
  return c;
}

// Builds one panel under the shared canvas. `countdown` is set only for a covering advert and
// otherwise stays as passed in, which beginFrame() relies on to skip the small panels.
SceneObject* StandInAdvertView::build(int id, bool covers, const std::string& caption, Ref<Text>& countdown) {
  SceneObject* root = canvas();
  SceneObject* panel = World::get().createObject("StandInAdvert" + std::to_string(id), &root->transform());
  auto* backdrop = panel->addComponent<Image>();
  backdrop->raycastTarget = true;
  const Color ink{0.95f, 0.93f, 0.88f, 1};
  Vec2 closeAt, closeSize;
  if (covers) {
    place(*panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->color = Color(0.08f, 0.16f, 0.30f, 1);
    label(*panel, "Caption", caption, 44, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1100, 70}, ink);
    label(*panel, "Note", "桌面替身广告  desktop stand-in advert", 22, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20},
          {1100, 40}, Color(0.7f, 0.75f, 0.85f, 1));
    countdown = label(*panel, "Countdown", "", 26, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {600, 40}, ink);
    closeAt = {-24, -24};
    closeSize = {64, 64};
  } else {
    place(*panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -6}, {440, 56});
    backdrop->color = Color(0.08f, 0.16f, 0.30f, 0.92f);
    // The caption is 440 - 64 = 376 wide and its centre sits 24 left of the middle, so it spans 8
    // to 384. The close button spans 388 to 436, leaving the two clear of each other.
    label(*panel, "Caption", caption, 20, {0, 0}, {1, 1}, {-24, 0}, {-64, 0}, ink);
    closeAt = {-4, -4};
    closeSize = {48, 48};
  }
  SceneObject* close = World::get().createObject("StandInAdvertClose", &panel->transform());
  place(*close, {1, 1}, {1, 1}, {1, 1}, closeAt, closeSize);
  close->addComponent<Image>()->color = Color(0, 0, 0, 0.55f);
  auto* button = close->addComponent<Button>();
  label(*close, "CloseMark", "×", 30, {0, 0}, {1, 1}, {0, 0}, {0, 0}, ink);
  // Captures the id by value and looks the activity up at the press, since the click comes long
  // after build() has returned.
  button->onClick.add([id] {
    if (auto stand = std::dynamic_pointer_cast<DesktopActivity>(PlatformServices::activity()))
      stand->closeAdvert(id);
  });
  return panel;
}

void StandInAdvertView::beginFrame() {
  // Null when the current activity is of another kind; `open` then stays empty and the last loop
  // removes every panel.
  auto stand = std::dynamic_pointer_cast<DesktopActivity>(PlatformServices::activity());
  const double now = Time::realtimeSinceStartup();
  // A world reset took the canvas and its panels: show afresh what is open.
  if (SceneObject* c = canvas_.get(); !c || c->destroyRequested()) shown_.clear();
  std::set<int> open;
  if (stand) {
    for (const StandInAdvert& advert : stand->openAdverts(now)) {
      open.insert(advert.id);
      // Indexing adds an empty entry for a new id, so its null panel leads to a build, as does a
      // panel that was lost.
      Shown& s = shown_[advert.id];
      if (!s.panel.get()) {
        Ref<Text> countdown;
        SceneObject* panel = build(advert.id, advert.coversWindow(), advert.caption(), countdown);
        s = {panel, countdown};
      }
      // Rounded up: 4.2 s left reads "5 s".
      if (Text* t = s.countdown.get())
        t->text = std::to_string(static_cast<int>(std::ceil(advert.closesAt - now))) + " s";
    }
  }
  // The step is taken inside the loop because erase() already returns the next entry.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (open.count(it->first)) {
      ++it;
      continue;
    }
    if (SceneObject* panel = it->second.panel.get()) World::get().destroy(panel);
    it = shown_.erase(it);
  }
}

}  // namespace nw::runner
