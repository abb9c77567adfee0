#pragma once

#include <cstdint>

#include "host/audio_out.h"

// The page's sound: each block of the mix handed to the page (page.js), which plays it
// through Web Audio a bounded time ahead, once the player's first key, click or touch
// has let the page start sound, as browsers require; before that it is dropped.
class WebAudioOut : public AudioOut {
 public:
  void play(const std::int16_t* stereo, int frames) override;
};
