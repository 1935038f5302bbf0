#include "engine/window/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/window/box_mesh.h"
#include "engine/window/gl_program.h"
#include "engine/window/texture_cache.h"

namespace nw {
namespace {

constexpr int kMaxLights = SceneRenderer::kMaxLights;
/// How far below the eye the torch is held, metres.
constexpr float kTorchDrop = 0.15f;
/// Longest side of a box's pieces, metres: the fog worked out at their corners then stays within about a
/// level of 255 of the fog at each pixel.
constexpr float kPieceMetres = 2;

// The vertex shader works out what changes slowly over a surface at each corner of a box's pieces: the fog,
// the box's colour with the ambient light, emission and the fog's own colour. The fragment shader then reads
// no uniform but the texture and the lamps': in the software renderer a uniform read per fragment cost more
// than the same value interpolated. The torch's share is worked out per fragment, from values that
// interpolate exactly: its cone and its distance come from the direction out of the torch, whose tangents are
// linear on the screen; its facing from the distance along the surface's normal, linear in the world. The
// scene's lamps are per fragment too, as before.
const char* kVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogFactor;
out vec2 vUv;
// The box's colour under the ambient light, and what is added over the lit colour (emission, the fog's own
// colour) with the box's alpha, both through the fog.
out vec3 vAmbient;
out vec4 vAdded;
)";

const char* kVertexTorch = R"(uniform vec4 uTorchPos;   // w: 1 / range
uniform vec3 uTorchColor;
uniform vec3 uTorchFrame;  // tangents of the view's half angles across and up, the torch's drop below the eye
uniform vec2 uTorchCone;   // the cone's smoothstep over the cosine as scale and offset
out vec3 vTorch;           // the box's colour × the torch's, through the fog
out vec2 vTorchDepth;      // depth along the view / range, distance from the torch along the normal
noperspective out vec4 vTorchRay;  // tangents of the direction from the torch, 1 / depth, unused
noperspective out vec2 vTorchCone;
)";

const char* kVertexLamps = R"(out vec3 vWorld;
flat out vec3 vNormal;
out vec3 vTint;  // the box's colour through the fog
)";

const char* kVertexMain = R"(void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  mat3 m = mat3(uModel);
  vec3 normal = normalize(transpose(inverse(m)) * aNormal);
  // Textures tile once per metre over each face, whatever the box's size.
  vec3 size = vec3(length(m[0]), length(m[1]), length(m[2]));
  vec3 p = aPos * size;
  vec3 n = abs(aNormal);
  vUv = n.x > 0.5 ? p.zy : (n.y > 0.5 ? p.xz : p.xy);
  gl_Position = uViewProj * world;
  vec3 eye = world.xyz - uCameraPos;
  float fog = exp2(uFogFactor * dot(eye, eye));
  vec3 tint = uColor.rgb * fog;
  vAmbient = tint * uAmbient;
  vAdded = vec4(mix(uFogColor, uEmission, fog), uColor.a);
)";

// The view's depth is the clip position's w; a corner exactly in the eye's plane is moved off it.
const char* kVertexMainTorch = R"(  float w = abs(gl_Position.w) < 1e-6 ? 1e-6 : gl_Position.w;
  vTorch = tint * uTorchColor;
  vTorchDepth = vec2(gl_Position.w * uTorchPos.w, dot(normal, uTorchPos.xyz - world.xyz));
  vTorchRay = vec4(gl_Position.x * uTorchFrame.x / w, (gl_Position.y * uTorchFrame.y + uTorchFrame.z) / w,
                   1.0 / w, 0.0);
  vTorchCone = uTorchCone;
)";

const char* kVertexMainLamps = R"(  vWorld = world.xyz;
  vNormal = normal;
  vTint = tint;
)";

std::string vertexSource(bool torch, int lamps) {
  std::string s = kVertexHead;
  if (torch) s += kVertexTorch;
  if (lamps > 0) s += kVertexLamps;
  s += kVertexMain;
  if (torch) s += kVertexMainTorch;
  if (lamps > 0) s += kVertexMainLamps;
  return s + "}\n";
}

