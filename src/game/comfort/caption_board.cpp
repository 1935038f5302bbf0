/*
 * Turns the sounds playing in a frame into a stack of caption lines. lateUpdate() first calls
 * gather(), which matches each sound's clip to a caption, rates its loudness and direction at the
 * listener, merges repeats and leaves the loudest in shown_. It then writes shown_ to the Text
 * lines from the bottom up, and placeBackdrop() fits a box to the text just written. The two
 * halves meet in shown_, so it has to be complete before the first line is laid out.
 */
#include "src/game/comfort/caption_board.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "src/game/comfort/comfort_settings.h"

namespace nw::game {
namespace {

/// Below this share of its volume a sound is taken as not heard.
constexpr float kAudible = 0.02f;
/// Metres of height from which a sound is on another floor.
constexpr float kOtherFloor = 2.0f;
/// Pixels between two caption lines.
constexpr float kLineGap = 8;
/// Pixels the backdrop reaches beyond its text on each side.
constexpr float kBackdropMargin = 14;
/// The backdrop's opacity for a sound heard faintly and fully: never so faint that the text loses it.
constexpr float kBackdropFaint = 0.45f;
constexpr float kBackdropFull = 0.7f;

// An empty result for None is what tells lineText() to leave out both the arrow and the brackets.
const char* directionText(CaptionDirection d, ComfortLanguage language) {
  const bool zh = language == ComfortLanguage::Chinese;
  switch (d) {
    case CaptionDirection::None:
      return "";
    case CaptionDirection::Ahead:
      return zh ? "前方" : "ahead";
    case CaptionDirection::Left:
      return zh ? "左侧" : "left";
    case CaptionDirection::Right:
      return zh ? "右侧" : "right";
    case CaptionDirection::Behind:
      return zh ? "后方" : "behind";
    case CaptionDirection::Above:
      return zh ? "楼上" : "above";
    case CaptionDirection::Below:
      return zh ? "楼下" : "below";
  }
  return "";
}

/// "◀ Door opens (left)": the arrow for the side, the word for everything.
std::string lineText(const CaptionBoard::Shown& s) {
  const char* where = directionText(s.direction, ComfortSettings::language());
  if (!*where) return s.text;
  const char* arrow = s.direction == CaptionDirection::Left    ? "◀ "
                      : s.direction == CaptionDirection::Right ? "▶ "
                      : s.direction == CaptionDirection::Above ? "▲ "
                      : s.direction == CaptionDirection::Below ? "▼ "
                                                               : "";
  return std::string(arrow) + s.text + " (" + where + ")";
}

}  // namespace

// Height is judged first, so a sound 2 m up is Above however far to the side it lies. The rest
// works on the floor plane: with ears at the origin facing +z and their right along +x, a source
// at (3, 1, 4) flattens to length 5 and direction (0.6, 0, 0.8), which is 0.6 to the right and
// gives Right.
CaptionDirection captionDirection(const Vec3& source, const Transform& ears) {
  const Vec3 offset = source - ears.position();
  if (offset.y >= kOtherFloor) return CaptionDirection::Above;
  if (offset.y <= -kOtherFloor) return CaptionDirection::Below;
  const Vec3 flat{offset.x, 0, offset.z};
  // Closer than half a metre on the plane the side would flip with small movements, so none is
  // named.
  if (flat.magnitude() < 0.5f) return CaptionDirection::None;
  const Vec3 along = flat.normalized();
  const Vec3 forward = Vec3{ears.forward().x, 0, ears.forward().z}.normalized();
  const Vec3 right = Vec3{ears.right().x, 0, ears.right().z}.normalized();
  if (dot(along, forward) < -0.5f) return CaptionDirection::Behind;  // more than 120 degrees round
  const float side = dot(along, right);
  // 0.4 is the sine of about 24 degrees: within that of straight ahead a sound is Ahead, and from
  // there round to 120 degrees it is Left or Right.
  if (side > 0.4f) return CaptionDirection::Right;
  if (side < -0.4f) return CaptionDirection::Left;
  return CaptionDirection::Ahead;
}

// Searches the scene only when the remembered listener is gone or switched off; returns null when
// the search finds none.
const Transform* CaptionBoard::findEars() {
  AudioListener* listener = listener_.get();
  if (!listener || !listener->isActiveAndEnabled()) {
    listener = World::get().findObjectOfType<AudioListener>();
    listener_ = listener;
  }
  return listener ? &listener->transform() : nullptr;
}

void CaptionBoard::gather() {
  shown_.clear();
  // shown_ is already cleared here, so with captions off lateUpdate() finds no line in use and
  // hides them.
  if (!ComfortSettings::captionsOn()) return;
  const Transform* ears = findEars();
  AudioSystem::instance().playingSounds(playing_);
  for (const AudioSystem::PlayingSound& sound : playing_) {
    const AudioSource* source = sound.source.get();
    if (!source || !sound.clip) continue;
    const auto caption = std::find_if(captions.begin(), captions.end(),
                                      [&](const SoundCaption& c) { return c.clip == sound.clip->name; });
    if (caption == captions.end()) continue;
    // Without a spatial source or a listener the sound counts as flat: full strength and no
    // direction.
    const bool spatial = source->spatialBlend > 0 && ears;
    const float heard = spatial ? source->attenuationAt(ears->position()) : 1.0f;
    if (heard < kAudible) continue;
    Shown s{ComfortSettings::pick(caption->english, caption->chinese),
            spatial ? captionDirection(source->transform().position(), *ears) : CaptionDirection::None,
            heard};
    // The same sound twice (both leaves of a door) is one caption, as loud as the louder.
    auto same = std::find_if(shown_.begin(), shown_.end(),
                             [&](const Shown& o) { return o.text == s.text && o.direction == s.direction; });
    // Direction is part of the match, so one text heard from the left and from the right takes two
    // lines.
    if (same != shown_.end()) {
      same->heard = std::max(same->heard, s.heard);
    } else {
      shown_.push_back(std::move(s));
    }
  }
  // Loudest first, which puts it on the bottom line; equally loud captions keep the order in which
  // they were gathered.
  std::stable_sort(shown_.begin(), shown_.end(),
                   [](const Shown& a, const Shown& b) { return a.heard > b.heard; });
  // Cut only after sorting, so the faintest captions are the ones dropped when there are more than
  // lines.
  if (shown_.size() > lines.size()) shown_.resize(lines.size());
}

// Expects the line's text and font size to be set already, as the box is measured from them.
void CaptionBoard::placeBackdrop(size_t line, float y, float height) {
  Image* box = line < backdrops.size() ? backdrops[line].get() : nullptr;
  if (!box) return;
  const bool used = line < shown_.size();
  // Done before the early return below, so that a box is also hidden once its line goes unused.
  if (box->gameObject().activeSelf() != used) box->gameObject().setActive(used);
  const Text* text = line < lines.size() ? lines[line].get() : nullptr;
  if (!used || !text) return;
  if (measured_.size() < backdrops.size()) measured_.resize(backdrops.size());
  Measured& m = measured_[line];
  // The width is measured again only when the text or its size differs from the last measurement;
  // a change of loudness alone reuses it.
  if (m.text != text->text || m.size != static_cast<float>(text->fontSize)) {
    m.text = text->text;
    m.size = static_cast<float>(text->fontSize);
    m.width = measureTextWidth(*text, 1.0f);
  }
  // Half heard gives 0.45 + 0.25 * 0.5 = 0.575.
  box->color.a = kBackdropFaint + (kBackdropFull - kBackdropFaint) * shown_[line].heard;
  if (RectTransform* rt = box->getComponent<RectTransform>()) {
    rt->anchoredPosition.y = y;
    rt->sizeDelta = {m.width + 2 * kBackdropMargin, height};
  }
}

void CaptionBoard::lateUpdate() {
  gather();
  const float size = ComfortSettings::captionFontSize();
  float y = 0;
  // Runs to the longer of the two lists, so that a backdrop with no matching line is still visited
  // and hidden.
  for (size_t i = 0; i < std::max(lines.size(), backdrops.size()); ++i) {
    Text* text = i < lines.size() ? lines[i].get() : nullptr;
    const bool used = i < shown_.size();
    if (text && text->gameObject().activeSelf() != used) text->gameObject().setActive(used);
    if (!text || !used) {
      placeBackdrop(i, y, size + kLineGap);
      continue;
    }
    text->text = lineText(shown_[i]);
    text->fontSize = static_cast<int>(size);
    // Starts at 0.3 so a barely heard caption stays legible; half heard gives 0.65.
    text->color.a = 0.3f + 0.7f * shown_[i].heard;
    // Each line one text height above the last, so a larger size never runs two captions together.
    if (RectTransform* rt = text->getComponent<RectTransform>()) {
      rt->anchoredPosition.y = y;
      rt->sizeDelta.y = size + kLineGap;
    }
    placeBackdrop(i, y, size + kLineGap);
    // Only a line actually drawn moves y on: at size 28 the lines sit at 0, 36 and 72.
    y += size + kLineGap;
  }
}

}  // namespace nw::game
