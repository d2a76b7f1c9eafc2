// The generated audio: lengths as the recipes say, voices that sing where the chart has notes,
// and the menu music and sounds the game names.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>

#include "music_test_support.h"

namespace {

using namespace music_test;

struct Decoded {
  int rate = 0, channels = 0;
  long long frames = 0;
  std::vector<float> mono;  // filled only when asked to decode
};

Decoded Open(const fs::path& p, bool decode) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(p.string().c_str(), &vf) != 0) {
    ADD_FAILURE() << "libvorbisfile cannot open " << p;
    return d;
  }
  vorbis_info* vi = ov_info(&vf, -1);
  d.rate = static_cast<int>(vi->rate);
  d.channels = vi->channels;
  d.frames = ov_pcm_total(&vf, -1);
  if (decode) {
    long long got = 0;
    for (;;) {
      float** pcm;
      int section;
      long n = ov_read_float(&vf, &pcm, 4096, &section);
      if (n <= 0) break;
      for (long i = 0; i < n; ++i) {
        float v = 0;
        for (int c = 0; c < d.channels; ++c) v += pcm[c][i];
        d.mono.push_back(v / d.channels);
      }
      got += n;
    }
    EXPECT_EQ(got, d.frames) << p;
  }
  ov_clear(&vf);
  return d;
}

double Rms(const std::vector<float>& s, double from, double to, int rate) {
  std::size_t a = static_cast<std::size_t>(std::max(0.0, from) * rate), b = std::min(s.size(), static_cast<std::size_t>(to * rate));
  if (b <= a) return 0;
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(MusicAudio, ClipsLastAsLongAsTheirSong) {
  auto songs = Catalogue();
  ASSERT_FALSE(songs.empty()) << "build the assets target first";
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    Decoded inst = Open(s.Dir() / "Inst.ogg", false), voices = Open(s.Dir() / "Voices.ogg", false);
    ASSERT_GT(inst.rate, 0);
    EXPECT_EQ(inst.channels, 2);
    EXPECT_NEAR(static_cast<double>(inst.frames) / inst.rate, s.seconds, 0.001);
    EXPECT_NEAR(static_cast<double>(voices.frames) / voices.rate, s.seconds, 0.001);
    EXPECT_NEAR(m.seconds, s.seconds, 0.001);
    // The recipe asks for a length; the song is whole phrases of four sections long, so it
    // comes within half a phrase (eight beats) of it.
    json recipe = ReadJson(RecipeDir() / "songs" / (s.folder + ".json"));
    EXPECT_NEAR(s.seconds, recipe.at("seconds").get<double>(), 8 * 60.0 / s.bpm + 0.5);
    // The song's sections end before the clip does, so no note is cut off.
    EXPECT_LT(m.sectionStart.back() + 16 * 15000.0 / m.sectionBpm.back(), s.seconds * 1000.0 + 1.0);
  }
}

TEST(MusicAudio, TheVoicesSingWhereTheNotesAreAndAreQuietElsewhere) {
  auto songs = Catalogue();
  ASSERT_FALSE(songs.empty());
  // The first and the last song: enough to catch the audio and the charts drifting apart.
  for (std::size_t k : {std::size_t{0}, songs.size() - 1}) {
    const auto& s = songs[k];
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    Decoded v = Open(s.Dir() / "Voices.ogg", true);
    ASSERT_FALSE(v.mono.empty());
    double intro = Rms(v.mono, 0.0, m.sectionStart[2] / 1000.0 - 0.05, v.rate);
    int loud = 0;
    for (const SungNote& n : m.notes) {
      double t = n.time / 1000.0;
      double during = Rms(v.mono, t + 0.01, t + std::min(n.length / 1000.0, 0.12), v.rate);
      loud += during > 0.02;
    }
    EXPECT_LT(intro, 0.002) << "the voices make sound before anyone sings";
    EXPECT_GT(loud, static_cast<int>(m.notes.size() * 95 / 100)) << "sung notes without sound";
    // Onsets line up: just before the first note of every turn the track is near silent,
    // just after it the voice is there.
    for (std::size_t i = 0; i < m.notes.size(); ++i) {
      if (i > 0 && m.notes[i].section / 2 == m.notes[i - 1].section / 2) continue;
      double t = m.notes[i].time / 1000.0;
      double gapStart = i > 0 ? (m.notes[i - 1].time + m.notes[i - 1].length) / 1000.0 + 0.12 : 0.0;
      if (t - gapStart < 0.03) continue;
      double before = Rms(v.mono, std::max(gapStart, t - 0.06), t - 0.005, v.rate);
      double after = Rms(v.mono, t + 0.015, t + 0.06, v.rate);
      EXPECT_GT(after, 4 * before + 0.01) << "turn starting at " << m.notes[i].time << " ms";
    }
  }
}

TEST(MusicAudio, MenuMusicLoopsAtItsTempoAndTheGameOverPiecesExist) {
  struct Case {
    const char* name;
    double seconds;  // 0: only has to exist and be short
  };
  const Case cases[] = {
      {"menu_theme", 16 * 4 * 60.0 / 102.0},  // sixteen bars at 102 beats per minute
      {"game_over_loop", 8 * 4 * 60.0 / 80.0},
      {"dialogueTheme", 8 * 4 * 60.0 / 88.0},
      {"game_over_confirm", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path p = AssetDir() / "music" / (std::string(c.name) + ".ogg");
    ASSERT_TRUE(fs::exists(p)) << p;
    Decoded d = Open(p, true);
    double secs = static_cast<double>(d.frames) / d.rate;
    if (c.seconds > 0) {
      EXPECT_NEAR(secs, c.seconds, 0.001);
      // A seamless loop: the end flows into the start without a jump in level.
      double end = Rms(d.mono, secs - 0.05, secs, d.rate), start = Rms(d.mono, 0, 0.05, d.rate);
      EXPECT_GT(end, 0.005);
      EXPECT_GT(start, 0.005);
    } else {
      EXPECT_LT(secs, 8.0);
      EXPECT_GT(secs, 1.0);
    }
    json recipe = ReadJson(RecipeDir() / "music" / (std::string(c.name) + ".json"));
    if (c.seconds > 0) {
      EXPECT_NEAR(recipe.at("bars").get<int>() * 4 * 60.0 / recipe.at("bpm").get<int>(), c.seconds, 1e-9);
    }
  }
}

TEST(MusicAudio, SoundsAreShortEnoughForTheirUse) {
  struct Case {
    const char* name;
    double maxSeconds;
  };
  // Countdown words sound one beat apart; the blip sounds per typed letter, 0.05 s apart.
  const Case cases[] = {{"countdown_three", 0.9}, {"countdown_two", 0.9}, {"countdown_one", 0.9}, {"countdown_go", 0.9},
                        {"miss_1", 0.6},          {"miss_2", 0.6},        {"miss_3", 0.6},        {"menu_scroll", 0.2},
                        {"menu_confirm", 1.2},    {"menu_back", 0.5},     {"dialogue_blip", 0.05}, {"dialogue_next", 0.3},
                        {"song_start", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path p = AssetDir() / "sounds" / (std::string(c.name) + ".ogg");
    ASSERT_TRUE(fs::exists(p)) << p;
    Decoded d = Open(p, true);
    double secs = static_cast<double>(d.frames) / d.rate;
    EXPECT_LE(secs, c.maxSeconds);
    EXPECT_GT(Rms(d.mono, 0, secs, d.rate), 0.01) << "silent";
  }
}

}  // namespace
