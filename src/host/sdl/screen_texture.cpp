/*
 * Keeps a streaming texture in step with a 16-bit picture, rewriting just the span of rows that
 * differ. create() picks a pixel format and records its channel shifts; update() compares incoming
 * rows with held_, stores the differing ones there, and has convertRows() write the span into the
 * locked texture. Until create() succeeds, update() returns false. destroy() has to run before the
 * renderer is destroyed, because SDL frees a renderer's textures along with it.
 */
#include "host/sdl/screen_texture.h"

#include <SDL.h>

#include <bit>
#include <cstring>

#include "base/color16.h"

namespace {

// A format the copy pass can write: RGB565 itself, or 32 bits with 8 bits a channel.
bool writable(Uint32 format, int& redShift, int& greenShift, int& blueShift, Uint32& alpha) {
  if (format == SDL_PIXELFORMAT_RGB565) return true;
  // Both size tests are needed: a padded format without alpha counts 24 bits in 4 bytes and
  // passes, while packed 24-bit has 3 bytes and fails.
  if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BITSPERPIXEL(format) < 24 ||
      SDL_BYTESPERPIXEL(format) != 4) {
    return false;
  }
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_FALSE) return false;
  auto shiftOf = [](Uint32 mask, int& shift) {
    // A mask of 0x00FF0000 has 16 trailing zeros and leaves 0xFF, so the shift is 16; a ten-bit
    // channel leaves 0x3FF and is refused. Zero is tested first, as shifting by 32 is undefined.
    if (mask == 0 || (mask >> std::countr_zero(mask)) != 0xFF) return false;
    shift = std::countr_zero(mask);
    return true;
  };
  alpha = a;
  return shiftOf(r, redShift) && shiftOf(g, greenShift) && shiftOf(b, blueShift);
}

}  // namespace

ScreenTexture::~ScreenTexture() { destroy(); }

bool ScreenTexture::create(SDL_Renderer* renderer, std::uint32_t windowFormat) {
  destroy();
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  Uint32 chosen = 0;
  auto consider = [&](Uint32 format) {
    int r = 0, g = 0, b = 0;
    Uint32 a = 0;
    // The first usable format wins, so the order of the passes below sets the preference.
    if (chosen != 0 || !writable(format, r, g, b, a)) return;
    chosen = format;
    wide_ = format != SDL_PIXELFORMAT_RGB565;
    redShift_ = r;
    greenShift_ = g;
    blueShift_ = b;
    alpha_ = a;
  };
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == windowFormat) consider(windowFormat);
  }
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) consider(info.texture_formats[i]);
  // A renderer that lists nothing usable still takes RGB565, converting it itself.
  if (chosen == 0) consider(SDL_PIXELFORMAT_RGB565);
  texture_ = SDL_CreateTexture(renderer, chosen, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (texture_ == nullptr) return false;
  // Opaque: the picture replaces what is under it, which spares a blend per pixel.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  format_ = chosen;
  held_.assign(static_cast<std::size_t>(kWidth) * kHeight * 2, 0);
  // Keeps the zeros in held_ from passing for a black picture already in the texture.
  valid_ = false;
  return true;
}

void ScreenTexture::destroy() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  valid_ = false;
}

bool ScreenTexture::update(const std::uint8_t* picture, int pitch) {
  if (texture_ == nullptr) return false;
  constexpr std::size_t kRow = kWidth * 2;
  int first = -1;
  int last = -1;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = picture + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* held = held_.data() + y * kRow;
    if (valid_ && std::memcmp(row, held, kRow) == 0) continue;
    std::memcpy(held, row, kRow);
    if (first < 0) first = y;
    last = y;
  }
  valid_ = true;
  if (first < 0) return false;
  // One span covers all changes: if rows 10 and 50 differ, rows 10 to 50 are rewritten, 41 in all.
  // The equal rows between come from held_ too, since a locked area must be filled completely.
  const SDL_Rect rows{0, first, kWidth, last - first + 1};
  void* pixels = nullptr;
  int outPitch = 0;
  if (SDL_LockTexture(texture_, &rows, &pixels, &outPitch) != 0) return false;
  convertRows(held_.data(), static_cast<int>(kRow), first, last, static_cast<std::uint8_t*>(pixels),
              outPitch);
  SDL_UnlockTexture(texture_);
  firstChanged_ = first;
  lastChanged_ = last;
  return true;
}

void ScreenTexture::convertRows(const std::uint8_t* picture, int pitch, int first, int last,
                                std::uint8_t* out, int outPitch) const {
  for (int y = first; y <= last; ++y) {
    const std::uint8_t* in = picture + static_cast<std::size_t>(y) * pitch;
    // The locked memory begins at row `first`, not at the top of the picture.
    std::uint8_t* line = out + static_cast<std::size_t>(y - first) * outPitch;
    if (!wide_) {
      // RGB565 in the machine's own byte order.
      auto* words = reinterpret_cast<std::uint16_t*>(line);
      for (int x = 0; x < kWidth; ++x) {
        // Low byte first: bytes 0x00, 0xF8 become 0xF800.
        words[x] = static_cast<std::uint16_t>(in[x * 2] | (in[x * 2 + 1] << 8));
      }
      continue;
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(line);
    for (int x = 0; x < kWidth; ++x) {
      // White stays white, and the window reads back as the same pixel.
      const Rgb8 c = widenedRgb8(static_cast<Color16>(in[x * 2] | (in[x * 2 + 1] << 8)));
      pixels[x] = (std::uint32_t{c.red} << redShift_) | (std::uint32_t{c.green} << greenShift_) |
                  (std::uint32_t{c.blue} << blueShift_) | alpha_;
    }
  }
}
