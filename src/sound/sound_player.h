#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "sound/mixer.h"
#include "sound/sound_clip.h"
#include "sound/wav_reader.h"

class Game;
class Host;

// What the game plays: sound effects from sound\NAME.wav and music from music\NAME.ogg,
// as the scripts ask (PlaySound, PlayMusic, StopMusic), mixed by the game itself from
// the game clock (see Mixer). A file that cannot be played is a fault of the script,
// told on standard error with the script's file and line, and the game goes on without
// that sound. Nothing the game does depends on what it plays.
class SoundPlayer {
 public:
  static constexpr std::size_t kMaxSoundBytes = 8u << 20;
  static constexpr std::size_t kMaxMusicBytes = MusicStream::kMaxFileBytes;
  // Effects kept read for when they are played again.
  static constexpr std::size_t kKeptClips = 32;

  explicit SoundPlayer(Game& game);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // `what` names, in a fault, what asked for it.
  void playSound(std::string_view name, std::string_view what = "PlaySound");
  // The game file's sounds of the hand moving and confirming, if it names them.
  void playMoveSound();
  void playConfirmSound();
  // The same piece again plays on where it is; another replaces it.
  void playMusic(std::string_view name);
  void stopMusic();

  // The game file of a sound or a piece of music, as the game names it.
  static std::string soundPath(std::string_view name);
  static std::string musicPath(std::string_view name);
  // Whether the file would play, read as the game reads it; else why not (for checks).
  static bool soundPlays(Host& host, std::string_view name, std::string& why);
  static bool musicPlays(Host& host, std::string_view name, std::string& why);

  // For saves: what the music decks play, and putting them back (a piece that cannot be
  // opened any more is told and left silent).
  std::array<Mixer::MusicState, 2> musicStates() const { return mixer_.musicStates(); }
  void restoreMusic(const std::array<Mixer::MusicState, 2>& states);

  Mixer& mixer() { return mixer_; }

 private:
  std::shared_ptr<const SoundClip> clip(std::string_view name, std::string_view what);
  static bool readSound(Host& host, std::string_view name, WavSound& sound, std::string& why);
  static std::unique_ptr<MusicStream> openMusic(Host& host, std::string_view name,
                                                std::string& why);
  // Tells of a file that cannot be played, once for each place in a script.
  void fault(std::string_view command, const std::string& path, const std::string& why);

  Game& game_;
  Mixer mixer_;
  std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
  std::set<std::string> told_;
};
