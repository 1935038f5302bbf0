#pragma once
// Run-length coding of tile cache layers. Layers are mostly long runs of equal heights and areas, so this
// small coder keeps them compact while decoding much faster than a general compressor.
//
// A stream is a sequence of chunks: a control byte c < 128 followed by c + 1 literal bytes, or a control
// byte c >= 128 followed by one byte repeated c - 128 + 3 times.

#include <cstddef>
#include <cstdint>

struct dtTileCacheCompressor;

namespace nw {

/// Largest encoded size of `size` input bytes.
size_t rleMaxEncodedSize(size_t size);
/// Encodes `size` bytes into `out` (capacity `capacity`); returns the encoded size, 0 when it does not fit.
size_t rleEncode(const uint8_t* in, size_t size, uint8_t* out, size_t capacity);
/// Decodes into `out` (capacity `capacity`); false on a malformed stream or when it does not fit.
bool rleDecode(const uint8_t* in, size_t size, uint8_t* out, size_t capacity, size_t& written);

/// The run-length coder as the tile cache's compressor (one shared, stateless instance).
dtTileCacheCompressor& navLayerCompressor();

}  // namespace nw
