#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "host/audio_source.h"
#include "sound/music_stream.h"
#include "sound/sound_clip.h"

// The game's mix, in integers: up to kVoices sound effects, and the music (two stems; the
// host gives each the player's volume). The music plays on one of two decks; a new piece comes in
// on the other while the old one fades out, and stopping fades it out, both over kFadeFrames.
//
// Everything it does is counted in frames of the mix, so what is heard is a matter of
// the game clock alone.
class Mixer : public AudioSource {
 public:
  static constexpr int kVoices = 8;
  static constexpr int kFadeFrames = 24000;  // half a second

  // How a piece of music plays: where it is and how loud its fade has made it.
  struct MusicState {
    std::string name;
    std::int64_t position = 0;  // frames of the mix since the start of the piece
    int level = kFadeFrames;    // 0 .. kFadeFrames
    int direction = 0;          // -1 fading out, 0 steady, +1 fading in
  };

  // An effect, over what plays; past kVoices the oldest is dropped.
  void playClip(std::shared_ptr<const SoundClip> clip);
  // The piece now heard (not one fading out after another replaced it), or null.
  const MusicState* music() const;
  // The piece `name` is on the deck that is heard: it comes back to full (it may be
  // fading out) and plays on.
  void keepMusic();
  // A new piece: at full at once when nothing else is heard, else fading in over the old
  // one's fade out. The stream is at its start.
  void startMusic(std::string name, std::unique_ptr<MusicStream> stream);
  void stopMusic();
  // What plays on the two decks: the piece heard first, then one fading out (either may
  // have no name). For a save.
  std::array<MusicState, 2> musicStates() const;
  // Puts the decks as a save had them; each stream given with a name is already open.
  void restoreMusic(const std::array<MusicState, 2>& states,
                    std::array<std::unique_ptr<MusicStream>, 2> streams);
  // Every sound stops at once.
  void silence();

  void mixFrames(std::int16_t* music, std::int16_t* effects, int frames) override;
  void skipFrames(int frames) override;

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    std::int64_t position = 0;
    std::uint64_t started = 0;
  };
  struct Deck {
    MusicState state;
    std::unique_ptr<MusicStream> stream;
    bool playing() const { return stream != nullptr; }
  };
  static void moveFade(Deck& deck, int frames);
  void mixChunk(std::int16_t* music, std::int16_t* effects, int frames);

  static constexpr int kChunk = 256;

  std::array<Voice, kVoices> voices_;
  std::uint64_t started_ = 0;
  // decks_[heard_] is the deck now heard; the other fades out or is empty.
  std::array<Deck, 2> decks_;
  int heard_ = 0;
  std::array<std::int16_t, kChunk * 2> piece_{};
  std::array<std::int32_t, kChunk * 2> musicSum_{};
  std::array<std::int32_t, kChunk * 2> effectSum_{};
};
