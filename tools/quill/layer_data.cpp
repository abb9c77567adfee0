/*
 * Reads and writes the tile ids of a map layer as text. decodeCsv parses the numbers directly;
 * decodeBase64 goes from text to packed bytes, unpacks them if a compression is named, and joins
 * each four bytes into an id. The caller's tile count bounds the unpacking and must be matched
 * exactly at the end. encodeBase64Zlib goes the opposite way. Failures come back as false with a
 * reason, except from base64Decode, whose caller words it.
 */
#include "layer_data.h"

#include <zlib.h>

#include <cstring>
#ifdef QUILL_HAVE_ZSTD
#include <zstd.h>
#include <zstd_errors.h>
#endif

namespace {

// A character's place here is its 6-bit value; base64Value is the inverse and must agree with it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string inflatesPast(std::size_t tiles) {
  return "the layer data inflates to more than the " + std::to_string(tiles) +
         " tiles the layer has";
}

// Inflates a whole zlib (windowBits 15) or gzip (15 + 16) stream, expecting `want` bytes.
bool inflateAll(const std::vector<std::uint8_t>& in, int windowBits, std::size_t want,
                std::vector<std::uint8_t>& out, std::string& error) {
  z_stream stream;
  // Zeroed allocator fields make zlib use its own memory functions, and they must be set before
  // inflateInit2.
  std::memset(&stream, 0, sizeof stream);
  if (inflateInit2(&stream, windowBits) != Z_OK) {
    error = "cannot start decompressing";
    return false;
  }
  out.assign(want + 1, 0);  // one spare byte shows data that is too long
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // The whole input and output are given at once, so one call is enough: Z_STREAM_END means the
  // stream ended and fitted.
  int result = inflate(&stream, Z_FINISH);
  std::size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // Z_BUF_ERROR has two causes. If the spare byte was filled, the stream is longer than the layer,
  // and the message below says so. Otherwise the input ran out, which is reported as cut short.
  // For one tile the buffer has 5 bytes, so a stream of 8 stops with 5 produced, more than the 4
  // wanted.
  if (result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced > want)) {
    error = stream.msg ? std::string("the compressed data is damaged: ") + stream.msg
                       : std::string("the compressed data is damaged or cut short");
    return false;
  }
  if (produced > want) {
    // `want` is in bytes and a tile takes four.
    error = inflatesPast(want / 4);
    return false;
  }
  // Fewer bytes than wanted still pass here; idsFromBytes refuses them by its exact count.
  out.resize(produced);
  return true;
}

bool idsFromBytes(const std::vector<std::uint8_t>& bytes, std::size_t count,
                  std::vector<std::uint32_t>& gids, std::string& error) {
  if (bytes.size() != count * 4) {
    error = "the layer data holds " + std::to_string(bytes.size() / 4) +
            " tiles, but the layer has " + std::to_string(count);
    return false;
  }
  gids.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Joined byte by byte, lowest first, so the result does not depend on the machine's byte
    // order: 01 02 00 00 gives 513.
    gids[i] = static_cast<std::uint32_t>(bytes[i * 4]) |
              static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8 |
              static_cast<std::uint32_t>(bytes[i * 4 + 2]) << 16 |
              static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24;
  }
  return true;
}

}  // namespace

