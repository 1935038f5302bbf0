#pragma once
// Draws DebugDraw's line segments into the 3D view after the scene, against the scene's depth: the parts
// in view at full colour, the parts behind walls and floors at a third of their opacity, so what lies in
// another room still shows without hiding what is in front.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace nw {

class DebugLineRenderer {
 public:
  ~DebugLineRenderer();
  /// Needs a current OpenGL 3.3 context; false with the reason when the shader does not build.
  bool init(std::string& error);
  /// Draws the lines into the bound framebuffer, whose depth buffer holds the scene seen through
  /// `viewProj`. Nothing when there are none.
  void draw(const Mat4& viewProj);

 private:
  struct Vertex {
    float x, y, z;
    float r, g, b, a;
  };
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int uViewProj_ = -1, uAlpha_ = -1;
  /// Kept between frames, so a frame of the same size allocates nothing.
  std::vector<Vertex> vertices_;
};

}  // namespace nw
