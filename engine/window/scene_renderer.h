#pragma once
// Draws the 3D view of the loaded scene from the main camera: every active box renderer in view (through the
// level's open portals, when it has cells: PortalVisibility) with its material (colour × texture, plus
// emission), lit by the scene's point and spot lights and a torch held at the camera, with distance fog.
// Colours are treated as linear and shown through a gamma curve, so the dark palette keeps its shapes
// readable. DebugDraw's lines go over the view, against its depth.

#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/box_index.h"
#include "engine/render/portal_visibility.h"
#include "engine/window/debug_line_renderer.h"

namespace nw {

class TextureCache;

struct SceneLook {
  /// Light that reaches every surface, where the cell it stands in (or the eye's) has none of its own.
  Color ambient{0.02f, 0.02f, 0.028f};
  /// Colour everything fades to with distance, and the colour of empty space.
  Color fogColor{0.012f, 0.012f, 0.018f};
  /// Exponential fog: the share of a surface's colour left at distance d is exp(-(density · d)²).
  float fogDensity = 0.08f;
  /// A spot light at the main camera, along its view.
  bool torch = true;
  Color torchColor{1.0f, 0.92f, 0.78f};
  float torchIntensity = 1.3f;
  /// Metres.
  float torchRange = 16;
  /// Full cone angle, degrees.
  float torchAngle = 55;
};

class SceneRenderer {
 public:
  ~SceneRenderer();
  /// Needs a current OpenGL 3.3 context; false with the reason when the shaders do not build.
  bool init(TextureCache& textures, std::string& error);
  /// Draws the view into a framebuffer of its own (with depth) and then over the whole of the current one, of
  /// `width` x `height` pixels, which needs no depth buffer.
  void draw(int width, int height);
  /// Share of the window's width and height the 3D view is drawn at (0.4..1), then stretched to fill it;
  /// the UI is always drawn at full size.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  /// Box renderers drawn in the last frame (after culling).
  int drawnLastFrame() const { return drawn_; }
  /// Cells seen in the last frame; 0 when the eye was in none (then every box in the frustum is drawn).
  int cellsSeenLastFrame() const { return visibility_.cellsSeen(); }

  SceneLook look;
  /// Lights evaluated for one box at most, the torch included: the nearest that reach it.
  static constexpr int kMaxLights = 6;

 private:
  struct Uniforms {
    int viewProj, model, color, emission, texture, cameraPos, ambient, fogColor, fogFactor, torchPos,
        torchColor, torchFrame, torchCone, lightPos, lightDir, lightColor, lightCos;
  };
  /// A shader for one number of lamps, with or without the torch and a texture, linked on first use.
  struct Variant {
    unsigned program = 0;
    bool failed = false;
    Uniforms u{};
    unsigned frame = 0;  // the frame whose shared uniforms it holds
  };
  Variant* variant(bool torch, int lamps, bool textured, std::string* error = nullptr);
  /// The unit box cut into `pieces` along x, y and z, made on first use.
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;  // indices
  };
  const Mesh& mesh(const std::array<int, 3>& pieces);

  TextureCache* textures_ = nullptr;
  DebugLineRenderer debugLines_;
  PortalVisibility visibility_;
  BoxIndex boxes_;
  Variant variants_[2][2][kMaxLights + 1];  // [textured][torch][lamps]
  std::unordered_map<int, Mesh> meshes_;
  unsigned frame_ = 0;
  unsigned vao_ = 0;  // empty, for the stretch
  int drawn_ = 0;
  float renderScale_ = 1;
  unsigned fbo_ = 0, colorTexture_ = 0, depthBuffer_ = 0, stretch_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
  void drawView(int width, int height);
};

}  // namespace nw
