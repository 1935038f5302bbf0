#pragma once
// Reading a TrueType font file (.ttf, or the first face of a .ttc collection) as untrusted input. The glyph
// rasteriser trusts the offsets inside the file, so before it sees the bytes the header and every table
// record are checked to lie within them: a zero-length, truncated or foreign file is refused with one line.

#include <string>
#include <vector>

namespace nw {

/// Reads `path` into `bytes` and finds the first face's offset in it. False with `error` ("<path>: ...").
bool readFontFile(const std::string& path, std::vector<unsigned char>& bytes, int& faceOffset,
                  std::string& error);
/// The same check on bytes already in memory.
bool checkFontBytes(const std::vector<unsigned char>& bytes, int& faceOffset, std::string& why);

}  // namespace nw
