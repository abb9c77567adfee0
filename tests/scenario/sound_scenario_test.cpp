#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "scenario_support.h"

namespace {

// What a WAV file the program wrote holds: its format and its samples.
struct WrittenWav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return samples.size() / 2; }
};

std::uint32_t le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k)
    value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + k])} << (8 * k);
  return value;
}

WrittenWav readWritten(const std::filesystem::path& file) {
  const std::string bytes = readWholeFile(file);
  WrittenWav wav;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0)
    return wav;
  wav.channels = static_cast<int>(le(bytes, 22, 2));
  wav.rate = static_cast<int>(le(bytes, 24, 4));
  wav.bits = static_cast<int>(le(bytes, 34, 2));
  const std::uint32_t size = le(bytes, 40, 4);
  EXPECT_EQ(size, bytes.size() - 44) << "the header's data size, filled in at the end";
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
    wav.samples.push_back(static_cast<std::int16_t>(le(bytes, at, 2)));
  return wav;
}

std::string fixtureBytes(const std::string& name) {
  return readWholeFile(std::string(BRIGHTQUILL_FIXTURES) + "/sound/" + name);
}

// A beep of 100 frames whose every sample says where it is: left i + 1, right -(i + 1),
// times 100. As a 48,000 Hz stereo WAV.
std::string beepWav() {
  std::string data;
  auto put = [&data](std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) data += static_cast<char>(value >> (8 * k));
  };
  data += "RIFF";
  put(36 + 400, 4);
  data += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(48000, 4);
  put(48000 * 4, 4);
  put(4, 2);
  put(16, 2);
  data += "data";
  put(400, 4);
  for (int i = 0; i < 100; ++i) {
    put(static_cast<std::uint16_t>((i + 1) * 100), 2);
    put(static_cast<std::uint16_t>(-(i + 1) * 100), 2);
  }
  return data;
}

// A tiny game whose start script, one frame after it begins, plays the beep (and a sound
// that is not there), and a frame later the music.
class SoundScenario : public testing::Test {
 protected:
  void SetUp() override {
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    game.write("scripts/start.bqs",
               "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n"
               "  ShowLook\n  PlaySound Beep\n  PlaySound Missing\n  ShowLook\n"
               "  PlayMusic tune\nend\n");
    game.write("sound/beep.WAV", beepWav());
    game.write("music/tune.ogg", fixtureBytes("tone48.ogg"));
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& replay, const std::string& extra) {
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) +
                                " --config-dir cfg --save-dir saves --input run.replay " + extra);
  }

  TempGameFolder game;
  std::filesystem::path work;
};

std::size_t firstSound(const WrittenWav& wav) {
  const auto at =
      std::find_if(wav.samples.begin(), wav.samples.end(), [](std::int16_t s) { return s != 0; });
  return static_cast<std::size_t>(at - wav.samples.begin()) / 2;
}

}  // namespace

TEST_F(SoundScenario, TheWholeMixIsWrittenFrameForFrameFromTheGameClock) {
  ProgramRun run = play("3000 tap space\n8000 end\n", "--audio-out all.wav");
  EXPECT_EQ(run.status, 0) << run.err;
  // The missing sound is told with the script's file and line; the game goes on.
  EXPECT_NE(run.err.find(".\\scripts\\start.bqs:8: PlaySound: .\\sound\\Missing.wav cannot be "
                         "played: it is missing\n"),
            std::string::npos)
      << run.err;
  const WrittenWav all = readWritten(work / "all.wav");
  EXPECT_EQ(all.channels, 2);
  EXPECT_EQ(all.rate, 48000);
  EXPECT_EQ(all.bits, 16);
  // 8000 ms of game clock are 480 retraces: 384,000 frames.
  EXPECT_EQ(all.frames(), 384000u);
  // The beep starts on the frame of the retrace its script reached, as it is...
  const std::size_t beep = firstSound(all);
  ASSERT_LT(beep, all.frames());
  EXPECT_EQ(beep % 800, 0u) << beep;
  for (std::size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(all.samples[(beep + i) * 2], static_cast<std::int16_t>((i + 1) * 100)) << i;
    ASSERT_EQ(all.samples[(beep + i) * 2 + 1], static_cast<std::int16_t>(-(i + 1) * 100)) << i;
  }
  // ... and the music one retrace later, at full at once.
  for (std::size_t f = beep + 100; f < beep + 800; ++f) ASSERT_EQ(all.samples[f * 2], 0) << f;
  EXPECT_NE(all.samples[(beep + 801) * 2], 0);
  int loudest = 0;
  for (std::size_t f = beep + 800; f < beep + 5800; ++f)
    loudest = std::max(loudest, std::abs(int{all.samples[f * 2]}));
  EXPECT_GT(loudest, 12000);

  // The same run again makes the same samples.
  ProgramRun again = play("3000 tap space\n8000 end\n", "--audio-out again.wav");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(readWholeFile(work / "again.wav"), readWholeFile(work / "all.wav"));
}

