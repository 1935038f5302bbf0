#include "engine/window/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/window/gl_program.h"
#include "engine/window/texture_cache.h"

namespace nw {
namespace {

constexpr int kMaxLights = SceneRenderer::kMaxLights;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
flat out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  mat3 m = mat3(uModel);
  vNormal = normalize(transpose(inverse(m)) * aNormal);
  // Textures tile once per metre over each face, whatever the box's size.
  vec3 size = vec3(length(m[0]), length(m[1]), length(m[2]));
  vec3 p = aPos * size;
  vec3 n = abs(aNormal);
  vUv = n.x > 0.5 ? p.zy : (n.y > 0.5 ? p.xz : p.xy);
  gl_Position = uViewProj * world;
}
)";

// The fragment shader comes in variants, one for each number of lights and with or without a texture,
// each written out in straight lines: the software renderer runs a loop over a uniform count, or a branch
// on a uniform, several times slower than the same work unrolled.
const char* kFragmentHead = R"(#version 330 core
in vec3 vWorld;
flat in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogFactor;
uniform vec4 uLightPos[6];
uniform vec3 uLightDir[6];
uniform vec3 uLightColor[6];
uniform vec2 uLightCos[6];
out vec4 fragColor;
// A light's share at this fragment; a point light has a cone of cosines (-3, -2), which every direction
// passes.
vec3 lit(vec4 pos, vec3 dir, vec3 color, vec2 cosines) {
  vec3 toLight = pos.xyz - vWorld;
  float inv = inversesqrt(max(dot(toLight, toLight), 1e-8));
  vec3 l = toLight * inv;
  float fall = max(1.0 - pos.w / inv, 0.0);
  float cone = smoothstep(cosines.x, cosines.y, dot(-l, dir));
  return color * (max(dot(vNormal, l), 0.0) * fall * fall * cone);
}
void main() {
  vec3 base = uColor.rgb;
)";

const char* kFragmentTexture = R"(  vec3 t = texture(uTexture, vUv).rgb;
  base *= t * t;
)";

const char* kFragmentTail = R"(  vec3 c = base * light + uEmission;
  vec3 eye = vWorld - uCameraPos;
  c = mix(uFogColor, c, exp2(uFogFactor * dot(eye, eye)));
  fragColor = vec4(sqrt(max(c, vec3(0.0))), uColor.a);
}
)";

std::string fragmentSource(int lights, bool textured) {
  std::string s = kFragmentHead;
  if (textured) s += kFragmentTexture;
  s += "  vec3 light = uAmbient;\n";
  for (int i = 0; i < lights; ++i) {
    const std::string k = "[" + std::to_string(i) + "]";
    s +=
        "  light += lit(uLightPos" + k + ", uLightDir" + k + ", uLightColor" + k + ", uLightCos" + k + ");\n";
  }
  return s + kFragmentTail;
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

struct Vertex {
  float x, y, z, nx, ny, nz;
};

void unitCube(std::vector<Vertex>& v, std::vector<unsigned short>& idx) {
  // Each face: normal n and two in-plane axes a and b with a × b = -n, so every face turns the same way.
  const float faces[6][9] = {
      {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
      {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
  };
  for (const auto& f : faces) {
    const auto base = static_cast<unsigned short>(v.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
      v.push_back({0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]), 0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]),
                   0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]), f[0], f[1], f[2]});
    for (unsigned short i : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<unsigned short>(base + i));
  }
}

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
  for (auto& row : variants_)
    for (Variant& v : row)
      if (v.program) glDeleteProgram(v.program);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (stretch_) glDeleteProgram(stretch_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

void SceneRenderer::setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.4f, 1.0f); }

SceneRenderer::Variant* SceneRenderer::variant(int lights, bool textured, std::string* error) {
  Variant& v = variants_[textured ? 1 : 0][std::clamp(lights, 0, kMaxLights)];
  if (v.program) return &v;
  if (v.failed) return nullptr;
  std::string why;
  v.program = gl::linkProgram(kVertex, fragmentSource(lights, textured).c_str(), why);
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
  v.u = {loc("uViewProj"),  loc("uModel"),      loc("uColor"),    loc("uEmission"),  loc("uTexture"),
         loc("uCameraPos"), loc("uAmbient"),    loc("uFogColor"), loc("uFogFactor"), loc("uLightPos"),
         loc("uLightDir"),  loc("uLightColor"), loc("uLightCos")};
  return &v;
}

bool SceneRenderer::init(TextureCache& textures, std::string& error) {
  textures_ = &textures;
  // The usual one (a textured surface in the torch's and one more light) built now, so a shader that does
  // not build shows at start.
  if (!variant(2, true, &error)) return false;
  stretch_ = gl::linkProgram(kStretchVertex, kStretchFragment, error);
  if (!stretch_) return false;
  if (!debugLines_.init(error)) return false;
  std::vector<Vertex> vertices;
  std::vector<unsigned short> indices;
  unitCube(vertices, indices);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &ebo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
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

  // The lights that can reach what is in view, by how much of their range lies between them and the eye;
  // the torch always, first.
  std::vector<LightData> lights;
  if (look.torch) {
    const float half = look.torchAngle * 0.5f * kDeg2Rad;
    lights.push_back({eyePos - eye.up() * 0.15f, eye.forward(),
                      Vec3{look.torchColor.r, look.torchColor.g, look.torchColor.b} * look.torchIntensity,
                      look.torchRange, std::cos(half), std::cos(half * 0.6f), -1});
  }
  const size_t sceneFirst = lights.size();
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
  std::sort(lights.begin() + static_cast<std::ptrdiff_t>(sceneFirst), lights.end(),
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
  for (const Ref<MeshRenderer>& ref : enabledMeshRenderers()) {
    MeshRenderer* r = ref.get();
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
  glBindVertexArray(vao_);
  // Each box is shaded with only the lights whose range reaches it, the nearest first (the torch always
  // heads the list); its shader evaluates exactly that many.
  Variant* current = nullptr;
  unsigned bound = ~0u;
  uint64_t uploaded = ~0ull;
  float pos[kMaxLights * 4], dir[kMaxLights * 3], col[kMaxLights * 3], cone[kMaxLights * 2];
  auto drawItem = [&](const Item& item) {
    uint64_t chosen = 0;
    int count = 0;
    for (size_t i = 0; i < lights.size() && i < 64 && count < kMaxLights; ++i) {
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
    Variant* v = variant(count, item.texture != 0);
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
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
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
