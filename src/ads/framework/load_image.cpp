/*
 * Fills image widgets with packaged pictures, going through one cache shared by the whole run.
 * awake serves the component's own widget and start the bridge's two loading screens; both call
 * apply directly when the picture is cached and otherwise start load, which ends in apply. apply
 * is also where a new picture enters the cache.
 */
#include "src/ads/framework/load_image.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/streaming_assets.h"
#include "engine/platform/web_request.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "src/ads/bridge/ad_empty.h"

namespace nw::game {

// The names are indexed by the enum's value, so their order must follow ImageType: Loading2 is 2
// and gives names[2].
std::span<const char* const> enumNames(ImageType) {
  static const char* const names[] = {"MainBG", "Loading1", "Loading2"};
  return names;
}

namespace {
std::string nameOf(ImageType type) { return enumNames(type)[static_cast<size_t>(type)]; }
}  // namespace

std::map<std::string, std::shared_ptr<Texture>>& LoadImage::textureCache() {
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  return cache;
}

std::string LoadImage::pictureAddress(const std::string& name) {
  const std::string path = StreamingAssets::locate(name + ".png");
  if (Application::platform() == RuntimePlatform::Android) return path;
  return "file://" + path;
}

bool LoadImage::Target::empty() const { return !image.get() && !raw.get(); }

// At most one of the two references gets set: a raw image is looked for only when the object has
// no Image.
LoadImage::Target LoadImage::targetOn(SceneObject& o) {
  Target t;
  t.image = o.getComponent<Image>();
  if (!t.image.get()) t.raw = o.getComponent<RawImage>();
  return t;
}

// White is the neutral tint, so it also lifts the black that awake puts on a waiting widget. The
// texture is moved into the cache last, since the widget needs it first; an entry already there is
// kept.
void LoadImage::apply(const Target& target, const std::string& name, std::shared_ptr<Texture> texture) {
  if (Image* image = target.image.get()) {
    image->setSprite(texture);
    image->color = Color::white();
  } else if (RawImage* raw = target.raw.get()) {
    raw->texture = texture;
    raw->color = Color::white();
  }
  auto& cache = textureCache();
  if (cache.count(name))
    Log::info(name + "图片已经存在, 从缓存中取");
  else
    cache[name] = std::move(texture);
}

void LoadImage::awake() {
  Target target = targetOn(gameObject());
  if (target.empty()) {
    Log::error("加载插图脚本未正确挂载到游戏对象上");
    return;
  }
  const std::string name = nameOf(imageType);
  auto& cache = textureCache();
  if (auto it = cache.find(name); it != cache.end()) {
    apply(target, name, it->second);
    return;
  }
  // Black hides the widget's old content until apply runs; after a failed load it stays black.
  if (Image* image = target.image.get()) image->color = Color(0, 0, 0, 1);
  if (RawImage* raw = target.raw.get()) raw->color = Color(0, 0, 0, 1);
  startRoutine(load(target, name));
}

void LoadImage::start() {
  AdEmpty* bridge = AdEmpty::Instance();
  if (!bridge) return;
  const std::pair<ImageType, SceneObject*> screens[] = {{ImageType::Loading1, bridge->Loading1.get()},
                                                        {ImageType::Loading2, bridge->Loading2.get()}};
  for (const auto& [type, screen] : screens) {
    // A screen that is unset or has no Image is passed over, and the other one is still handled.
    if (!screen) continue;
    Image* image = screen->getComponent<Image>();
    if (!image) continue;
    Target target;
    target.image = image;
    const std::string name = nameOf(type);
    if (auto it = textureCache().find(name); it != textureCache().end())
      apply(target, name, it->second);
    else
      startRoutine(load(target, name));
  }
}

// Target and name are taken by value because the routine outlives the call that started it.
Routine LoadImage::load(Target target, std::string name) {
  auto request = WebRequest::getTexture(pictureAddress(name));
  request->send();
  co_await request->wait();
  if (request->result() != WebResult::Success || !request->texture()) {
    Log::error(request->error());
    co_return;
  }
  // The widget may have gone during the wait, so the target is checked again before it is used.
  if (target.empty()) co_return;
  apply(target, name, std::make_shared<Texture>(*request->texture()));
}

}  // namespace nw::game