// The fragment shader comes in variants, one for each number of lamps, with or without the torch and a
// texture, each written out in straight lines: the software renderer runs a loop over a uniform count, or a
// branch on a uniform, several times slower than the same work unrolled.
const char* kFragmentHead = R"(#version 330 core
in vec2 vUv;
in vec3 vAmbient;
in vec4 vAdded;
out vec4 fragColor;
)";

const char* kFragmentTorch = R"(in vec3 vTorch;
in vec2 vTorchDepth;
noperspective in vec4 vTorchRay;
noperspective in vec2 vTorchCone;
// The torch's light over the box's colour: q is 1 + the squared tangent of the angle off its axis, so the
// angle's cosine is 1/√q and the distance from the torch depth · √q.
vec3 torchLight() {
  float q = 1.0 + dot(vTorchRay.xy, vTorchRay.xy);
  float r = inversesqrt(q);
  float cone = clamp(r * vTorchCone.x + vTorchCone.y, 0.0, 1.0);
  float fall = max(1.0 - vTorchDepth.x * q * r, 0.0);
  float facing = max(vTorchDepth.y * r * vTorchRay.z, 0.0);
  return vTorch * (facing * fall * fall * (cone * cone * (3.0 - 2.0 * cone)));
}
)";

const char* kFragmentLamps = R"(in vec3 vWorld;
flat in vec3 vNormal;
in vec3 vTint;
uniform vec4 uLightPos[6];
uniform vec3 uLightDir[6];
uniform vec3 uLightColor[6];
uniform vec2 uLightCos[6];
// A lamp's share at this fragment; a point light has a cone of cosines (-3, -2), which every direction
// passes.
vec3 lit(vec4 pos, vec3 dir, vec3 color, vec2 cosines) {
  vec3 toLight = pos.xyz - vWorld;
  float inv = inversesqrt(max(dot(toLight, toLight), 1e-8));
  vec3 l = toLight * inv;
  float fall = max(1.0 - pos.w / inv, 0.0);
  float cone = smoothstep(cosines.x, cosines.y, dot(-l, dir));
  return color * (max(dot(vNormal, l), 0.0) * fall * fall * cone);
}
)";

const char* kFragmentTexture = R"(uniform sampler2D uTexture;
)";

std::string fragmentSource(bool torch, int lamps, bool textured) {
  std::string s = kFragmentHead;
  if (torch) s += kFragmentTorch;
  if (lamps > 0) s += kFragmentLamps;
  if (textured) s += kFragmentTexture;
  s += "void main() {\n  vec3 light = vAmbient;\n";
  if (torch) s += "  light += torchLight();\n";
  if (lamps > 0) {
    s += "  vec3 lamps = vec3(0.0);\n";
    for (int i = 0; i < lamps; ++i) {
      const std::string k = "[" + std::to_string(i) + "]";
      s += "  lamps += lit(uLightPos" + k + ", uLightDir" + k + ", uLightColor" + k + ", uLightCos" + k +
           ");\n";
    }
    s += "  light += vTint * lamps;\n";
  }
  if (textured) s += "  vec3 t = texture(uTexture, vUv).rgb;\n  light *= t * t;\n";
  return s + "  fragColor = vec4(sqrt(max(light + vAdded.rgb, vec3(0.0))), vAdded.a);\n}\n";
}

// A smaller 3D view stretched over the window: a rectangle of two triangles that covers it, sampling the
// view bilinearly. The software renderer recognises an axis-aligned rectangle that only samples a
// blue-first texture into a window without a depth buffer, and scales it row by row instead of shading
// it pixel block by pixel block: at 0.7 of a 1280x720 window about 2 ms on two cores where one large
// triangle, or a texture with a sized format, took 4.5-5 ms.
const char* kStretchVertex = R"(#version 330 core
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
  vec2 p = kCorners[gl_VertexID];
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

Mat4 scaleTranslate(const Vec3& center, const Vec3& size) {
  Mat4 m;
  m.m[0][0] = size.x;
  m.m[1][1] = size.y;
  m.m[2][2] = size.z;
  m.m[3][0] = center.x;
  m.m[3][1] = center.y;
  m.m[3][2] = center.z;
  return m;
}