// Reads numbers separated by commas, with blanks allowed around them. A comma after the last
// number is accepted, as the loop ends when nothing follows it, and empty text gives no ids, which
// is right only for a count of 0.
bool LayerData::decodeCsv(std::string_view text, std::size_t count,
                          std::vector<std::uint32_t>& gids, std::string& error) {
  gids.clear();
  gids.reserve(count);
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (;;) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i >= text.size()) break;
    // 64 bits wide, so that a number too large for an id is seen at the digit that passes the
    // limit, before anything wraps.
    std::uint64_t value = 0;
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (value > 0xFFFFFFFFull) {
        error = "tile " + std::to_string(gids.size() + 1) + " of the layer data is too large";
        return false;
      }
      ++i;
    }
    // No digit was read: this catches letters, a minus sign and a second comma in a row.
    if (i == start) {
      error = "the layer data holds '" + std::string(1, text[i]) + "' where a tile number belongs";
      return false;
    }
    gids.push_back(static_cast<std::uint32_t>(value));
    while (i < text.size() && blank(text[i])) ++i;
    if (i < text.size()) {
      if (text[i] != ',') {
        error = "the layer data holds '" + std::string(1, text[i]) + "' where a comma belongs";
        return false;
      }
      ++i;
    }
  }
  if (gids.size() != count) {
    error = "the layer data holds " + std::to_string(gids.size()) + " tiles, but the layer has " +
            std::to_string(count);
    return false;
  }
  return true;
}

// Collects six bits a character and gives out a byte whenever eight are there. "TQ==" puts in 19
// and 16, which make 1232 in 12 bits; shifted down by 4 that is 77, and the four bits left over
// are dropped.
bool LayerData::base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint32_t buffer = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int v = base64Value(c);
    // Once a "=" has been seen, only blanks and further "=" may follow.
    if (v < 0 || padding) return false;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  return true;
}

std::string LayerData::base64Encode(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Each group of three bytes, even one only begun, gives four characters: 4 bytes make 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes of the last group count as zero bits, and "=" stands for each character that
    // would hold nothing else. The single byte 77 gives "TQ==".
    std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    text += kAlphabet[(v >> 18) & 63];
    text += kAlphabet[(v >> 12) & 63];
    text += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return text;
}

bool LayerData::decodeBase64(std::string_view text, std::string_view compression, std::size_t count,
                             std::vector<std::uint32_t>& gids, std::string& error) {
  std::vector<std::uint8_t> packed;
  if (!base64Decode(text, packed)) {
    error = "the layer data is not valid base64";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (compression.empty()) {
    bytes = std::move(packed);
  } else if (compression == "zlib") {
    if (!inflateAll(packed, 15, count * 4, bytes, error)) return false;
  } else if (compression == "gzip") {
    if (!inflateAll(packed, 15 + 16, count * 4, bytes, error)) return false;
  } else if (compression == "zstd") {
#ifdef QUILL_HAVE_ZSTD
    // One byte more than the layer needs, for the same reason as in inflateAll.
    bytes.assign(count * 4 + 1, 0);
    std::size_t got = ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
    if (ZSTD_isError(got)) {
      // Data longer than even the spare byte allows fails with this code, so it gets the message
      // about too many tiles and not the one about damage.
      error = ZSTD_getErrorCode(got) == ZSTD_error_dstSize_tooSmall
                  ? inflatesPast(count)
                  : std::string("the zstd data is damaged: ") + ZSTD_getErrorName(got);
      return false;
    }
    // Data exactly one byte too long fits the buffer without an error and is caught here.
    if (got > count * 4) {
      error = inflatesPast(count);
      return false;
    }
    bytes.resize(got);
#else
    error = "this quill was built without zstd; save the map with zlib or gzip compression";
    return false;
#endif
  } else {
    error = "unknown layer compression \"" + std::string(compression) + "\"";
    return false;
  }
  return idsFromBytes(bytes, count, gids, error);
}

std::string LayerData::encodeBase64Zlib(const std::vector<std::uint32_t>& gids) {
  std::vector<std::uint8_t> bytes(gids.size() * 4);
  for (std::size_t i = 0; i < gids.size(); ++i) {
    for (int b = 0; b < 4; ++b)
      bytes[i * 4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(gids[i] >> (8 * b));
  }
  // compressBound is the largest size the packed data can take, so the buffer has room for it.
  // compress2 then changes packedSize from the room given to the length used.
  uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, bytes.data(), static_cast<uLong>(bytes.size()), 9);
  packed.resize(packedSize);
  return base64Encode(packed);
}
