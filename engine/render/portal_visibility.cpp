/*
 * Finds the cells a camera sees by walking from the eye's cell through open portals, carrying a
 * screen rectangle that narrows on the way, and answers box, light and ambient queries from the
 * result. update() has to run first: it rebuilds the cell copies and the x/z grid when the
 * registry's generation has moved, does the walk, and leaves a rectangle and six planes for the
 * cells seen. Queries take a cell as seen when its stamp equals the current one, so a new frame
 * need not clear the old marks.
 */
#include "engine/render/portal_visibility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/vis_cell.h"

namespace nw {
namespace {

constexpr int kMaxBinsPerAxis = 256;
// A safety net for degenerate levels: a visit only goes on when it widens what a cell shows, which ends on
// its own, but not necessarily soon.
constexpr int kMaxVisits = 4096;

// The margin lets boxes that only meet face to face count: a cell of extent 5 and a wall of extent
// 0.1 with centres 5.1 apart pass, as 5.1 < 5.15.
bool overlaps(const Bounds& a, const Bounds& b, float margin) {
  const Vec3 d = a.center - b.center;
  const Vec3 r = a.extents + b.extents;
  return std::fabs(d.x) < r.x + margin && std::fabs(d.y) < r.y + margin && std::fabs(d.z) < r.z + margin;
}

bool contains(const Bounds& box, const Vec3& p) { return box.contains(p); }

}  // namespace

void PortalVisibility::rebuild() {
  builtGeneration_ = VisRegistry::generation();
  const auto cells = VisRegistry::cells();
  const auto portals = VisRegistry::portals();
  // One entry per registry slot, even for an empty reference, so that indices here and in
  // VisRegistry::cells() agree.
  cells_.assign(cells.size(), Cell{});
  for (size_t i = 0; i < cells.size(); ++i)
    if (const VisCell* c = cells[i].get()) {
      cells_[i].box = c->bounds();
      cells_[i].ownAmbient = c->ownAmbient;
      cells_[i].ambient = c->ambient;
    }
  portals_.clear();
  for (size_t i = 0; i < portals.size(); ++i) {
    const VisPortal* p = portals[i].get();
    if (!p) continue;
    int a = -1, b = -1;
    for (size_t k = 0; k < cells.size(); ++k) {
      // Keeps an unset cellA or cellB from being matched with the slot of a destroyed cell.
      if (cells[k].get() == nullptr) continue;
      if (p->cellA == cells[k].get()) a = static_cast<int>(k);
      if (p->cellB == cells[k].get()) b = static_cast<int>(k);
    }
    if (a < 0 || b < 0 || a == b) continue;  // a portal to a cell that is off leads nowhere
    // Places in portals_ and in the registry differ once a portal is skipped: with registry portal
    // 0 left out, portal 1 becomes entry 0 here and keeps 1 as its `index`.
    const int index = static_cast<int>(portals_.size());
    portals_.push_back({static_cast<int>(i), a, b, p->bounds()});
    cells_[static_cast<size_t>(a)].portals.push_back(index);
    cells_[static_cast<size_t>(b)].portals.push_back(index);
  }

  binsX_ = binsZ_ = 0;
  binStart_.clear();
  binCells_.clear();
  if (!cells_.empty()) {
    Vec3 lo = cells_[0].box.min(), hi = cells_[0].box.max();
    for (const Cell& c : cells_) {
      const Vec3 a = c.box.min(), b = c.box.max();
      lo = {std::min(lo.x, a.x), 0, std::min(lo.z, a.z)};
      hi = {std::max(hi.x, b.x), 0, std::max(hi.z, b.z)};
    }
    // Bins are at least 4 m and grow to stay within 256 per axis: a level 100 m wide gets 25 bins
    // of 4 m, one 2048 m wide gets 256 of 8 m.
    bin_ = std::max({4.0f, (hi.x - lo.x) / kMaxBinsPerAxis, (hi.z - lo.z) / kMaxBinsPerAxis});
    gridX_ = lo.x;
    gridZ_ = lo.z;
    binsX_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / bin_)));
    binsZ_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / bin_)));
    binsX_ = std::min(binsX_, kMaxBinsPerAxis);
    binsZ_ = std::min(binsZ_, kMaxBinsPerAxis);
    // Counts are stored one slot late, so the running sum turns them into starts: bins holding 2,
    // 0 and 3 cells give 0, 2, 2, 5. Bin i then owns binCells_ from binStart_[i] up to, not
    // including, binStart_[i + 1].
    binStart_.assign(static_cast<size_t>(binsX_ * binsZ_ + 1), 0);
    auto eachBin = [&](const Bounds& box, auto&& f) {
      int x0, x1, z0, z1;
      binRange(box, x0, x1, z0, z1);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) f(z * binsX_ + x);
    };
    for (const Cell& c : cells_) eachBin(c.box, [&](int bin) { ++binStart_[static_cast<size_t>(bin) + 1]; });
    for (size_t i = 1; i < binStart_.size(); ++i) binStart_[i] += binStart_[i - 1];
    binCells_.assign(static_cast<size_t>(binStart_.back()), 0);
    // Write positions are a copy, as binStart_ must keep the starts. Cells go in by rising index,
    // which cellAt relies on.
    std::vector<int> fill(binStart_.begin(), binStart_.end() - 1);
    for (size_t i = 0; i < cells_.size(); ++i)
      eachBin(cells_[i].box, [&](int bin) {
        binCells_[static_cast<size_t>(fill[static_cast<size_t>(bin)]++)] = static_cast<int>(i);
      });
  }
  // Stamp 0 means not seen: update() raises stamp_ to 1 before it marks a cell.
  seenStamp_.assign(cells_.size(), 0);
  rect_.assign(cells_.size(), Rect{});
  planes_.assign(cells_.size(), FrustumPlanes{});
  stamp_ = 0;
}

