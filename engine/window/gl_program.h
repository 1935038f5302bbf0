#pragma once
// Small helpers around OpenGL shader programs and textures (OpenGL 3.3 core through libepoxy).

#include <cstdint>
#include <string>
#include <vector>

namespace nw::gl {

/// Compiles and links a vertex and a fragment shader; 0 with the compiler's message in `error` on failure.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
/// The next smaller mipmap level of an RGBA8 picture: each side halved (rounded down, at least 1), each texel
/// the rounded mean of the 2x2 block it covers.
std::vector<uint8_t> halve(int width, int height, const uint8_t* pixels, int& outWidth, int& outHeight);
/// A 2D RGBA8 texture of `pixels` (rows from the top); mipmapped and repeating when `tiled`.
unsigned makeTexture(int width, int height, const uint8_t* pixels, bool tiled);

}  // namespace nw::gl
