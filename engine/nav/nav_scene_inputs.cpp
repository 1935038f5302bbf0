/*
 * Walks the active scene objects and collects surface boxes, doorway volumes and one set of
 * settings, then checks them. Each surface's world bounds are kept beside the shared geometry, so
 * that a failed check can be traced to the object behind it. The check runs after all roots are
 * walked, because it needs the final settings and the whole level's bounds.
 */
#include "engine/nav/nav_scene_inputs.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_doorway.h"
#include "engine/nav/nav_limits.h"
#include "engine/nav/nav_surface.h"
#include "engine/scene/transform.h"

namespace nw {
namespace {
struct PlacedBox {
  const SceneObject* object;
  Vec3 min;
  Vec3 max;
};

struct Gatherer {
  NavSceneInputs& inputs;
  const SceneObject* settingsObject = nullptr;
  std::vector<PlacedBox> boxes;

  // An inactive object hides its whole subtree. Parents come before children and roots go in the
  // given order, which decides which enabled NavSettings is the first.
  void walk(const SceneObject& o) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
      if (auto* s = dynamic_cast<const NavSurface*>(c.get())) {
        if (s->enabled() && !s->destroyRequested()) addSurface(o, *s);
      } else if (auto* d = dynamic_cast<const NavDoorway*>(c.get())) {
        if (d->enabled() && !d->destroyRequested()) inputs.geometry.addDoorway(d->worldVolume());
      } else if (auto* n = dynamic_cast<const NavSettings*>(c.get())) {
        if (!settingsObject && n->enabled() && !n->destroyRequested()) {
          settingsObject = &o;
          inputs.settings = n->settings;
        }
      }
    }
    for (const auto& ch : o.children()) walk(*ch);
  }

  void addSurface(const SceneObject& o, const NavSurface& s) {
    // Index of the first float this box adds, three per vertex: with 24 floats stored before, its
    // first vertex is v[24] to v[26]. The bounds start from that vertex, so addBox must have
    // appended at least one.
    const size_t first = inputs.geometry.vertices().size();
    inputs.geometry.addBox(o.transform().localToWorldMatrix(), s.center, s.size, s.kind);
    const std::vector<float>& v = inputs.geometry.vertices();
    PlacedBox box{&o, {v[first], v[first + 1], v[first + 2]}, {v[first], v[first + 1], v[first + 2]}};
    for (size_t i = first; i < v.size(); i += 3) {
      box.min = {std::min(box.min.x, v[i]), std::min(box.min.y, v[i + 1]), std::min(box.min.z, v[i + 2])};
      box.max = {std::max(box.max.x, v[i]), std::max(box.max.y, v[i + 1]), std::max(box.max.z, v[i + 2])};
    }
    boxes.push_back(box);
  }

  // The box farthest from the middle of the others (by the median of their centres) is the one that
  // stretches the level.
  const PlacedBox& outlier() const {
    // Needs at least one box. The median ignores a single stray: centres at x = 0, 1, 2 and 500
    // give 2, so the box at 500 is farthest, at 498.
    std::vector<float> xs, ys, zs;
    for (const PlacedBox& b : boxes) {
      const Vec3 c = (b.min + b.max) * 0.5f;
      xs.push_back(c.x);
      ys.push_back(c.y);
      zs.push_back(c.z);
    }
    const auto median = [](std::vector<float>& v) {
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    const Vec3 middle{median(xs), median(ys), median(zs)};
    const PlacedBox* worst = &boxes.front();
    float worstDistance = -1;
    for (const PlacedBox& b : boxes) {
      const float d = distance((b.min + b.max) * 0.5f, middle);
      if (!(d <= worstDistance)) {  // a non-finite box is the worst of all
        worst = &b;
        worstDistance = d;
        // Comparisons with NaN are false, so without this stop the next box would replace the one
        // just found.
        if (!(d == d)) break;
      }
    }
    return *worst;
  }

  // Settings come first because the bounds checks use them. Only the first problem is kept.
  void check() {
    if (std::string p = navSettingsProblem(inputs.settings); !p.empty()) {
      // The defaults are in range, so a NavSettings gave these.
      inputs.problem =
          (settingsObject ? settingsObject->path() : std::string("(defaults)")) + ": NavSettings." + p;
      return;
    }
    if (boxes.empty()) return;
    for (const PlacedBox& b : boxes)
      if (std::string p = navBoundsProblem(b.min, b.max, inputs.settings); !p.empty()) {
        // A non-finite diagonal is blamed on the object's position, a finite one on the box size.
        const bool finite = std::isfinite(distance(b.min, b.max));
        inputs.problem = b.object->path() + (finite ? ": NavSurface.size: " : ": transform.position: ") + p;
        return;
      }
    // Each box passes alone here, but together they may still span too much; then the outlier's
    // position is named.
    Vec3 lo, hi;
    inputs.geometry.bounds(lo, hi);
    if (std::string p = navBoundsProblem(lo, hi, inputs.settings); !p.empty())
      inputs.problem = outlier().object->path() + ": transform.position: " + p;
  }
};
}  // namespace

NavSceneInputs gatherNavSceneInputs(const std::vector<SceneObject*>& roots) {
  NavSceneInputs inputs;
  Gatherer g{inputs};
  for (const SceneObject* root : roots) g.walk(*root);
  g.check();
  return inputs;
}

}  // namespace nw