// Needs a grid with bins; callers check binsX_ first. Boxes beyond the grid are clamped into its
// edge bins. With gridX_ 0 and 4 m bins, a box from x 4.02 to 7 is widened to 3.97 to 7.05 and
// covers bins 0 and 1.
void PortalVisibility::binRange(const Bounds& b, int& x0, int& x1, int& z0, int& z1) const {
  const Vec3 lo = b.min(), hi = b.max();
  auto clampBin = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v)), 0, n - 1); };
  x0 = clampBin((lo.x - kTouchMargin - gridX_) / bin_, binsX_);
  x1 = clampBin((hi.x + kTouchMargin - gridX_) / bin_, binsX_);
  z0 = clampBin((lo.z - kTouchMargin - gridZ_) / bin_, binsZ_);
  z1 = clampBin((hi.z + kTouchMargin - gridZ_) / bin_, binsZ_);
}

int PortalVisibility::cellAt(const Vec3& point) const {
  if (binsX_ == 0) return -1;
  int x0, x1, z0, z1;
  binRange(Bounds{point, Vec3::zero()}, x0, x1, z0, z1);
  // Cells were stored with the same margin, so one that holds the point is listed in each bin
  // scanned here; the first hit therefore has the lowest index.
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const int bin = z * binsX_ + x;
      for (int k = binStart_[static_cast<size_t>(bin)]; k < binStart_[static_cast<size_t>(bin) + 1]; ++k) {
        const int c = binCells_[static_cast<size_t>(k)];
        if (contains(cells_[static_cast<size_t>(c)].box, point)) return c;
      }
    }
  return -1;
}

// Reads the live portal rather than a copy, so a door can open or shut without a rebuild. A
// destroyed portal counts as shut.
bool PortalVisibility::portalOpen(const Portal& p) const {
  const auto portals = VisRegistry::portals();
  const VisPortal* v =
      static_cast<size_t>(p.index) < portals.size() ? portals[static_cast<size_t>(p.index)].get() : nullptr;
  return v && v->open;
}

