#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// The game's 320x240 picture as a streaming texture in a format the renderer takes as it
// is: RGB565 from the frame buffer is converted in the same pass that copies it, once per
// changed frame, so the renderer never converts it again.
class ScreenTexture {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  ScreenTexture() = default;
  ~ScreenTexture();
  ScreenTexture(const ScreenTexture&) = delete;
  ScreenTexture& operator=(const ScreenTexture&) = delete;

  // Chooses the format from the renderer's own list, the window's format first when the
  // renderer lists it; false (with SDL's error set) when no texture can be made.
  bool create(SDL_Renderer* renderer, std::uint32_t windowFormat);
  void destroy();
  SDL_Texture* texture() const { return texture_; }
  std::uint32_t format() const { return format_; }

  // Takes the picture (little-endian RGB565, 320x240, lines `pitch` bytes apart) when it
  // differs from the one the texture holds; true when the texture changed.
  bool update(const std::uint8_t* picture, int pitch);
  // The rows the last update that changed something took, top and bottom.
  int firstChanged() const { return firstChanged_; }
  int lastChanged() const { return lastChanged_; }
  // The next update takes the picture whether it changed or not.
  void invalidate() { valid_ = false; }

 private:
  void convertRows(const std::uint8_t* picture, int pitch, int first, int last, std::uint8_t* out,
                   int outPitch) const;

  SDL_Texture* texture_ = nullptr;
  std::uint32_t format_ = 0;
  bool wide_ = false;  // 32-bit pixels with 8-bit channels; else RGB565 as it is
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
  std::uint32_t alpha_ = 0;
  bool valid_ = false;
  int firstChanged_ = 0;
  int lastChanged_ = -1;
  std::vector<std::uint8_t> held_;  // the picture the texture holds, as RGB565
};
