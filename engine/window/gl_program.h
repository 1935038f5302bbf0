#pragma once
// Small helpers around OpenGL shader programs and textures (OpenGL 3.3 core through libepoxy).

#include <cstdint>
#include <string>

namespace nw::gl {

/// Compiles and links a vertex and a fragment shader; 0 with the compiler's message in `error` on failure.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
/// A 2D RGBA8 texture of `pixels` (rows from the top); mipmapped and repeating when `tiled`.
unsigned makeTexture(int width, int height, const uint8_t* pixels, bool tiled);

}  // namespace nw::gl