TEST_F(SoundScenario, AReplayLineCapturesAStretchOfTheMix) {
  ProgramRun run =
      play("3000 tap space\n6000 capture-audio part.wav 500\n8000 end\n", "--audio-out all.wav");
  EXPECT_EQ(run.status, 0) << run.err;
  const WrittenWav all = readWritten(work / "all.wav");
  const WrittenWav part = readWritten(work / "part.wav");
  ASSERT_EQ(part.frames(), 24000u);
  ASSERT_GE(all.frames(), 6000u * 48 + 24000);
  EXPECT_TRUE(
      std::equal(part.samples.begin(), part.samples.end(), all.samples.begin() + 6000 * 48 * 2));
  // Without --audio-out, nobody listens until the capture: the music has been passed over
  // meanwhile, and the stretch is the same.
  ProgramRun alone = play("3000 tap space\n6000 capture-audio alone.wav 500\n8000 end\n", "");
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(readWholeFile(work / "alone.wav"), readWholeFile(work / "part.wav"));
}

// The player's volumes are for the ears: the game's mix, its pictures and its run stay.
TEST_F(SoundScenario, ThePlayersVolumesChangeNothingOfTheRun) {
  const std::string replay = "3000 tap space\n4000 capture shot.raw\n6000 end\n";
  ProgramRun loud = play(replay, "--audio-out loud.wav");
  ASSERT_EQ(loud.status, 0) << loud.err;
  const std::string loudShot = readWholeFile(work / "shot.raw");
  std::filesystem::create_directories(work / "cfg");
  std::ofstream(work / "cfg" / "settings") << "music 0\nsound 3\n";
  ProgramRun quiet = play(replay, "--audio-out quiet.wav");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(readWholeFile(work / "quiet.wav"), readWholeFile(work / "loud.wav"));
  EXPECT_EQ(readWholeFile(work / "shot.raw"), loudShot);
}

// Hostile sound files: each refused with its file and what is wrong, told once with the
// script's line; the script goes on, and the sound after them plays.
TEST_F(SoundScenario, HostileFilesAreRefusedNamedAndTheGameGoesOn) {
  std::string huge = beepWav();
  huge[40] = huge[41] = huge[42] = huge[43] = '\xff';  // its data claims 4 GB
  game.write("sound/huge.wav", huge);
  game.write("sound/cut.wav", beepWav().substr(0, 100));
  std::string floats = beepWav();
  floats[20] = 3;  // IEEE float samples
  game.write("sound/floats.wav", floats);
  game.write("music/noise.ogg", std::string(3000, '\x5a'));
  const std::string tune = fixtureBytes("tone48.ogg");
  game.write("music/cut.ogg", tune.substr(0, 300));
  game.write("music/past.ogg", fixtureBytes("pastend.ogg"));
  // A good sound beside the game folder, which a name with .. would reach.
  const std::string outside = game.root().filename().string() + "-outside";
  const std::filesystem::path besides = game.root().parent_path() / (outside + ".wav");
  std::ofstream(besides, std::ios::binary) << beepWav();
  game.write("scripts/start.bqs",
             "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n"
             "  PlaySound huge\n  PlaySound cut\n  PlaySound floats\n  PlayMusic noise\n"
             "  PlayMusic cut\n  PlayMusic past\n  ShowLook\n  PlaySound Beep\n"
             "  PlaySound huge\n  PlaySound [..\\..\\" +
                 outside + "]\nend\n");
  ProgramRun run = play("3000 tap space\n5000 end\n", "--audio-out all.wav");
  std::filesystem::remove(besides);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string told[] = {
      "start.bqs:6: PlaySound: .\\sound\\huge.wav cannot be played: it is cut short: its data "
      "claims 4294967295 bytes, 400 are there",
      "start.bqs:7: PlaySound: .\\sound\\cut.wav cannot be played: it is cut short",
      "start.bqs:8: PlaySound: .\\sound\\floats.wav cannot be played: it is not plain PCM (format "
      "3)",
      "start.bqs:9: PlayMusic: .\\music\\noise.ogg cannot be played: it is not an Ogg Vorbis file",
      "start.bqs:10: PlayMusic: .\\music\\cut.ogg cannot be played: its headers are damaged or cut "
      "short",
      "start.bqs:11: PlayMusic: .\\music\\past.ogg cannot be played: its loop (LOOPSTART 24000, "
      "LOOPLENGTH 60000) ends past its end (72000 frames)",
      "start.bqs:14: PlaySound: .\\sound\\huge.wav cannot be played",
      "start.bqs:15: PlaySound: .\\sound\\..\\..\\" + outside +
          ".wav cannot be played: it is missing",
  };
  for (const std::string& line : told)
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  const WrittenWav all = readWritten(work / "all.wav");
  const std::size_t beep = firstSound(all);
  ASSERT_LT(beep, all.frames());
  EXPECT_EQ(all.samples[beep * 2], 100) << "the beep, alone";
}

