// The mix of one retrace (800 frames): the demo's village music and eight effects at
// once, each stem summed and held to 16 bits, then the two stems at the player's volumes,
// beside the least such a mix can cost: nine blocks of 800 frames of 16-bit samples added
// up, held to 16 bits and put together. And one retrace of music on its own: the demo's
// 48 kHz piece decoded, and a 22,050 Hz piece decoded and converted to 48 kHz, in times
// real time (one retrace lasts 16.7 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_pairs.h"
#include "host/audio_source.h"
#include "sound/mixer.h"
#include "sound/music_stream.h"

namespace {

constexpr int kRetrace = 800;

std::shared_ptr<const std::vector<std::uint8_t>> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
}

std::unique_ptr<MusicStream> music(const std::string& path) {
  auto stream = std::make_unique<MusicStream>();
  std::string why;
  if (!stream->open(fileBytes(path), why)) return nullptr;
  return stream;
}

// Eight effects of a minute each, so that none ends within a run.
std::shared_ptr<const SoundClip> longClip(int k) {
  auto clip = std::make_shared<SoundClip>();
  clip->samples.resize(48000 * 60 * 2);
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<std::int16_t>((i * (977 + 131 * k)) % 8000) - 4000;
  return clip;
}

void BM_MixRetrace(benchmark::State& state) {
  Mixer mixer;
  auto stream = music(BRIGHTQUILL_DEMO_GAME "/music/village.ogg");
  if (!stream) {
    state.SkipWithError("the demo's music is not there");
    return;
  }
  mixer.startMusic("village", std::move(stream));
  for (int k = 0; k < Mixer::kVoices; ++k) mixer.playClip(longClip(k));
  std::array<std::int16_t, kRetrace * 2> musicStem{}, effects{}, out{};
  for (auto _ : state) {
    mixer.mixFrames(musicStem.data(), effects.data(), kRetrace);
    combineStems(musicStem.data(), effects.data(), kRetrace, 26542, 20972, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MixRetrace);

void BM_MixFloor(benchmark::State& state) {
  std::vector<std::vector<std::int16_t>> blocks(9, std::vector<std::int16_t>(kRetrace * 2));
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (std::size_t i = 0; i < blocks[b].size(); ++i)
      blocks[b][i] = static_cast<std::int16_t>((i * (b + 3)) % 8000) - 4000;
  }
  std::array<std::int32_t, kRetrace * 2> sum{};
  std::array<std::int16_t, kRetrace * 2> out{};
  for (auto _ : state) {
    std::fill(sum.begin(), sum.end(), 0);
    for (const auto& block : blocks) {
      for (int i = 0; i < kRetrace * 2; ++i) sum[i] += block[i];
    }
    for (int i = 0; i < kRetrace * 2; ++i)
      out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], -32768, 32767));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MixFloor);

void decodeRetrace(benchmark::State& state, const std::string& path) {
  auto stream = music(path);
  if (!stream) {
    state.SkipWithError("the music is not there");
    return;
  }
  std::array<std::int16_t, kRetrace * 2> out{};
  for (auto _ : state) {
    stream->read(out.data(), kRetrace);
    benchmark::DoNotOptimize(out.data());
  }
  // How many retraces one retrace's time decodes.
  state.counters["times_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void BM_DecodeRetrace(benchmark::State& state) {
  decodeRetrace(state, BRIGHTQUILL_DEMO_GAME "/music/village.ogg");
}
BENCHMARK(BM_DecodeRetrace);

void BM_DecodeConvertRetrace(benchmark::State& state) {
  decodeRetrace(state, BRIGHTQUILL_FIXTURES "/sound/tone22.ogg");
}
BENCHMARK(BM_DecodeConvertRetrace);

BENCH_PAIR("mix of one retrace, music and 8 effects / 9 blocks summed and held to 16 bits",
           "BM_MixRetrace", "BM_MixFloor");
BENCH_TIME("one retrace of 48 kHz music decoded", "BM_DecodeRetrace");
BENCH_COUNTER("48 kHz music decoded, times real time", "BM_DecodeRetrace", "times_real_time");
BENCH_TIME("one retrace of 22,050 Hz music decoded and converted", "BM_DecodeConvertRetrace");
BENCH_COUNTER("22,050 Hz music decoded and converted, times real time", "BM_DecodeConvertRetrace",
              "times_real_time");

}  // namespace
