/*
 * Mixes sound effects and music into two separate 16-bit outputs, two samples to a frame. Starting
 * and stopping calls only change voices and decks; mixFrames and skipFrames then move positions
 * and fades forward and free whatever has ended. A fading deck stays occupied until its level
 * reaches 0, and heard_ tells which deck the music calls act on.
 */
#include "sound/mixer.h"

#include <algorithm>

namespace {

std::int16_t saturated(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

}  // namespace

void Mixer::playClip(std::shared_ptr<const SoundClip> clip) {
  if (clip == nullptr || clip->frames() == 0) return;
  Voice* chosen = &voices_[0];
  // A free voice ends the search at once; otherwise the smallest start number wins. The counter is
  // raised before use, so a later clip has a higher number.
  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) {
      chosen = &voice;
      break;
    }
    if (voice.started < chosen->started) chosen = &voice;
  }
  *chosen = Voice{std::move(clip), 0, ++started_};
}

// A piece that stopMusic is fading out is still returned until its deck is cleared. The position
// in this state is not kept up to date while playing; musicStates reads it from the stream.
const Mixer::MusicState* Mixer::music() const {
  const Deck& deck = decks_[static_cast<std::size_t>(heard_)];
  return deck.playing() ? &deck.state : nullptr;
}

void Mixer::keepMusic() {
  Deck& deck = decks_[static_cast<std::size_t>(heard_)];
  // The fade turns round from its present level, so there is no jump: from 6000 it takes 18000
  // frames to reach full.
  if (deck.playing()) deck.state.direction = deck.state.level < kFadeFrames ? 1 : 0;
}

void Mixer::startMusic(std::string name, std::unique_ptr<MusicStream> stream) {
  Deck& heard = decks_[static_cast<std::size_t>(heard_)];
  MusicState state{std::move(name), 0, kFadeFrames, 0};
  if (heard.playing()) {
    // The old piece fades out on this deck; one that was still fading out before it is cut.
    heard.state.direction = -1;
    // The reference heard still means the old deck after this switch, so the deck to fill is
    // looked up anew below.
    heard_ = 1 - heard_;
    state.level = 0;
    state.direction = 1;
  }
  Deck& deck = decks_[static_cast<std::size_t>(heard_)];
  deck.state = std::move(state);
  deck.stream = std::move(stream);
  deck.stream->seek(0);
}

void Mixer::stopMusic() {
  Deck& deck = decks_[static_cast<std::size_t>(heard_)];
  if (deck.playing()) deck.state.direction = -1;
}

std::array<Mixer::MusicState, 2> Mixer::musicStates() const {
  std::array<MusicState, 2> states;
  for (int k = 0; k < 2; ++k) {
    const Deck& deck = decks_[static_cast<std::size_t>(k == 0 ? heard_ : 1 - heard_)];
    if (!deck.playing()) continue;
    states[static_cast<std::size_t>(k)] = deck.state;
    states[static_cast<std::size_t>(k)].position = deck.stream->position();
  }
  return states;
}

void Mixer::restoreMusic(const std::array<MusicState, 2>& states,
                         std::array<std::unique_ptr<MusicStream>, 2> streams) {
  // musicStates puts the heard piece first, so its entry goes to deck 0 whichever deck it was on
  // when saved.
  heard_ = 0;
  for (std::size_t k = 0; k < 2; ++k) {
    Deck& deck = decks_[k];
    deck = Deck{};
    if (streams[k] == nullptr) continue;
    deck.state = states[k];
    deck.stream = std::move(streams[k]);
    deck.stream->seek(states[k].position);
  }
}

void Mixer::silence() {
  voices_ = {};
  for (Deck& deck : decks_) deck = Deck{};
  heard_ = 0;
}

// Call this after the frames are mixed, since mixChunk needs the level at the start of the chunk.
// The 64-bit sum keeps a long skip from overflowing. A fade out at level 100 moved by 256 frames
// is held at 0, and the deck and its stream are released.
void Mixer::moveFade(Deck& deck, int frames) {
  MusicState& state = deck.state;
  state.level = static_cast<int>(std::clamp<std::int64_t>(
      state.level + static_cast<std::int64_t>(state.direction) * frames, 0, kFadeFrames));
  if (state.direction > 0 && state.level == kFadeFrames) state.direction = 0;
  if (state.direction < 0 && state.level == 0) deck = Deck{};
}

void Mixer::mixFrames(std::int16_t* music, std::int16_t* effects, int frames) {
  while (frames > 0) {
    // The work buffers hold kChunk frames, so 600 frames are mixed as 256, 256 and 88.
    const int chunk = std::min(frames, kChunk);
    mixChunk(music, effects, chunk);
    music += chunk * 2;
    effects += chunk * 2;
    frames -= chunk;
  }
}

void Mixer::mixChunk(std::int16_t* music, std::int16_t* effects, int frames) {
  std::fill_n(musicSum_.begin(), frames * 2, 0);
  std::fill_n(effectSum_.begin(), frames * 2, 0);
  for (Deck& deck : decks_) {
    if (!deck.playing()) continue;
    deck.stream->read(piece_.data(), frames);
    const MusicState& state = deck.state;
    for (int f = 0; f < frames; ++f) {
      // The level moves with each frame, in line with moveFade: fading out from 12000, frame 100
      // uses 11900, and the next chunk carries on without a step.
      const std::int64_t level =
          std::clamp<std::int64_t>(state.level + std::int64_t{state.direction} * f, 0, kFadeFrames);
      const auto fade = static_cast<std::int32_t>(level * kUnity / kFadeFrames);
      musicSum_[f * 2] += gainOf(piece_[f * 2], fade);
      musicSum_[f * 2 + 1] += gainOf(piece_[f * 2 + 1], fade);
    }
    moveFade(deck, frames);
  }
  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) continue;
    const std::int16_t* samples = voice.clip->samples.data() + voice.position * 2;
    // A clip with 100 frames left adds just those to a chunk of 256; the zeros filled in above
    // stand for the rest.
    const int count =
        static_cast<int>(std::min<std::int64_t>(frames, voice.clip->frames() - voice.position));
    for (int i = 0; i < count * 2; ++i) effectSum_[i] += samples[i];
    voice.position += count;
    if (voice.position >= voice.clip->frames()) voice = Voice{};
  }
  // Clipping waits until everything is added in 32 bits: 30000 + 10000 - 15000 gives 25000, where
  // clipping on the way would give 17767.
  for (int i = 0; i < frames * 2; ++i) {
    music[i] = saturated(musicSum_[i]);
    effects[i] = saturated(effectSum_[i]);
  }
}

// Advances decks and voices by the same counts as mixing, without making samples, so fades and
// clips end at the same frame either way.
void Mixer::skipFrames(int frames) {
  for (Deck& deck : decks_) {
    if (!deck.playing()) continue;
    deck.stream->skip(frames);
    moveFade(deck, frames);
  }
  for (Voice& voice : voices_) {
    if (voice.clip == nullptr) continue;
    voice.position += frames;
    if (voice.position >= voice.clip->frames()) voice = Voice{};
  }
}
