/*
 * Turns the segments DebugDraw holds into coloured vertices and draws them twice over the finished
 * scene, once where the scene's depth hides them and once where it does not. init builds the
 * shader and the vertex layout; draw refills the buffer on each call and does nothing until the
 * shader has linked. The GL calls, the destructor's among them, need the context current.
 */
#include "engine/window/debug_line_renderer.h"

#include <epoxy/gl.h>

#include "engine/render/debug_draw.h"
#include "engine/window/gl_program.h"

namespace nw {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * uAlpha); }
)";

}  // namespace

DebugLineRenderer::~DebugLineRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool DebugLineRenderer::init(std::string& error) {
  program_ = gl::linkProgram(kVertex, kFragment, error);
  if (!program_) return false;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uAlpha_ = glGetUniformLocation(program_, "uAlpha");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Seven floats a vertex: the colour starts 12 bytes in, after the position. The vertex array
  // remembers vbo_, bound above, as the source.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void DebugLineRenderer::draw(const Mat4& viewProj) {
  const auto lines = DebugDraw::get().lines();
  if (lines.empty() || !program_) return;
  vertices_.clear();
  for (const DebugDraw::Line& l : lines) {
    const Color& c = l.color;
    vertices_.push_back({l.from.x, l.from.y, l.from.z, c.r, c.g, c.b, c.a});
    vertices_.push_back({l.to.x, l.to.y, l.to.z, c.r, c.g, c.b, c.a});
  }
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj.m[0][0]);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  const auto count = static_cast<GLsizei>(vertices_.size());
  glEnable(GL_DEPTH_TEST);
  // With depth writes on, the first pass would store the hidden parts' own depth, and the second
  // would then pass there and draw them at full colour.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Hidden parts first, faint; then the parts in view over them.
  glDepthFunc(GL_GREATER);
  glUniform1f(uAlpha_, 0.35f);
  glDrawArrays(GL_LINES, 0, count);
  glDepthFunc(GL_LEQUAL);
  glUniform1f(uAlpha_, 1.0f);
  glDrawArrays(GL_LINES, 0, count);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so leaving it off would keep the depth buffer from being cleared
  // for the next frame.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace nw
