#include "world/blend_clone.h"

#include <cstring>

#include "world/sprite_packing.h"

namespace {

// Whether this processor runs the build (and its system keeps the vector registers).
bool machineRuns(const BlendClone* clone) {
  if (clone == nullptr) return false;
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  __builtin_cpu_init();
  if (clone == avx2BlendClone()) return __builtin_cpu_supports("avx2");
#endif
  return true;
}

struct Runnable {
  Runnable() {
    for (const BlendClone* clone : {plainBlendClone(), vector16BlendClone(), avx2BlendClone()}) {
      if (machineRuns(clone)) clones[count++] = clone;
    }
  }
  const BlendClone* clones[3] = {};
  int count = 0;
};

const Runnable& runnable() {
  static const Runnable list;
  return list;
}

// The build every draw goes through: the widest the machine runs, chosen before the first
// draw (at the latest by it).
const BlendClone* inUse = nullptr;
[[maybe_unused]] const bool chosenAtLoad = (blendCloneInUse(), true);

}  // namespace

std::span<const BlendClone* const> runnableBlendClones() {
  const Runnable& list = runnable();
  return {list.clones, static_cast<std::size_t>(list.count)};
}

const BlendClone& blendCloneInUse() {
  if (inUse == nullptr) [[unlikely]]
    inUse = runnableBlendClones().back();
  return *inUse;
}

bool useBlendClone(const char* name) {
  for (const BlendClone* clone : runnableBlendClones()) {
    if (std::strcmp(clone->name, name) != 0) continue;
    inUse = clone;
    return true;
  }
  return false;
}

void drawCells(const CellDraw* cells, int count) { blendCloneInUse().drawCells(cells, count); }

void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  blendCloneInUse().drawPacked(sprite, target, x, y);
}

void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y) {
  blendCloneInUse().drawPackedOnBackBuffer(sprite, backBuffer, x, y);
}
