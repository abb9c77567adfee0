#pragma once

#include <optional>
#include <string_view>

// The game's image files, known by their names: the shape each is used in and whether the
// game treats the pixel value 0 in it as transparent.
struct KnownImage {
  const char* name;
  int width;
  int height;
  bool zeroIsTransparent;
};

// The entry for a file name (the last path component, any letter case), if the game reads
// a file of that name.
std::optional<KnownImage> findKnownImage(std::string_view fileName);

// Every image file the game reads from its data folder, in the order it reads them.
const KnownImage* knownImagesBegin();
const KnownImage* knownImagesEnd();