FrustumPlanes PortalVisibility::planesOf(const Rect& r) const {
  // A clip-space bound x >= x0·w is the plane (row0 - x0·row3)·(p, 1) >= 0, and so on for each edge.
  auto row = [&](int i) {
    return std::array<float, 4>{viewProj_[0][i], viewProj_[1][i], viewProj_[2][i], viewProj_[3][i]};
  };
  const auto r0 = row(0), r1 = row(1), r3 = row(3);
  auto plane = [](const std::array<float, 4>& a, float s, const std::array<float, 4>& b) {
    const Vec3 n{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
    const float len = n.magnitude();
    const float d = a[3] + s * b[3];
    // A zero normal cannot be scaled to unit length; a plane 1e9 m away takes its place and turns
    // away nothing of ordinary size.
    return len > 0 ? Plane{n * (1 / len), d / len} : Plane{{0, 1, 0}, 1e9f};
  };
  auto negated = [](std::array<float, 4> a) {
    for (float& v : a) v = -v;
    return a;
  };
  return {plane(r0, -r.x0, r3),
          plane(negated(r0), r.x1, r3),
          plane(r1, -r.y0, r3),
          plane(negated(r1), r.y1, r3),
          near_,
          far_};
}

bool PortalVisibility::project(const Portal& p, const Rect& within, const FrustumPlanes& planes,
                               Rect& out) const {
  if (!GeometryUtility::testPlanesAABB(planes, p.box)) return false;
  // Starts inside out, so the first corner sets all four edges.
  Rect r{1e9f, -1e9f, 1e9f, -1e9f};
  const Vec3 lo = p.box.min(), hi = p.box.max();
  for (int i = 0; i < 8; ++i) {
    const Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const float w = viewProj_[0][3] * c.x + viewProj_[1][3] * c.y + viewProj_[2][3] * c.z + viewProj_[3][3];
    if (w < nearW_) {
      // A corner at or behind the eye: the portal is about the eye itself, and shows all of `within`.
      out = within;
      return true;
    }
    const float x =
        (viewProj_[0][0] * c.x + viewProj_[1][0] * c.y + viewProj_[2][0] * c.z + viewProj_[3][0]) / w;
    const float y =
        (viewProj_[0][1] * c.x + viewProj_[1][1] * c.y + viewProj_[2][1] * c.z + viewProj_[3][1]) / w;
    r = {std::min(r.x0, x), std::max(r.x1, x), std::min(r.y0, y), std::max(r.y1, y)};
  }
  // Cut to what was visible so far: a portal across x -0.2 to 0.5 within -1 to 0.1 leaves -0.2 to
  // 0.1.
  out = {std::max(r.x0, within.x0), std::min(r.x1, within.x1), std::max(r.y0, within.y0),
         std::min(r.y1, within.y1)};
  return out.x0 < out.x1 && out.y0 < out.y1;
}

bool PortalVisibility::update(const Camera& camera) {
  if (builtGeneration_ != VisRegistry::generation()) rebuild();
  // Reset before the early return, so that with the eye in no cell the queries do not answer from
  // the last frame.
  active_ = false;
  seenCount_ = 0;
  const Vec3 eye = camera.transform().position();
  const int start = cellAt(eye);
  eyeCell_ = start;
  if (start < 0) return false;
  active_ = true;
  // When the counter wraps to 0, marks from long ago could equal new stamps, so they are wiped and
  // counting restarts at 1.
  if (++stamp_ == 0) {
    std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
    stamp_ = 1;
  }
  const Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) viewProj_[c][r] = viewProj.m[c][r];
  const FrustumPlanes frustum = camera.frustumPlanes();
  near_ = frustum[4];
  far_ = frustum[5];
  nearW_ = camera.nearClipPlane * 0.5f;

  stack_.clear();
  // The eye's own cell is seen through the whole screen, -1 to 1 both ways.
  stack_.push_back({start, {-1, 1, -1, 1}});
  int visits = 0;
  while (!stack_.empty() && visits < kMaxVisits) {
    const Visit v = stack_.back();
    stack_.pop_back();
    ++visits;
    const auto cell = static_cast<size_t>(v.cell);
    Rect& shown = rect_[cell];
    if (seenStamp_[cell] == stamp_) {
      // Nothing new to show. This also ends the step back through the portal just passed, whose
      // rectangle lies within what the previous cell already shows.
      if (v.rect.x0 >= shown.x0 && v.rect.x1 <= shown.x1 && v.rect.y0 >= shown.y0 && v.rect.y1 <= shown.y1)
        continue;
      // The union is one rectangle and may take in a gap: -0.5 to 0 joined with 0.2 to 0.6 gives
      // -0.5 to 0.6. That can only show too much.
      shown = {std::min(shown.x0, v.rect.x0), std::max(shown.x1, v.rect.x1), std::min(shown.y0, v.rect.y0),
               std::max(shown.y1, v.rect.y1)};
    } else {
      seenStamp_[cell] = stamp_;
      shown = v.rect;
      ++seenCount_;
    }
    // Goes on with this visit's own rectangle, not the union, so the gap is not carried into
    // further cells.
    const FrustumPlanes planes = planesOf(v.rect);
    for (int pi : cells_[cell].portals) {
      const Portal& p = portals_[static_cast<size_t>(pi)];
      if (!portalOpen(p)) continue;
      Rect through;
      if (!project(p, v.rect, planes, through)) continue;
      stack_.push_back({p.a == v.cell ? p.b : p.a, through});
    }
  }
  // Done after the walk, since a later visit may still widen a rectangle. Unseen cells keep old
  // planes, which test() skips by their stamp.
  for (size_t c = 0; c < cells_.size(); ++c)
    if (seenStamp_[c] == stamp_) planes_[c] = planesOf(rect_[c]);
  return true;
}

