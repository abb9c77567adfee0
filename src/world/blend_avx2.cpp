// The blends on 32-byte vectors (compiled for AVX2): a row of a cell is one step.

#include "world/blend_clone.h"

#if defined(__AVX2__)

#include "world/cell_blend.h"

namespace {
constexpr BlendClone kAvx2 = Blocks<Pixels16>::clone("avx2");
}  // namespace

const BlendClone* avx2BlendClone() { return &kAvx2; }

#else

const BlendClone* avx2BlendClone() { return nullptr; }

#endif
