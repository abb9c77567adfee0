/*
 * Turns the names scripts use into game files and hands what is read from them to the mixer, which
 * is set as the source of the host's audio. Effects are read whole, converted and kept by clip;
 * music is opened as a stream by openMusic. A read that fails leaves its reason in why, and fault
 * tells it against the current script line.
 */
#include "sound/sound_player.h"

#include <vector>

#include "base/ascii_case.h"
#include "frame/game.h"
#include "host/audio_feed.h"
#include "host/game_file.h"
#include "host/host.h"

namespace {

constexpr std::size_t kMaxTold = 256;

}  // namespace

SoundPlayer::SoundPlayer(Game& game) : game_(game) { game_.host.audio().setSource(&mixer_); }

// The mixer is a member and dies with the player, so the audio has to let go of it first.
SoundPlayer::~SoundPlayer() { game_.host.audio().setSource(nullptr); }

std::string SoundPlayer::soundPath(std::string_view name) {
  return ".\\sound\\" + std::string(name) + ".wav";
}

std::string SoundPlayer::musicPath(std::string_view name) {
  return ".\\music\\" + std::string(name) + ".ogg";
}

void SoundPlayer::fault(std::string_view command, const std::string& path, const std::string& why) {
  const std::string where = std::string(game_.scriptRunner.currentPath()) + ":" +
                            std::to_string(game_.scriptRunner.currentLine()) + ":" + path;
  // The size is tested before the insert, so the set stops growing at 256 places and later faults
  // go untold.
  if (told_.size() >= kMaxTold || !told_.insert(where).second) return;
  game_.scriptTrace.fault(std::string(command) + ": " + path + " cannot be played: " + why);
}

std::shared_ptr<const SoundClip> SoundPlayer::clip(std::string_view name, std::string_view what) {
  // The key is in capitals, so 'Door' and 'DOOR' share one clip. A failed read is not kept: the
  // next call tries the file again.
  const std::string key = upperCopy(name);
  if (auto kept = clips_.find(key); kept != clips_.end()) return kept->second;
  std::string why;
  WavSound sound;
  if (!readSound(game_.host, name, sound, why)) {
    fault(what, soundPath(name), why);
    return nullptr;
  }
  auto made = std::make_shared<const SoundClip>(sound.toClip());
  // This drops the first key in sorted order, not the oldest clip. A clip still held elsewhere
  // outlives it, because the pointer is shared.
  if (clips_.size() >= kKeptClips) clips_.erase(clips_.begin());
  clips_.emplace(key, made);
  return made;
}

void SoundPlayer::playSound(std::string_view name, std::string_view what) {
  mixer_.playClip(clip(name, what));
}

void SoundPlayer::playMoveSound() {
  if (!game_.info.moveSound.empty()) playSound(game_.info.moveSound, "the game file's MoveSound");
}

void SoundPlayer::playConfirmSound() {
  if (!game_.info.confirmSound.empty())
    playSound(game_.info.confirmSound, "the game file's ConfirmSound");
}

bool SoundPlayer::readSound(Host& host, std::string_view name, WavSound& sound, std::string& why) {
  std::vector<std::uint8_t> bytes;
  return GameFile::readWhole(host, soundPath(name), kMaxSoundBytes, bytes, why) &&
         WavSound::read(bytes, sound, why);
}

bool SoundPlayer::soundPlays(Host& host, std::string_view name, std::string& why) {
  WavSound sound;
  return readSound(host, name, sound, why);
}

bool SoundPlayer::musicPlays(Host& host, std::string_view name, std::string& why) {
  return openMusic(host, name, why) != nullptr;
}

std::unique_ptr<MusicStream> SoundPlayer::openMusic(Host& host, std::string_view name,
                                                    std::string& why) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  if (!GameFile::readWhole(host, musicPath(name), kMaxMusicBytes, *bytes, why)) return nullptr;
  auto stream = std::make_unique<MusicStream>();
  if (!stream->open(std::move(bytes), why)) return nullptr;
  return stream;
}

void SoundPlayer::playMusic(std::string_view name) {
  const Mixer::MusicState* now = mixer_.music();
  if (now != nullptr && equalsNoCase(now->name, name)) {
    mixer_.keepMusic();
    return;
  }
  std::string why;
  std::unique_ptr<MusicStream> stream = openMusic(game_.host, name, why);
  // Returning here leaves the mixer untouched, so a piece that cannot be opened does not replace
  // the one that is on.
  if (stream == nullptr) {
    fault("PlayMusic", musicPath(name), why);
    return;
  }
  mixer_.startMusic(std::string(name), std::move(stream));
}

void SoundPlayer::stopMusic() { mixer_.stopMusic(); }

void SoundPlayer::restoreMusic(const std::array<Mixer::MusicState, 2>& states) {
  std::array<std::unique_ptr<MusicStream>, 2> streams;
  // Stream k belongs to state k. An empty name or a failed open leaves its stream null, and the
  // other deck is still restored.
  for (std::size_t k = 0; k < 2; ++k) {
    if (states[k].name.empty()) continue;
    std::string why;
    streams[k] = openMusic(game_.host, states[k].name, why);
    if (streams[k] == nullptr) fault("Load", musicPath(states[k].name), why);
  }
  mixer_.restoreMusic(states, std::move(streams));
}