template <class F>
bool PortalVisibility::anyTouched(const Bounds& box, F&& f) const {
  if (binsX_ == 0) return false;
  int x0, x1, z0, z1;
  binRange(box, x0, x1, z0, z1);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const int bin = z * binsX_ + x;
      for (int k = binStart_[static_cast<size_t>(bin)]; k < binStart_[static_cast<size_t>(bin) + 1]; ++k) {
        const int c = binCells_[static_cast<size_t>(k)];
        if (overlaps(cells_[static_cast<size_t>(c)].box, box, kTouchMargin) && f(c)) return true;
      }
    }
  return false;
}

// One touched cell that shows the box is enough, so a wall between a seen and an unseen room can
// still be Visible.
PortalVisibility::Seen PortalVisibility::test(const Bounds& box) const {
  if (!active_) return Seen::Outside;
  bool touched = false;
  const bool visible = anyTouched(box, [&](int c) {
    touched = true;
    return seenStamp_[static_cast<size_t>(c)] == stamp_ &&
           GeometryUtility::testPlanesAABB(planes_[static_cast<size_t>(c)], box);
  });
  if (visible) return Seen::Visible;
  return touched ? Seen::Hidden : Seen::Outside;
}

void PortalVisibility::cellsTouched(const Bounds& box, std::vector<int>& out) const {
  const size_t first = out.size();
  anyTouched(box, [&](int c) {
    // Looks only at what this call appended; a cell already in `out` beforehand may be added
    // again.
    if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), c) == out.end())
      out.push_back(c);
    return false;
  });
}

bool PortalVisibility::ambientAt(const Vec3& point, Color& out) const {
  if (!active_) return false;
  // The point's cell goes first; the eye's cell serves when that one has no ambient of its own or
  // the point is in none.
  for (const int c : {cellAt(point), eyeCell_}) {
    if (c < 0 || !cells_[static_cast<size_t>(c)].ownAmbient) continue;
    out = cells_[static_cast<size_t>(c)].ambient;
    return true;
  }
  return false;
}

bool PortalVisibility::lightMayShow(const Vec3& position) const {
  if (!active_) return true;
  const int c = cellAt(position);
  if (c < 0 || seen(c)) return true;
  // Looks one portal further and no more, and regardless of whether that portal is in view, so
  // light from the next room can spill through a doorway.
  for (int pi : cells_[static_cast<size_t>(c)].portals) {
    const Portal& p = portals_[static_cast<size_t>(pi)];
    if (portalOpen(p) && seen(p.a == c ? p.b : p.a)) return true;
  }
  return false;
}

}  // namespace nw
