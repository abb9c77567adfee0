/*
 * Gives Module.playAudio, when the page defines it, a view of the samples in program memory, two a
 * frame.
 */
#include "host/web/web_audio_out.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, bqAudioPlay, (const std::int16_t* stereo, int frames), {
  if (Module.playAudio) Module.playAudio(HEAP16.subarray(stereo >> 1, (stereo >> 1) + frames * 2));
});
// clang-format on

}  // namespace

void WebAudioOut::play(const std::int16_t* stereo, int frames) { bqAudioPlay(stereo, frames); }
