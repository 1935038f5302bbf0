/*
 * Packs bytes into the chunks nav_rle.h describes and unpacks them, and wraps both for Detour's
 * tile cache. The encoder goes through the input once, switching between run and literal chunks by
 * what runAt reports; the decoder follows the control bytes. Neither keeps state between calls.
 */
#include "engine/nav/nav_rle.h"

#include <DetourStatus.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>

namespace nw {
namespace {
constexpr size_t kMaxLiteral = 128;
constexpr size_t kMinRun = 3;
// The control byte sets this limit: a run of 130 is written as 128 + 130 - 3 = 255, the largest
// byte.
constexpr size_t kMaxRun = 127 + kMinRun;

size_t runAt(const uint8_t* in, size_t size, size_t i) {
  size_t n = 1;
  while (i + n < size && n < kMaxRun && in[i + n] == in[i]) ++n;
  return n;
}

class RleCompressor : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override {
    return static_cast<int>(rleMaxEncodedSize(static_cast<size_t>(bufferSize)));
  }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    const size_t n = rleEncode(buffer, static_cast<size_t>(bufferSize), compressed,
                               static_cast<size_t>(maxCompressedSize));
    // An empty input also encodes to 0 bytes, so 0 means failure only when there was input.
    if (n == 0 && bufferSize > 0) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    *compressedSize = static_cast<int>(n);
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    size_t written = 0;
    if (compressedSize < 0 || maxBufferSize < 0 ||
        !rleDecode(compressed, static_cast<size_t>(compressedSize), buffer,
                   static_cast<size_t>(maxBufferSize), written))
      return DT_FAILURE | DT_INVALID_PARAM;
    *bufferSize = static_cast<int>(written);
    return DT_SUCCESS;
  }
};
}  // namespace

// The worst case is all literals, one control byte per 128: 128 distinct bytes take 129 and the
// bound gives 130. A shorter literal chunk inside the stream is followed by a run, which saves at
// least the byte its control cost.
size_t rleMaxEncodedSize(size_t size) { return size + size / kMaxLiteral + 1; }

size_t rleEncode(const uint8_t* in, size_t size, uint8_t* out, size_t capacity) {
  size_t o = 0;
  size_t i = 0;
  while (i < size) {
    const size_t run = runAt(in, size, i);
    if (run >= kMinRun) {
      if (o + 2 > capacity) return 0;
      out[o++] = static_cast<uint8_t>(128 + run - kMinRun);
      out[o++] = in[i];
      i += run;
      continue;
    }
    size_t start = i;
    size_t len = 0;
    // Runs of one or two stay among the literals, since a run chunk takes two bytes itself.
    while (i < size && len < kMaxLiteral && runAt(in, size, i) < kMinRun) {
      ++i;
      ++len;
    }
    if (o + 1 + len > capacity) return 0;
    out[o++] = static_cast<uint8_t>(len - 1);
    std::memcpy(out + o, in + start, len);
    o += len;
  }
  return o;
}

bool rleDecode(const uint8_t* in, size_t size, uint8_t* out, size_t capacity, size_t& written) {
  size_t o = 0;
  size_t i = 0;
  while (i < size) {
    const uint8_t c = in[i++];
    if (c < 128) {
      const size_t len = size_t{c} + 1;
      if (i + len > size || o + len > capacity) return false;
      std::memcpy(out + o, in + i, len);
      i += len;
      o += len;
    } else {
      const size_t len = size_t{c} - 128 + kMinRun;
      // A run needs its value byte still in the input, hence the test of i before reading.
      if (i >= size || o + len > capacity) return false;
      std::memset(out + o, in[i++], len);
      o += len;
    }
  }
  written = o;
  return true;
}

dtTileCacheCompressor& navLayerCompressor() {
  static RleCompressor compressor;
  return compressor;
}

}  // namespace nw
