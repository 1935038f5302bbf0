#pragma once
// Draws the UI canvases over the 3D view: images (tint, sprite, fill amount and fill method), raw images,
// rich text (colour, bold, italic, size; wrapped to its rectangle and aligned), buttons darkened while
// pressed and greyed while not interactable, and the on-screen joystick with its knob. Everything goes
// into one vertex buffer a frame, drawn in canvas order. DebugDraw's labels go first, under the canvases:
// each a few lines of small text on a dim box, centred over its point as the main camera sees it.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/window/font.h"

namespace nw {

class TextureCache;
class Image;
class RawImage;
class Text;

class UiRenderer {
 public:
  ~UiRenderer();
  /// Needs a current OpenGL context; `fontPath` is the TrueType file (a .ttc collection is fine). A font that
  /// cannot be read is logged and text is left out; false only when the shaders do not build.
  bool init(TextureCache& textures, const std::string& fontPath, std::string& error);
  /// Draws every visible canvas element over a framebuffer of `width` x `height` pixels.
  void draw(int width, int height);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  struct Batch {
    unsigned texture;
    size_t first, count;
  };
  void quad(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Color& c, float skew = 0);
  void triangle(unsigned texture, const Vertex& a, const Vertex& b, const Vertex& c);
  void use(unsigned texture);
  void drawImage(const Image& image, const Rect& r, Color c);
  void drawRaw(const RawImage& image, const Rect& r);
  void drawText(const Text& text, const Rect& r, float scale);
  void drawDisc(const Rect& r, const Color& c);
  void drawDebugLabels(int width, int height);

  TextureCache* textures_ = nullptr;
  Font font_;
  unsigned program_ = 0, solid_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, disc_ = 0;
  int uScreen_ = -1, uTexture_ = -1, uSolidScreen_ = -1;
  std::vector<Vertex> vertices_;
  /// What the graphic being drawn is clipped to (a RectMask above it); empty for no clipping.
  std::optional<Rect> clip_;
  std::vector<Batch> batches_;
};

}  // namespace nw