TEST_F(SoundScenario, AFileThatCannotBeWrittenIsABadCommandLine) {
  ProgramRun run = play("100 end\n", "--audio-out no/such/folder/all.wav");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--audio-out: cannot write no/such/folder/all.wav"), std::string::npos)
      << run.err;
}

#ifdef BRIGHTQUILL_HAVE_SDL

namespace {

// An environment variable set for the programs a test runs, and put back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The frames of a stretch of samples that are not all silence, in their order.
std::vector<std::int16_t> soundingFrames(const std::vector<std::int16_t>& samples) {
  std::vector<std::int16_t> kept;
  for (std::size_t f = 0; f + 1 < samples.size(); f += 2) {
    if (samples[f] != 0 || samples[f + 1] != 0) {
      kept.push_back(samples[f]);
      kept.push_back(samples[f + 1]);
    }
  }
  return kept;
}

}  // namespace

// The window's sound device is fed the same frames as --audio-out writes: SDL's disk
// driver writes what it was given, with silence where it ran ahead of the game.
TEST_F(SoundScenario, TheWindowsSoundDeviceIsFedTheMix) {
  const ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  const ScopedEnv audio("SDL_AUDIODRIVER", "disk");
  const ScopedEnv file("SDL_DISKAUDIOFILE", (work / "device.raw").string());
  // The disk takes 256 frames each 2 ms, faster than they are made: it runs ahead and waits
  // (writing silence), and is never so far behind, even on a busy machine, that frames
  // would be passed over.
  const ScopedEnv pace("SDL_DISKAUDIODELAY", "2");
  std::ofstream(work / "run.replay") << "3000 tap space\n5500 end\n";
  ProgramRun run = runProgram(work, "--mode 2 --seed 5 --game " + shellQuote(game.root().string()) +
                                        " --config-dir cfg --save-dir saves --input run.replay "
                                        "--audio-out all.wav");
  ASSERT_EQ(run.status, 0) << run.err;
  const WrittenWav all = readWritten(work / "all.wav");
  const std::string device = readWholeFile(work / "device.raw");
  std::vector<std::int16_t> fed(device.size() / 2);
  std::memcpy(fed.data(), device.data(), fed.size() * 2);
  const std::vector<std::int16_t> mixed = soundingFrames(all.samples);
  ASSERT_GT(mixed.size(), 48000u);
  const std::vector<std::int16_t> heard = soundingFrames(fed);
  // Up to the end of the run (the device may not have been given the last frames yet).
  ASSERT_GE(heard.size(), mixed.size() - 2 * 48000 / 10);
  ASSERT_LE(heard.size(), mixed.size());
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), mixed.begin()));
}

// Without a sound device the game plays on silent and says so once, in its own line only:
// no driver at all, or the system's ALSA asked for a card there is not (which prints lines
// of its own, naming each thing it could not find).
TEST_F(SoundScenario, WithoutASoundDeviceTheWindowPlaysSilentSayingSoOnce) {
  const ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  const std::string said = "brightquill: no sound (";
  for (const char* driver : {"no-such-driver", "alsa"}) {
    SCOPED_TRACE(driver);
    const ScopedEnv audio("SDL_AUDIODRIVER", driver);
    const ScopedEnv card("AUDIODEV", "no-such-card");
    std::ofstream(work / "run.replay") << "3000 tap space\n4500 end\n";
    ProgramRun run = runProgram(
        work, "--mode 2 --seed 5 --game " + shellQuote(game.root().string()) +
                  " --config-dir cfg --save-dir saves --input run.replay --audio-out all.wav");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.err.find(said);
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(said, at + 1), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the game plays on silent\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_GT(soundingFrames(readWritten(work / "all.wav").samples).size(), 0u);
  }
  // Muted, nothing is tried.
  ProgramRun muted =
      runProgram(work, "--mode 2 --seed 5 --mute --game " + shellQuote(game.root().string()) +
                           " --config-dir cfg --save-dir saves --input run.replay");
  EXPECT_EQ(muted.status, 0) << muted.err;
  EXPECT_EQ(muted.err.find(said), std::string::npos) << muted.err;
}

