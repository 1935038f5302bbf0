#pragma once
// What a camera sees of a level made of cells and portals (VisCell, VisPortal): the cell that holds the eye,
// and through each open portal in view the cell behind it, seen only through the part of the view the
// portal leaves (its rectangle on the screen, narrowed at every portal passed). A box belongs to every cell
// it touches: a wall or a floor slab between two rooms to both, a chair inside a room to that room only.
//
// Cells and portals are read again whenever one is enabled or disabled; a frame's work uses buffers kept
// from frame to frame and allocates nothing once they have grown.

#include <cstdint>
#include <vector>

#include "engine/render/geometry_utility.h"

namespace nw {

class Camera;

class PortalVisibility {
 public:
  enum class Seen {
    /// The box touches no cell (or the eye is in none): only the view frustum decides.
    Outside,
    /// It touches a seen cell inside what that cell's portals show.
    Visible,
    /// It touches cells, none of them seen there.
    Hidden,
  };

  /// Works out the cells `camera` sees now, through the portals open now. False when the eye is in no cell
  /// (or there are none): then every box reads Outside.
  bool update(const Camera& camera);
  /// For a box that the view frustum takes in.
  Seen test(const Bounds& box) const;
  /// Whether a light at `position` may shine on what is seen: it stands in a seen cell, in a cell one open
  /// portal away from a seen one, or in no cell (always when the eye is in none).
  bool lightMayShow(const Vec3& position) const;

  /// The ambient light of the cell holding `point`, or else of the eye's cell, when that cell has its own;
  /// false when neither has one (or the eye is in no cell).
  bool ambientAt(const Vec3& point, Color& out) const;

  /// Cells seen in the last update (0 when it found the eye in none).
  int cellsSeen() const { return seenCount_; }
  /// Index of the first cell holding `point`, or -1; indices follow VisRegistry::cells().
  int cellAt(const Vec3& point) const;
  /// Cells the index was read from; indices below this follow VisRegistry::cells().
  int cellCount() const { return static_cast<int>(cells_.size()); }
  /// The cells `box` touches (each once, in no set order), appended to `out`; valid from one update() to
  /// the next change of the cells.
  void cellsTouched(const Bounds& box, std::vector<int>& out) const;
  bool seen(int cell) const {
    return active_ && cell >= 0 && cell < static_cast<int>(seenStamp_.size()) && seenStamp_[cell] == stamp_;
  }

  /// Boxes are taken as this much larger on every side when finding the cells they touch, metres: a wall
  /// whose face lies on a cell's face belongs to it.
  static constexpr float kTouchMargin = 0.05f;

 private:
  struct Rect {
    float x0, x1, y0, y1;  // normalized device coordinates
  };
  struct Cell {
    Bounds box;
    std::vector<int> portals;
    bool ownAmbient = false;
    Color ambient;
  };
  struct Portal {
    int index;  // into VisRegistry::portals()
    int a, b;
    Bounds box;
  };
  struct Visit {
    int cell;
    Rect rect;
  };

  void rebuild();
  bool portalOpen(const Portal& p) const;
  /// The part of `within` the portal covers on the screen; false when it covers none of it.
  bool project(const Portal& p, const Rect& within, const FrustumPlanes& planes, Rect& out) const;
  FrustumPlanes planesOf(const Rect& r) const;
  void binRange(const Bounds& b, int& x0, int& x1, int& z0, int& z1) const;
  /// Calls `f(cell)` for every cell `box` touches, possibly more than once, until it returns true; whether
  /// it did.
  template <class F>
  bool anyTouched(const Bounds& box, F&& f) const;

  uint64_t builtGeneration_ = ~0ull;
  std::vector<Cell> cells_;
  std::vector<Portal> portals_;
  // A grid over x and z, each bin listing the cells that reach into it.
  float gridX_ = 0, gridZ_ = 0, bin_ = 4;
  int binsX_ = 0, binsZ_ = 0;
  std::vector<int> binStart_, binCells_;

  bool active_ = false;
  int eyeCell_ = -1;
  uint32_t stamp_ = 0;
  int seenCount_ = 0;
  std::vector<uint32_t> seenStamp_;
  std::vector<Rect> rect_;
  std::vector<FrustumPlanes> planes_;
  std::vector<Visit> stack_;
  float viewProj_[4][4] = {};
  Plane near_, far_;
  float nearW_ = 0;
};

}  // namespace nw