struct LightData {
  Vec3 pos, dir, color;
  float range;
  float cosOuter, cosInner;  // (-3, -2) for a point light
  float priority;
};

/// Squared distance from `p` to the nearest point of the box.
float sqrDistance(const Bounds& b, const Vec3& p) {
  const Vec3 lo = b.min(), hi = b.max();
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (auto& textured : variants_)
    for (auto& torch : textured)
      for (Variant& v : torch)
        if (v.program) glDeleteProgram(v.program);
  for (auto& [pieces, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
  }
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (stretch_) glDeleteProgram(stretch_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

void SceneRenderer::setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.4f, 1.0f); }

SceneRenderer::Variant* SceneRenderer::variant(bool torch, int lamps, bool textured, std::string* error) {
  Variant& v = variants_[textured ? 1 : 0][torch ? 1 : 0][std::clamp(lamps, 0, kMaxLights)];
  if (v.program) return &v;
  if (v.failed) return nullptr;
  std::string why;
  v.program = gl::linkProgram(vertexSource(torch, lamps).c_str(),
                              fragmentSource(torch, lamps, textured).c_str(), why);
  if (!v.program) {
    v.failed = true;
    if (error) {
      *error = why;
    } else {
      Log::error("3D view: " + why);
    }
    return nullptr;
  }
  auto loc = [&](const char* name) { return glGetUniformLocation(v.program, name); };
  v.u = {loc("uViewProj"),   loc("uModel"),      loc("uColor"),     loc("uEmission"),  loc("uTexture"),
         loc("uCameraPos"),  loc("uAmbient"),    loc("uFogColor"),  loc("uFogFactor"), loc("uTorchPos"),
         loc("uTorchColor"), loc("uTorchFrame"), loc("uTorchCone"), loc("uLightPos"),  loc("uLightDir"),
         loc("uLightColor"), loc("uLightCos")};
  return &v;
}

const SceneRenderer::Mesh& SceneRenderer::mesh(const std::array<int, 3>& pieces) {
  const int key = (pieces[0] * (kMaxBoxPieces + 1) + pieces[1]) * (kMaxBoxPieces + 1) + pieces[2];
  Mesh& m = meshes_[key];
  if (m.vao) return m;
  const BoxMesh box = cutBox(pieces);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.vertices.size() * sizeof(BoxMesh::Vertex)),
               box.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.indices.size() * sizeof(uint16_t)),
               box.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BoxMesh::Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BoxMesh::Vertex),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  m.count = static_cast<int>(box.indices.size());
  return m;
}

bool SceneRenderer::init(TextureCache& textures, std::string& error) {
  textures_ = &textures;
  // The usual one (a textured surface in the torch's light and one lamp's) built now, so a shader that does
  // not build shows at start.
  if (!variant(true, 1, true, &error)) return false;
  stretch_ = gl::linkProgram(kStretchVertex, kStretchFragment, error);
  if (!stretch_) return false;
  if (!debugLines_.init(error)) return false;
  // The stretch reads no vertex attributes; core OpenGL still wants a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
  return true;
}

