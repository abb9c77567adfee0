/*
 * Unit tests for sound, from WAV bytes and Ogg streams through the mixer to what the host's audio
 * device receives. Helpers at the top build WAV files in memory, open fixture streams and pull
 * frames from a stream or mixer, so a test can compare exact samples. Samples are interleaved
 * stereo: frame n is at n * 2 and n * 2 + 1, and 48,000 frames make a second. Reading or mixing
 * moves the stream or mixer on, so the order of calls within a test decides which frames it sees.
 * Later tests drive a whole game or host and collect its output in a device that only records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/audio_feed.h"
#include "host/audio_out.h"
#include "host/audio_source.h"
#include "host/replay.h"
#include "menu/hand_cursor.h"
#include "sound/mixer.h"
#include "sound/music_stream.h"
#include "sound/rate_converter.h"
#include "sound/sound_player.h"
#include "sound/wav_reader.h"
#include "support/test_game.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of the value, lowest first, as WAV fields need: 0x1234 in two
// bytes gives 0x34, 0x12. More than four would shift past the value's 32 bits.
void put(Bytes& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}
void tag(Bytes& out, const char* four) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(four[k]));
}

// The defaults describe mono 16-bit PCM at 48,000 Hz, so a test names only what it changes.
// Designated initialisers must follow the order of the fields, so reordering these breaks the
// callers.
struct WavForm {
  int format = 1;
  int channels = 1;
  int rate = 48000;
  int bits = 16;
  Bytes data;
  // What the data chunk claims, if not its size.
  std::int64_t claimed = -1;
};

// The header is 44 bytes: the format chunk's size is at offset 16, the data chunk starts at 36 and
// the samples at 44. Tests patch, cut and insert at these offsets, so a change of layout here must
// be carried to them.
Bytes wavBytes(const WavForm& form) {
  Bytes out;
  tag(out, "RIFF");
  // What follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data header make 36,
  // plus the samples. It keeps to the real size even when `claimed` makes the data chunk lie.
  put(out, static_cast<std::uint32_t>(36 + form.data.size()), 4);
  tag(out, "WAVE");
  tag(out, "fmt ");
  put(out, 16, 4);
  put(out, static_cast<std::uint32_t>(form.format), 2);
  put(out, static_cast<std::uint32_t>(form.channels), 2);
  put(out, static_cast<std::uint32_t>(form.rate), 4);
  put(out, static_cast<std::uint32_t>(form.rate * form.channels * form.bits / 8), 4);
  put(out, static_cast<std::uint32_t>(form.channels * form.bits / 8), 2);
  put(out, static_cast<std::uint32_t>(form.bits), 2);
  tag(out, "data");
  put(out, static_cast<std::uint32_t>(form.claimed >= 0 ? form.claimed : form.data.size()), 4);
  out.insert(out.end(), form.data.begin(), form.data.end());
  return out;
}

Bytes samples16(const std::vector<std::int16_t>& samples) {
  Bytes out;
  // The two's complement bits are what is stored: -7 becomes 0xFFF9, written as F9 FF.
  for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

// A file that cannot be opened gives an empty vector, not an error here; the caller's open then
// reports it as empty.
std::shared_ptr<const std::vector<std::uint8_t>> fixture(const std::string& name) {
  std::ifstream in(std::string(BRIGHTQUILL_FIXTURES) + "/sound/" + name, std::ios::binary);
  return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
}

std::unique_ptr<MusicStream> openFixture(const std::string& name) {
  auto stream = std::make_unique<MusicStream>();
  std::string why;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns one. After a failure the unopened stream is still handed back.
  EXPECT_TRUE(stream->open(fixture(name), why)) << name << ": " << why;
  return stream;
}

std::vector<std::int16_t> readStream(MusicStream& stream, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  // In uneven pieces, as the mix asks for them.
  int done = 0;
  // The sizes run 1, 8, 57, 400, 801, 608 and so on. The remainder plus one stays between 1 and
  // 1000, so a piece is never empty and the loop ends; the last is cut to the frames still wanted.
  for (int piece = 1; done < frames; piece = piece * 7 % 1000 + 1) {
    const int n = std::min(piece, frames - done);
    stream.read(out.data() + done * 2, n);
    done += n;
  }
  return out;
}

// The value stands on both sides of each frame, so a single sample of the mix shows the sum of the
// clips that sound.
std::shared_ptr<const SoundClip> constantClip(std::int16_t value, int frames) {
  auto clip = std::make_shared<SoundClip>();
  clip->samples.assign(static_cast<std::size_t>(frames) * 2, value);
  return clip;
}

// The two stems together, as the game makes them.
std::vector<std::int16_t> mix(Mixer& mixer, int frames) {
  // Both stems are combined at unity, so the result is the mixer's own level, without a player's
  // volume. Each call takes up where the last one stopped.
  std::vector<std::int16_t> music(static_cast<std::size_t>(frames) * 2);
  std::vector<std::int16_t> effects(music.size());
  std::vector<std::int16_t> out(music.size());
  mixer.mixFrames(music.data(), effects.data(), frames);
  combineStems(music.data(), effects.data(), frames, AudioSource::kUnity, AudioSource::kUnity,
               out.data());
  return out;
}

}  // namespace

// --- WAV files ---

TEST(WavSound, ReadsEightAndSixteenBitsMonoAndStereo) {
  WavSound sound;
  std::string why;
  ASSERT_TRUE(WavSound::read(wavBytes({.bits = 8, .data = {0, 128, 255}}), sound, why)) << why;
  // Eight-bit samples are unsigned around 128: 0 becomes (0 - 128) * 256 = -32768, and 255 becomes
  // 127 * 256 = 32512. The same `sound` is read into three times in this test, so a read must
  // replace the old samples, not add to them.
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{-32768, 0, 127 * 256}));
  const std::vector<std::int16_t> stereo{1000, -1000, 32767, -32768};
  ASSERT_TRUE(WavSound::read(wavBytes({.channels = 2, .data = samples16(stereo)}), sound, why));
  // At 48,000 Hz the samples reach the mix as they are; mono on both sides.
  EXPECT_EQ(sound.toClip().samples, stereo);
  ASSERT_TRUE(WavSound::read(wavBytes({.data = samples16({5, -7})}), sound, why));
  EXPECT_EQ(sound.toClip().samples, (std::vector<std::int16_t>{5, 5, -7, -7}));
}

TEST(WavSound, RefusesWhatItCannotPlaySayingWhy) {
  const Bytes some = samples16({1, 2, 3, 4});
  Bytes notRiff = wavBytes({.data = some});
  notRiff[0] = 'X';
  Bytes cutHeader = wavBytes({.data = some});
  // The format chunk's 16 bytes begin at offset 20, so 30 bytes leave ten of them.
  cutHeader.resize(30);
  Bytes dataFirst;
  tag(dataFirst, "RIFF");
  // 12 is the 4 bytes of WAVE and the 8 of an empty data chunk's header.
  put(dataFirst, 12, 4);
  tag(dataFirst, "WAVE");
  tag(dataFirst, "data");
  put(dataFirst, 0, 4);
  // `says` need only be part of the message. Each input breaks one rule: a claim of 10 bytes
  // stands against 8 present, and 8000 * 31 one-byte samples at 8,000 Hz last 31 seconds, one past
  // the limit.
  const struct {
    Bytes bytes;
    const char* says;
  } cases[] = {
      {notRiff, "not a WAV file"},
      {{}, "not a WAV file"},
      {cutHeader, "format chunk is cut short"},
      {wavBytes({.data = some, .claimed = 0xFFFFFFFFll}), "cut short: its data claims 4294967295"},
      {wavBytes({.data = some, .claimed = 10}), "cut short"},
      {wavBytes({.format = 3, .bits = 32, .data = some}), "not plain PCM (format 3)"},
      {wavBytes({.bits = 24, .data = {0, 0, 0}}), "24 bits a sample"},
      {wavBytes({.channels = 6, .data = Bytes(12)}), "6 channels"},
      {wavBytes({.rate = 12345, .data = some}), "rate of 12345 Hz"},
      {wavBytes({.rate = 96000, .data = some}), "rate of 96000 Hz"},
      {wavBytes({.data = {}}), "holds no sound"},
      {wavBytes({.rate = 8000, .bits = 8, .data = Bytes(8000 * 31)}), "longer than 30 seconds"},
      {dataFirst, "no format chunk before its data"},
  };
  for (const auto& c : cases) {
    // A fresh message for each case, so that one left by an earlier refusal cannot satisfy the
    // search.
    WavSound sound;
    std::string why;
    EXPECT_FALSE(WavSound::read(c.bytes, sound, why)) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << "said: " << why;
  }
}

TEST(WavSound, SkipsOtherChunksAndReadsTheExtensibleForm) {
  Bytes bytes = wavBytes({.data = samples16({9, 8})});
  // A LIST chunk of odd size (padded) between the format and the data.
  const Bytes list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is where the data chunk begins. The RIFF size is not raised to match, so the reader
  // has to find the samples beyond the end that size gives.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  WavSound sound;
  std::string why;
  ASSERT_TRUE(WavSound::read(bytes, sound, why)) << why;
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{9, 8}));

  Bytes extensible = wavBytes({.format = 0xFFFE, .data = samples16({4})});
  // A format chunk of 40 bytes whose sub-format begins with PCM's 1.
  extensible[16] = 40;
  // 24 more bytes bring the format chunk from 16 to 40. Byte 8 of them is byte 24 of the chunk,
  // where the sub-format starts.
  Bytes more(24, 0);
  more[8] = 1;
  extensible.insert(extensible.begin() + 36, more.begin(), more.end());
  ASSERT_TRUE(WavSound::read(extensible, sound, why)) << why;
  EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{4}));
}

// --- rate conversion ---

TEST(RateConverter, KeepsAToneAndItsLevelFromEveryCommonRate) {
  for (int rate : {8000, 11025, 16000, 22050, 24000, 32000, 44100}) {
    ASSERT_TRUE(RateConverter::supports(rate)) << rate;
    // One second of 1 kHz at half scale, converted: the tone at 48 kHz, and as long.
    WavSound sound;
    sound.rate = rate;
    sound.channels = 1;
    for (int i = 0; i < rate; ++i) {
      sound.samples.push_back(static_cast<std::int16_t>(
          std::lround(16000 * std::sin(2 * std::numbers::pi * 1000.0 * i / rate))));
    }
    const SoundClip clip = sound.toClip();
    EXPECT_EQ(clip.frames(), 48000) << rate;
    int worst = 0;
    // Away from the ends, where the silence around the sound comes in.
    for (int n = 1000; n < 47000; ++n) {
      const double expected = 16000 * std::sin(2 * std::numbers::pi * 1000.0 * n / 48000);
      // The allowance of 40 below is a quarter of a percent of the tone's 16,000. Keeping the
      // worst error gives one message a rate instead of thousands.
      worst = std::max(worst, static_cast<int>(std::abs(clip.samples[n * 2] - expected)));
      ASSERT_EQ(clip.samples[n * 2], clip.samples[n * 2 + 1]);
    }
    EXPECT_LE(worst, 40) << "from " << rate << " Hz";
  }
  for (int rate : {7999, 12345, 48001, 96000}) EXPECT_FALSE(RateConverter::supports(rate)) << rate;
}

TEST(RateConverter, EveryPhasePassesAConstantUnchanged) {
  for (int rate : {11025, 22050, 44100}) {
    const RateConverter converter(rate);
    // Output frame n falls at n * rate / 48000 in the source, whose fraction takes this many
    // values: 640 for 11,025 Hz, 320 for 22,050 and 160 for 44,100.
    const int phases = 48000 / std::gcd(rate, 48000);
    for (int p = 0; p < phases; ++p) {
      const std::int16_t* taps = converter.phaseTaps(p);
      // 1 << 14 stands for one in the taps' fixed point. A phase whose taps summed to anything
      // else would change the level, and as the phases take turns that would be heard as a ripple
      // on a steady sound.
      EXPECT_EQ(std::accumulate(taps, taps + RateConverter::kTaps, 0), 1 << 14) << rate << " " << p;
    }
    // The lowest sample value leaves no headroom: a gain slightly above one would push it out of
    // the 16-bit range.
    const std::vector<std::int16_t> flat(RateConverter::kTaps, -32768);
    EXPECT_EQ(converter.sample(flat.data(), 1, phases / 3), -32768);
  }
}

// --- music ---

TEST(MusicStream, ReadsTheLoopPointsAndLoopsWithoutASeam) {
  // 72,000 frames at 48 kHz, looping from 24,000 for 48,000: an exact number of periods
  // of its 480 Hz tone.
  auto stream = openFixture("tone48.ogg");
  EXPECT_EQ(stream->rate(), 48000);
  EXPECT_EQ(stream->loopStart(), 24000);
  EXPECT_EQ(stream->loopEnd(), 72000);
  // 130,000 frames pass the seam twice: at 72,000, and again at 120,000 after one loop of 48,000.
  // The left side is compared after the first and the right side after the second.
  const std::vector<std::int16_t> played = readStream(*stream, 130000);
  // After the end the loop start comes again, frame for frame.
  for (int n = 0; n < 1000; ++n) {
    ASSERT_EQ(played[(72000 + n) * 2], played[(24000 + n) * 2]) << n;
    ASSERT_EQ(played[(120000 + n) * 2 + 1], played[(24000 + n) * 2 + 1]) << n;
  }
  // No step at the seam: no frame moves further from the last than the tone does.
  int steepest = 0;
  // The steepest step is measured well inside the loop, clear of the seam, and then serves as the
  // limit for the twenty frames around it.
  for (int n = 30000; n < 70000; ++n)
    steepest = std::max(steepest, std::abs(played[n * 2] - played[(n - 1) * 2]));
  for (int n = 71990; n < 72010; ++n)
    EXPECT_LE(std::abs(played[n * 2] - played[(n - 1) * 2]), steepest + 16) << n;
}

TEST(MusicStream, ASoughtStreamPlaysOnAsOneThatGotThereByPlaying) {
  // At 48 kHz, and from 22,050 Hz through the rate converter (across the loop too).
  for (const char* name : {"tone48.ogg", "tone22.ogg"}) {
    auto played = openFixture(name);
    const std::vector<std::int16_t> all = readStream(*played, 200000);
    // These stand on both sides of the seams. The loop of tone22.ogg ends at 22,050 of its own
    // frames, which is 48,000 here, so 47,999 and 48,000 straddle it; 71,999 is the last frame
    // before the seam of tone48.ogg.
    for (std::int64_t at : {0, 1, 12345, 47999, 48000, 71999, 100001, 150000}) {
      auto sought = openFixture(name);
      sought->seek(at);
      // The position counts frames played since the start and is not folded back into the loop:
      // 150,000 stays 150,000 in a piece of 72,000 frames.
      EXPECT_EQ(sought->position(), at);
      const std::vector<std::int16_t> part = readStream(*sought, 3000);
      ASSERT_TRUE(std::equal(part.begin(), part.end(), all.begin() + at * 2))
          << name << " sought to " << at;
    }
  }
}

TEST(MusicStream, TheWholePieceLoopsWithoutLoopPoints) {
  auto stream = openFixture("tone22.ogg");
  // LOOPSTART alone: from there to the end, in frames of the file.
  EXPECT_EQ(stream->rate(), 22050);
  // Loop points are in the file's own frames, unlike the position: 2,205 at 22,050 Hz is a tenth
  // of a second, or 4,800 frames of the mix.
  EXPECT_EQ(stream->loopStart(), 2205);
  EXPECT_EQ(stream->loopEnd(), 22050);
}

TEST(MusicStream, RefusesDamagedFilesAndLoopsPastTheEnd) {
  std::vector<std::uint8_t> good = *fixture("tone48.ogg");
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + 200);
  std::vector<std::uint8_t> garbage(5000, 0x5A);
  std::vector<std::uint8_t> wav = wavBytes({.data = samples16({1, 2})});
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {*fixture("pastend.ogg"), "ends past its end (72000 frames)"},
      {cut, "damaged or cut short"},
      {garbage, "not an Ogg Vorbis file"},
      {wav, "not an Ogg Vorbis file"},
      {{}, "it is empty"},
  };
  for (const auto& c : cases) {
    MusicStream stream;
    std::string why;
    EXPECT_FALSE(stream.open(std::make_shared<std::vector<std::uint8_t>>(c.bytes), why)) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << "said: " << why;
  }
}

TEST(MusicStream, AFileDamagedInsideStaysWithinItsLoopAndEnds) {
  // Pages spoilt after the headers: whatever the decoder makes of them, reading goes on
  // (silent where it cannot decode) and returns.
  std::vector<std::uint8_t> bytes = *fixture("tone48.ogg");
  // Only the second half is touched, which leaves the headers at the front whole. XOR with a
  // nonzero value is certain to change each byte it meets.
  for (std::size_t i = bytes.size() / 2; i < bytes.size(); i += 7) bytes[i] ^= 0xA5;
  MusicStream stream;
  std::string why;
  // Refusing the file outright is an accepted outcome too; the rest applies only if it opens.
  if (!stream.open(std::make_shared<std::vector<std::uint8_t>>(bytes), why)) return;
  readStream(stream, 200000);
  EXPECT_EQ(stream.position(), 200000);
}

// --- the mix ---

TEST(Mixer, AnEffectReachesTheMixAsItIsAndTheOldestGivesWayPastEight) {
  Mixer mixer;
  auto clip = std::make_shared<SoundClip>();
  clip->samples = {100, -100, 200, -200, 300, -300};
  mixer.playClip(clip);
  std::vector<std::int16_t> out = mix(mixer, 4);
  EXPECT_EQ(out, (std::vector<std::int16_t>{100, -100, 200, -200, 300, -300, 0, 0}));

  // Nine long effects of 1..9: the first is dropped for the ninth.
  for (int k = 1; k <= 9; ++k) mixer.playClip(constantClip(static_cast<std::int16_t>(k), 100));
  out = mix(mixer, 1);
  // 44. Had the ninth been refused instead of the first dropped, 1 to 8 would give 36.
  EXPECT_EQ(out[0], 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9);
}

TEST(Mixer, ASumPastFullScaleIsHeldAtIt) {
  Mixer mixer;
  mixer.playClip(constantClip(30000, 10));
  mixer.playClip(constantClip(30000, 10));
  EXPECT_EQ(mix(mixer, 1)[0], 32767);
  // The first pair has nine frames left. Without this the four clips would cancel to 0 and the
  // lower limit would go untested.
  mixer.silence();
  mixer.playClip(constantClip(-30000, 10));
  mixer.playClip(constantClip(-30000, 10));
  EXPECT_EQ(mix(mixer, 1)[1], -32768);
}

TEST(Mixer, StopFadesTheMusicToNothingInHalfASecond) {
  Mixer mixer;
  mixer.startMusic("tone", openFixture("tone48.ogg"));
  mix(mixer, 1000);
  mixer.stopMusic();
  // The windows below suit a fade of 24,000 frames, half a second at 48,000 Hz: around frame
  // 12,000 the level is near half, so the peak must lie between 40 and 60 percent of the first.
  const std::vector<std::int16_t> out = mix(mixer, 30000);
  auto loudest = [&](int from, int to) {
    int peak = 0;
    for (int n = from; n < to; ++n) peak = std::max(peak, std::abs(out[n * 2]));
    return peak;
  };
  // Louder at the start of the fade than half way, silent from its end on.
  EXPECT_GT(loudest(0, 500), 15000);
  EXPECT_LT(loudest(11500, 12500), loudest(0, 500) * 6 / 10);
  EXPECT_GT(loudest(11500, 12500), loudest(0, 500) * 4 / 10);
  EXPECT_GT(loudest(23000, 23900), 0);
  EXPECT_EQ(loudest(Mixer::kFadeFrames, 30000), 0);
  EXPECT_EQ(mixer.music(), nullptr);
}

TEST(Mixer, ANewPieceFadesInAsTheOldFadesOut) {
  Mixer mixer;
  mixer.startMusic("first", openFixture("tone48.ogg"));
  mix(mixer, 100);
  mixer.startMusic("second", openFixture("tone22.ogg"));
  ASSERT_NE(mixer.music(), nullptr);
  EXPECT_EQ(mixer.music()->name, "second");
  auto states = mixer.musicStates();
  EXPECT_EQ(states[0].level, 0);
  EXPECT_EQ(states[0].direction, 1);
  EXPECT_EQ(states[1].name, "first");
  EXPECT_EQ(states[1].direction, -1);
  mix(mixer, Mixer::kFadeFrames);
  states = mixer.musicStates();
  EXPECT_EQ(states[0].level, Mixer::kFadeFrames);
  EXPECT_EQ(states[0].direction, 0);
  // The new piece is a 22,050 Hz file, yet its position moves by the frames mixed, not by the
  // frames of the file.
  EXPECT_EQ(states[0].position, Mixer::kFadeFrames);
  EXPECT_TRUE(states[1].name.empty());
}

TEST(Mixer, PassingOverFramesLeavesWhatIsHeardNextAsMixingThemWould) {
  auto run = [](bool skip) {
    Mixer mixer;
    mixer.startMusic("tone", openFixture("tone22.ogg"));
    mixer.playClip(constantClip(1000, 30000));
    mix(mixer, 500);
    mixer.stopMusic();
    if (skip) {
      mixer.skipFrames(7000);
    } else {
      mix(mixer, 7000);
    }
    // Long enough to pass both ends: the fade begun at the stop runs out, and the clip has 30000 -
    // 500 - 7000 = 22,500 frames left. A skip that missed the stream, the fade or the clip would
    // show as a difference.
    return mix(mixer, 30000);
  };
  EXPECT_EQ(run(true), run(false));
}

// --- the host's feed ---

namespace {

// Copies what it is given, so tests can examine the samples after the host has moved on.
struct TakenAudio : AudioOut {
  std::vector<std::int16_t> samples;
  void play(const std::int16_t* stereo, int frames) override {
    samples.insert(samples.end(), stereo, stereo + frames * 2);
  }
};

}  // namespace

TEST(AudioFeed, EightHundredFramesAReTraceAndFortyEightAMillisecond) {
  TempGameFolder folder;
  TestGame test(folder.root());
  TakenAudio taken;
  test.host->audio().setDevice(&taken);
  for (int k = 1; k <= 61; ++k) {
    test.host->waitRetrace();
    // 48,000 frames over 60 retraces a second is 800. Checking at every retrace shows that no
    // error builds up past the first second.
    ASSERT_EQ(test.host->audio().framesDone(), 800 * k);
  }
  test.host->idle();
  test.host->idle();
  EXPECT_EQ(test.host->audio().framesDone(), 800 * 61 + 96);  // 1016.7 ms + 2 ms
  EXPECT_EQ(taken.samples.size(), static_cast<std::size_t>(test.host->audio().framesDone()) * 2);
  // The host was given a plain pointer, and `taken` is destroyed before `test`, having been
  // declared after it. Detaching first keeps the host from holding a device that is gone.
  test.host->audio().setDevice(nullptr);
}

TEST(AudioFeed, ASoundStartedAtARetraceStartsAtItsFrame) {
  TempGameFolder folder;
  WavForm form;
  form.channels = 2;
  form.data = samples16({700, -700, 800, -800});
  folder.write("sound/Beep.wav", wavBytes(form));
  TestGame test(folder.root());
  TakenAudio taken;
  test.host->audio().setDevice(&taken);
  for (int k = 0; k < 7; ++k) test.host->waitRetrace();
  test.game->soundPlayer.playSound("beep");  // found without regard to case
  test.host->waitRetrace();
  test.host->audio().setDevice(nullptr);
  const auto first = std::find_if(taken.samples.begin(), taken.samples.end(),
                                  [](std::int16_t s) { return s != 0; });
  ASSERT_NE(first, taken.samples.end());
  // The distance counts samples, so half of it is the frame: seven retraces of 800 frames come
  // before the sound.
  EXPECT_EQ((first - taken.samples.begin()) / 2, 7 * 800);
  EXPECT_EQ(std::vector<std::int16_t>(first, first + 4),
            (std::vector<std::int16_t>{700, -700, 800, -800}));
}

// The player's volumes are the device's: what the game makes, and a file of it, stay.
TEST(AudioFeed, TheDeviceHearsMusicAndEffectsAtThePlayersVolumes) {
  TempGameFolder folder;
  WavForm form;
  form.data = samples16({1000, 1000, 1000, 1000});
  folder.write("sound/beep.wav", wavBytes(form));
  folder.write("music/tone.ogg", *fixture("tone48.ogg"));
  HostOptions options;
  options.gameRoot = folder.root();
  options.audioOut = folder.root() / "all.wav";
  auto host = std::make_unique<HeadlessHost>(options);
  GameOptions gameOptions;
  gameOptions.seed = 1;
  auto game = std::make_unique<Game>(*host, gameOptions);
  TakenAudio taken;
  host->audio().setDevice(&taken);
  // Music at none, effects at half.
  host->audio().setDeviceVolumes(0, AudioSource::kUnity / 2);
  game->soundPlayer.playMusic("tone");
  game->soundPlayer.playSound("beep");
  host->waitRetrace();
  host->audio().setDevice(nullptr);
  // Four frames of the beep at half, then the music, at none.
  ASSERT_GE(taken.samples.size(), 800u * 2);
  EXPECT_EQ(std::vector<std::int16_t>(taken.samples.begin(), taken.samples.begin() + 8),
            std::vector<std::int16_t>(8, 500));
  EXPECT_TRUE(std::all_of(taken.samples.begin() + 8, taken.samples.end(),
                          [](std::int16_t s) { return s == 0; }));
  // The game was built on the host, so it goes first. The recording is read only once both are
  // gone.
  game.reset();
  host.reset();
  // The file has the music under the beep at full.
  std::ifstream in(folder.root() / "all.wav", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 44u + 400);
  int musicAlone = 0;
  // Skips the 44-byte header and the beep's four frames of four bytes, then reads to the end of
  // the first retrace's 800 frames, 3,200 bytes. OR-ing the samples gives nonzero if any of them
  // is.
  for (std::size_t at = 44 + 16; at + 1 < 44 + 3200; at += 2)
    musicAlone |= static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                            static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  EXPECT_NE(musicAlone, 0);
}

TEST(Replay, ReadsAudioCaptureLines) {
  Replay replay;
  ReplayError error;
  ASSERT_TRUE(parseReplay("1000 capture-audio my take.wav 2500\n", replay, error)) << error.message;
  ASSERT_EQ(replay.events.size(), 1u);
  EXPECT_EQ(replay.events[0].kind, ReplayEvent::Kind::CaptureAudio);
  EXPECT_EQ(replay.events[0].file, "my take.wav");
  EXPECT_EQ(replay.events[0].lengthMs, 2500);
  // In turn: no length, no file name, a negative length and one too large. The name may hold
  // spaces, as above, so the length is the last word of the line.
  for (const char* bad :
       {"0 capture-audio out.wav\n", "0 capture-audio 100\n", "0 capture-audio out.wav -5\n",
        "0 capture-audio out.wav 99999999999\n"}) {
    EXPECT_FALSE(parseReplay(bad, replay, error)) << bad;
    EXPECT_NE(error.message.find("capture-audio needs"), std::string::npos) << bad;
  }
}

// The game file's sounds of the hand: one when it moves, another when it confirms; a game
// that names none is silent.
TEST(HandSounds, TheHandMovingAndConfirmingSoundAsTheGameFileNamesThem) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "none");
    TempGameFolder folder;
    if (named)
      folder.write("scripts/game.bqs", "!Brightquill\nMoveSound tick\nConfirmSound Choose\n");
    // The files exist in both runs, so silence in the second comes from the names missing in the
    // game file. One-frame clips of different values show which sound played, and in what order.
    folder.write("sound/tick.wav", wavBytes({.data = samples16({111})}));
    folder.write("sound/choose.wav", wavBytes({.data = samples16({222})}));
    TestGame test(folder.root());
    test.openScreen();
    TakenAudio taken;
    test.host->audio().setDevice(&taken);
    test.queueKeys("100 tap down\n400 tap space\n");
    HandCursor& hand = test.game->handCursor;
    hand.count = 3;
    hand.step = 15;
    std::vector<HandEvent> events;
    // Sixty retraces are one second, which covers the taps at 100 and 400 ms.
    for (int frame = 0; frame < 60; ++frame) {
      const HandEvent event = hand.pollVertical();
      if (event != HandEvent::None) events.push_back(event);
      test.host->waitRetrace();
    }
    test.host->audio().setDevice(nullptr);
    EXPECT_EQ(events, (std::vector<HandEvent>{HandEvent::Moved, HandEvent::Confirm}));
    std::vector<std::int16_t> heard;
    for (std::int16_t s : taken.samples) {
      if (s != 0) heard.push_back(s);
    }
    const std::vector<std::int16_t> expected =
        named ? std::vector<std::int16_t>{111, 111, 222, 222} : std::vector<std::int16_t>{};
    EXPECT_EQ(heard, expected);
  }
}

// PlayMusic of the piece that plays goes on where it is (in any letter case), and brings
// back one fading out; another piece starts from its beginning.
TEST(SoundPlayer, TheSameMusicAgainGoesOnWhereItIs) {
  TempGameFolder folder;
  folder.write("music/tone.ogg", *fixture("tone48.ogg"));
  folder.write("music/other.ogg", *fixture("tone22.ogg"));
  TestGame test(folder.root());
  SoundPlayer& sound = test.game->soundPlayer;
  Mixer& mixer = sound.mixer();
  sound.playMusic("tone");
  // Mixed directly, without retraces, so the test alone decides how far the music has moved.
  mix(mixer, 10000);
  sound.playMusic("TONE");
  ASSERT_NE(mixer.music(), nullptr);
  EXPECT_EQ(mixer.musicStates()[0].position, 10000);
  // 10,000 frames is less than a fade, so direction 0 also shows that music started from silence
  // is at full level at once.
  EXPECT_EQ(mixer.musicStates()[0].direction, 0);
  EXPECT_TRUE(mixer.musicStates()[1].name.empty()) << "nothing fades out";
  sound.stopMusic();
  mix(mixer, 6000);
  sound.playMusic("tone");
  const auto states = mixer.musicStates();
  // A piece fading out goes on playing: 10,000 frames before the stop and 6,000 after it. The
  // return starts from the level the fade had reached, not from zero or full, which avoids a jump.
  EXPECT_EQ(states[0].position, 16000);
  EXPECT_EQ(states[0].level, Mixer::kFadeFrames - 6000);
  EXPECT_EQ(states[0].direction, 1) << "back up to full";
  sound.playMusic("other");
  EXPECT_EQ(mixer.musicStates()[0].name, "other");
  EXPECT_EQ(mixer.musicStates()[0].position, 0);
  EXPECT_EQ(mixer.musicStates()[1].name, "tone");
  EXPECT_EQ(mixer.musicStates()[1].direction, -1);
}
