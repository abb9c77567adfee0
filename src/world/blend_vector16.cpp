// The blends on 16-byte vectors: SSE2 on every x86-64, the browser's SIMD where the build
// has it. A row of a cell is two steps.

#include "world/blend_clone.h"

#if defined(__SSE2__) || defined(__wasm_simd128__)

#include "world/cell_blend.h"

namespace {
#if defined(__wasm_simd128__)
constexpr BlendClone kVector16 = Blocks<Pixels8>::clone("simd128");
#else
constexpr BlendClone kVector16 = Blocks<Pixels8>::clone("sse2");
#endif
}  // namespace

const BlendClone* vector16BlendClone() { return &kVector16; }

#else

const BlendClone* vector16BlendClone() { return nullptr; }

#endif