void SceneRenderer::draw(int width, int height) {
  if (width <= 0 || height <= 0) {
    drawView(width, height);
    return;
  }
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * renderScale_));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * renderScale_));
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &colorTexture_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (w != fboWidth_ || h != fboHeight_) {
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // Kept in the window's own byte order (blue first). The unsized format lets the driver store it
    // exactly as given, which the stretch's fast path needs; a sized one (GL_RGB8, GL_RGBA8) is stored in
    // another order or with a swizzle, and the stretch then runs as a general shader.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    fboWidth_ = w;
    fboHeight_ = h;
  }
  drawView(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glUseProgram(stretch_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

void SceneRenderer::drawView(int width, int height) {
  drawn_ = 0;
  glViewport(0, 0, width, height);
  glClearColor(std::sqrt(look.fogColor.r), std::sqrt(look.fogColor.g), std::sqrt(look.fogColor.b), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera* camera = Camera::current();
  if (!camera || width <= 0 || height <= 0) return;
  camera->aspect = static_cast<float>(width) / static_cast<float>(height);
  const Transform& eye = camera->transform();
  const Vec3 eyePos = eye.position();
  const Mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
  const FrustumPlanes frustum = camera->frustumPlanes();
  visibility_.update(*camera);
  // Past this distance the fog leaves less than a 1/500 of a surface's colour: nothing there shows.
  const bool fogged = look.fogDensity > 0;
  const float fogEnd = fogged ? std::sqrt(std::log(500.0f)) / look.fogDensity : 0;

  // The torch, and the lamps that can reach what is in view, by how much of their range lies between them
  // and the eye.
  const float torchHalf = look.torchAngle * 0.5f * kDeg2Rad;
  const LightData torch{eyePos - eye.up() * kTorchDrop,
                        eye.forward(),
                        Vec3{look.torchColor.r, look.torchColor.g, look.torchColor.b} * look.torchIntensity,
                        look.torchRange,
                        std::cos(torchHalf),
                        std::cos(torchHalf * 0.6f),
                        -1};
  std::vector<LightData> lights;
  for (const Ref<Light>& ref : enabledLights()) {
    Light* light = ref.get();
    if (!light || light->intensity <= 0 || light->range <= 0) continue;
    const Transform& t = light->transform();
    const Vec3 pos = t.position();
    if (!GeometryUtility::testPlanesAABB(frustum, Bounds{pos, Vec3::one() * light->range})) continue;
    if (fogged && (pos - eyePos).magnitude() - light->range > fogEnd) continue;
    if (!visibility_.lightMayShow(pos)) continue;
    LightData d{pos,
                t.forward(),
                Vec3{light->color.r, light->color.g, light->color.b} * light->intensity,
                light->range,
                -3,
                -2,
                (pos - eyePos).magnitude() / light->range};
    if (light->type == LightType::Spot) {
      const float half = std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
      d.cosOuter = std::cos(half);
      d.cosInner = std::cos(half * 0.8f);
    }
    lights.push_back(d);
  }
  std::sort(lights.begin(), lights.end(),
            [](const LightData& a, const LightData& b) { return a.priority < b.priority; });

  ++frame_;
  // exp(-(density · d)²) as exp2 of the squared distance times this.
  const float fogFactor = -look.fogDensity * look.fogDensity / std::log(2.0f);

  struct Item {
    const MeshRenderer* renderer;
    Bounds bounds;
    unsigned texture;
    float distance;
    Color ambient;  // of the cell it stands in, else the view's
  };
  std::vector<Item> opaque, blended;
  // Only the boxes of the seen cells, those in no cell and those that move: the rest would read Hidden.
  const auto renderers = enabledMeshRenderers();
  for (const int slot : boxes_.select(visibility_)) {
    MeshRenderer* r = renderers[static_cast<size_t>(slot)].get();
    if (!r) continue;
    const Bounds b = r->bounds();
    if (!GeometryUtility::testPlanesAABB(frustum, b)) continue;
    if (fogged && (b.center - eyePos).magnitude() - b.extents.magnitude() > fogEnd) continue;
    if (visibility_.test(b) == PortalVisibility::Seen::Hidden) continue;
    const unsigned tex =
        r->material.texture.empty() ? 0 : textures_->named("textures", r->material.texture, true);
    Item item{r, b, tex, (b.center - eyePos).sqrMagnitude(), look.ambient};
    visibility_.ambientAt(b.center, item.ambient);
    (r->material.color.a < 0.999f ? blended : opaque).push_back(item);
  }
  // Nearest first: the depth test then throws away hidden surfaces before they are shaded.
  std::sort(opaque.begin(), opaque.end(),
            [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(blended.begin(), blended.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // Each box is shaded with the torch when it reaches the box and only the lamps whose range does, the
  // nearest first; its shader evaluates exactly that many.
  Variant* current = nullptr;
  unsigned bound = ~0u;
  unsigned boundMesh = 0;
  uint64_t uploaded = ~0ull;
  float pos[kMaxLights * 4], dir[kMaxLights * 3], col[kMaxLights * 3], cone[kMaxLights * 2];
  // The view's tangents per unit of the screen's x and y, for the torch's direction from the screen.
  const float tanHalfY = std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
  const float coneScale = 1 / std::max(torch.cosInner - torch.cosOuter, 1e-4f);
  auto drawItem = [&](const Item& item) {
    const bool torchHere = look.torch && sqrDistance(item.bounds, torch.pos) < torch.range * torch.range;
    uint64_t chosen = 0;
    int count = 0;
    const int most = kMaxLights - (torchHere ? 1 : 0);
    for (size_t i = 0; i < lights.size() && i < 64 && count < most; ++i) {
      const LightData& d = lights[i];
      if (sqrDistance(item.bounds, d.pos) >= d.range * d.range) continue;
      chosen |= 1ull << i;
      float* p = pos + count * 4;
      float* o = dir + count * 3;
      float* c = col + count * 3;
      p[0] = d.pos.x, p[1] = d.pos.y, p[2] = d.pos.z, p[3] = 1 / d.range;
      o[0] = d.dir.x, o[1] = d.dir.y, o[2] = d.dir.z;
      c[0] = d.color.x, c[1] = d.color.y, c[2] = d.color.z;
      cone[count * 2] = d.cosOuter;
      cone[count * 2 + 1] = d.cosInner;
      ++count;
    }
    Variant* v = variant(torchHere, count, item.texture != 0);
    if (!v) return;
    if (v != current) {
      current = v;
      uploaded = ~0ull;
      glUseProgram(v->program);
      if (v->frame != frame_) {
        v->frame = frame_;
        glUniformMatrix4fv(v->u.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        glUniform3f(v->u.cameraPos, eyePos.x, eyePos.y, eyePos.z);
        glUniform3f(v->u.fogColor, look.fogColor.r, look.fogColor.g, look.fogColor.b);
        glUniform1f(v->u.fogFactor, fogFactor);
        glUniform1i(v->u.texture, 0);
        if (torchHere) {
          glUniform4f(v->u.torchPos, torch.pos.x, torch.pos.y, torch.pos.z, 1 / torch.range);
          glUniform3f(v->u.torchColor, torch.color.x, torch.color.y, torch.color.z);
          glUniform3f(v->u.torchFrame, tanHalfY * camera->aspect, tanHalfY, kTorchDrop);
          glUniform2f(v->u.torchCone, coneScale, -torch.cosOuter * coneScale);
        }
      }
    }
    if (count > 0 && chosen != uploaded) {
      uploaded = chosen;
      glUniform4fv(v->u.lightPos, count, pos);
      glUniform3fv(v->u.lightDir, count, dir);
      glUniform3fv(v->u.lightColor, count, col);
      glUniform2fv(v->u.lightCos, count, cone);
    }
    const MeshRenderer& r = *item.renderer;
    const Mat4 model = r.transform().localToWorldMatrix() * scaleTranslate(r.center, r.size);
    glUniformMatrix4fv(v->u.model, 1, GL_FALSE, &model.m[0][0]);
    const Material& m = r.material;
    glUniform4f(v->u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(v->u.ambient, item.ambient.r, item.ambient.g, item.ambient.b);
    glUniform3f(v->u.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
    if (item.texture != bound) {
      bound = item.texture;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, item.texture);
    }
    // The box's sides in the world, each cut into pieces of at most kPieceMetres.
    std::array<int, 3> pieces{};
    for (int axis = 0; axis < 3; ++axis) {
      const float* c = model.m[axis];
      pieces[static_cast<size_t>(axis)] =
          piecesAlong(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), kPieceMetres);
    }
    const Mesh& box = mesh(pieces);
    if (box.vao != boundMesh) {
      boundMesh = box.vao;
      glBindVertexArray(box.vao);
    }
    glDrawElements(GL_TRIANGLES, box.count, GL_UNSIGNED_SHORT, nullptr);
    ++drawn_;
  };
  glDisable(GL_BLEND);
  for (const Item& item : opaque) drawItem(item);
  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : blended) drawItem(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  debugLines_.draw(viewProj);
}

}  // namespace nw