#endif

// Config's two volume rows: a confirm steps up (from 10 round to 0), the arrows step down
// and up within 0..10; the settings file keeps them.
TEST_F(SoundScenario, ConfigSetsTheVolumesOfMusicAndSounds) {
  // The demo's title menu: Config is two down; on the panel Sounds is two up from the top.
  std::ofstream(work / "config.replay")
      << "#! seed 7\n#! mode 1\n3100 tap space\n4500 tap down\n4800 tap down\n5100 tap space\n"
         "6500 tap up\n6800 tap up\n7100 tap right\n7400 tap left\n7700 tap left\n"
         "8000 tap left\n8300 tap up\n8600 tap space\n9500 end\n";
  ProgramRun run = runProgram(work, "--headless --game " + shellQuote(BRIGHTQUILL_GAME) +
                                        " --config-dir cfg --save-dir saves --input config.replay");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string settings = readWholeFile(work / "cfg" / "settings");
  EXPECT_NE(settings.find("\nmusic 0\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\nsound 7\n"), std::string::npos) << settings;
}

// Saved in the village while its music plays, the game ended; a second run loads it: from
// the load on, the music is the one the first run went on playing after the save, frame
// for frame (past the hand's chime that confirmed the save).
TEST_F(SoundScenario, ALoadedGamePlaysOnTheMusicFromTheSavedFrame) {
  // The demo's intro to the map, then the main menu, Save (three up from Item), slot 1.
  const std::string intro =
      "#! seed 7\n#! mode 1\n5000 tap space\n7450 tap space\n12250 tap space\n17250 tap space\n";
  std::ofstream(work / "save.replay") << intro
                                      << "19000 tap m\n20000 tap up\n20300 tap up\n20600 tap up\n"
                                         "21000 tap space\n23000 tap space\n30000 end\n";
  const std::string common =
      "--headless --game " + shellQuote(BRIGHTQUILL_GAME) + " --config-dir cfg --save-dir saves ";
  ProgramRun saved = runProgram(work, common + "--input save.replay --audio-out saved.wav");
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(std::filesystem::exists(work / "saves" / "slot1.save"));
  std::ofstream(work / "load.replay") << "#! seed 7\n#! mode 1\n5000 tap space\n14000 end\n";
  ProgramRun loaded =
      runProgram(work, common + "--load 1 --input load.replay --audio-out loaded.wav");
  ASSERT_EQ(loaded.status, 0) << loaded.err;

  const WrittenWav a = readWritten(work / "saved.wav");
  const WrittenWav b = readWritten(work / "loaded.wav");
  // Silent until the load, then the music at once.
  const std::size_t resumed = firstSound(b);
  ASSERT_LT(resumed + 5 * 48000, b.frames());
  // Where the first run played what the second plays half a second after the load.
  const std::size_t probe = resumed + 24000;
  const auto key = b.samples.begin() + static_cast<std::ptrdiff_t>(probe * 2);
  std::size_t match = 0;
  for (std::size_t f = 23000 * 48; f < 25000 * 48 && match == 0; ++f) {
    if (std::equal(key, key + 2000, a.samples.begin() + static_cast<std::ptrdiff_t>(f * 2)))
      match = f;
  }
  ASSERT_NE(match, 0u) << "the loaded music is nowhere in the saved run's";
  const std::size_t savedAt = match - 24000;
  // The save was taken as the slot was confirmed, at 23000 ms.
  EXPECT_GE(savedAt, 23000u * 48);
  EXPECT_LT(savedAt, 23200u * 48);
  // Four seconds alike, from the end of the chime on.
  for (std::size_t k = 12000; k < 12000 + 4 * 48000; ++k) {
    ASSERT_EQ(b.samples[(resumed + k) * 2], a.samples[(savedAt + k) * 2]) << k;
    ASSERT_EQ(b.samples[(resumed + k) * 2 + 1], a.samples[(savedAt + k) * 2 + 1]) << k;
  }
}
