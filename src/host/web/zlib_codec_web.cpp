// The browser build has no zlib: the checksum is zlib's CRC-32, computed here, and packing
// goes through the browser's own zlib streams (CompressionStream "deflate"), so a save made
// on the desktop loads in the browser and the other way round.
#include <emscripten.h>

#include <array>
#include <cstdlib>

#include "host/zlib_codec.h"

namespace {

constexpr std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = crcTable();

// The packed bytes in memory of the program's own (free them), their count in *size.
// clang-format off
EM_ASYNC_JS(void*, bqDeflate, (const void* data, int size, int* packedSize), {
  try {
    const input = HEAPU8.slice(data, data + size);
    const stream = new Blob([input]).stream().pipeThrough(new CompressionStream('deflate'));
    const packed = new Uint8Array(await new Response(stream).arrayBuffer());
    const at = _malloc(packed.length + 1);
    HEAPU8.set(packed, at);
    HEAP32[packedSize >> 2] = packed.length;
    return at;
  } catch (error) {
    return 0;
  }
});
// clang-format on

// Unpacks into `out`, never more than `limit` bytes: the count, or -1 when the packed bytes
// are damaged or unpack to more.
// clang-format off
EM_ASYNC_JS(int, bqInflate, (const void* data, int size, void* out, int limit), {
  try {
    const input = HEAPU8.slice(data, data + size);
    const reader =
        new Blob([input]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
    let total = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) break;
      if (total + part.value.length > limit) {
        reader.cancel();
        return -1;
      }
      HEAPU8.set(part.value, out + total);
      total += part.value.length;
    }
    return total;
  } catch (error) {
    return -1;
  }
});
// clang-format on

}  // namespace

std::uint32_t checksum32(std::span<const std::uint8_t> bytes, std::uint32_t start) {
  std::uint32_t c = start ^ 0xFFFFFFFFu;
  for (std::uint8_t byte : bytes) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool packBytes(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& packed) {
  if (bytes.size() > 0x7FFFFFFF) return false;
  int size = 0;
  auto* at =
      static_cast<std::uint8_t*>(bqDeflate(bytes.data(), static_cast<int>(bytes.size()), &size));
  if (at == nullptr) return false;
  packed.assign(at, at + size);
  std::free(at);
  return true;
}

bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t size,
                 std::vector<std::uint8_t>& bytes) {
  if (packed.size() > 0x7FFFFFFF || size >= 0x7FFFFFFF) return false;
  bytes.assign(size + 1, 0);  // one spare byte tells a longer stream from an exact one
  const int made = bqInflate(packed.data(), static_cast<int>(packed.size()), bytes.data(),
                             static_cast<int>(size + 1));
  bytes.resize(size);
  return made >= 0 && static_cast<std::size_t>(made) == size;
}
