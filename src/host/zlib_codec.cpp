/*
 * Runs checksum, packing and unpacking through zlib over whole buffers in memory. packBytes
 * records no length, so the caller has to keep the unpacked size and hand it to unpackBytes.
 */
#include "host/zlib_codec.h"

#include <zlib.h>

#include <climits>

std::uint32_t checksum32(std::span<const std::uint8_t> bytes, std::uint32_t start) {
  uLong crc = start;
  std::size_t at = 0;
  // crc32 takes its length as a uInt, so a longer span goes in pieces, each continuing from the
  // last result. An empty span returns `start`.
  while (at < bytes.size()) {
    const std::size_t part = bytes.size() - at < UINT_MAX ? bytes.size() - at : UINT_MAX;
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(part));
    at += part;
  }
  return static_cast<std::uint32_t>(crc);
}

bool packBytes(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& packed) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  packed.resize(size);
  // Level 1: a save is mostly empty event texts, which any level packs as well.
  if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1) != Z_OK)
    return false;
  // compressBound gave the worst-case room; compress2 has since set `size` to the bytes really
  // written.
  packed.resize(size);
  return true;
}

bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t size,
                 std::vector<std::uint8_t>& bytes) {
  bytes.assign(size + 1, 0);  // one spare byte tells a longer stream from an exact one
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = bytes.data();
  stream.avail_out = static_cast<uInt>(bytes.size());
  const int result = inflate(&stream, Z_FINISH);
  // For size 10 the buffer holds 11, so a stream making 11 bytes fails on total_out. Bytes left
  // after the stream's end fail too, as does a packed length the uInt cast would have cut.
  const bool exact = result == Z_STREAM_END && stream.total_out == size && stream.avail_in == 0 &&
                     packed.size() <= UINT_MAX;
  inflateEnd(&stream);
  bytes.resize(size);
  return exact;
}
