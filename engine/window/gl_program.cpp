#include "engine/window/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace nw::gl {
namespace {

unsigned compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::vector<uint8_t> halve(int width, int height, const uint8_t* pixels, int& outWidth, int& outHeight) {
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  // Each texel of the smaller level averages the 2x2 block above it (a side of 1 repeats its row or column;
  // an odd side leaves its last row or column out, as the next level down is half of it rounded down).
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
  for (int y = 0; y < outHeight; ++y)
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = x * 2 * dx, y0 = y * 2 * dy;
      const uint8_t* p[4] = {pixels + (static_cast<size_t>(y0) * width + x0) * 4,
                             pixels + (static_cast<size_t>(y0) * width + x0 + dx) * 4,
                             pixels + (static_cast<size_t>(y0 + dy) * width + x0) * 4,
                             pixels + (static_cast<size_t>(y0 + dy) * width + x0 + dx) * 4};
      uint8_t* o = out.data() + (static_cast<size_t>(y) * outWidth + x) * 4;
      for (int c = 0; c < 4; ++c)
        o[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
    }
  return out;
}

unsigned makeTexture(int width, int height, const uint8_t* pixels, bool tiled) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (tiled) {
    // The smaller levels are made here rather than by glGenerateMipmap: a software renderer draws those with
    // shaders of its own, which it compiles on first use (a tenth of a second before the first frame).
    std::vector<uint8_t> level;
    const uint8_t* above = pixels;
    int w = width, h = height;
    for (int i = 1; w > 1 || h > 1; ++i) {
      int nw = 0, nh = 0;
      level = halve(w, h, above, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      w = nw;
      h = nh;
      above = level.data();
    }
    // Tiled surfaces are mostly seen from further than one texel a pixel: there the nearest texel of the
    // level that fits is as good as four blended, and a software renderer fetches a quarter as much.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return texture;
}

}  // namespace nw::gl
