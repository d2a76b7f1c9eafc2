// Audio and video costs and the playback clock's accuracy.
//  (a) PlaybackClock: a 3-minute track plays on SDL's real device code with the dummy driver
//      (SDL_AUDIODRIVER=dummy unless set; "disk" works too). The game thread reads the clock
//      every quarter millisecond; each read is compared with the frames the device had consumed
//      at that moment (the line between its callbacks). Reported: worst and 99th-percentile
//      error, reads that went backwards, and the frame-to-frame jitter of 60 Hz game frames.
//      It plays GLOAMREEL_BENCH_AUDIO_SECONDS seconds of the track (default 20; 180 for all).
//  (b) DecodeOgg / DecodeMp3: a 3-minute stereo 44.1 kHz track made with sox, oggenc and
//      ffmpeg; "x_realtime" is seconds of sound decoded (and resampled) per second.
//  (c) MixerCallback: one 512-frame device block with 16 playing sources; "budget_%" is the
//      share of the block's 10.7 ms spent mixing.
//  (d) VideoDecode720p: a 1280x720 30 fps VP8 clip made with ffmpeg, decoded and converted to
//      RGBA; "fps" is pictures per second. VideoPlayerRealtime720p plays it through the player
//      on the real clock at 60 frames per second: pictures shown out of the clip's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/decode_result.h"
#include "engine/audio/mixer.h"
#include "engine/audio/voice.h"
#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"

using namespace engine;

namespace {
// Files made for the run, removed at exit.
struct Workspace {
  std::string dir;
  Workspace() {
    std::string t = (std::filesystem::temp_directory_path() / "gloamreel-bench-audio-XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
  }
  ~Workspace() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  std::string File(const std::string& n) const { return dir + "/" + n; }
};
Workspace& Work() {
  static Workspace w;
  return w;
}
bool Shell(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()) == 0; }
std::vector<std::uint8_t> Read(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// 3 minutes of a chord with a little noise, as a stand-in for a song.
const std::string& TrackWav() {
  static const std::string wav = [] {
    std::string w = Work().File("track.wav");
    Shell("sox -n -r 44100 -b 16 -c 2 " + w + " synth 180 sine 220 sine 330 synth 180 sine mix 440 synth 180 whitenoise mix vol 0.4");
    return w;
  }();
  return wav;
}
const std::vector<std::uint8_t>& Encoded(const std::string& ext) {
  static std::vector<std::uint8_t> ogg, mp3;
  auto& b = ext == "ogg" ? ogg : mp3;
  if (b.empty()) {
    const std::string out = Work().File("track." + ext);
    if (ext == "ogg") Shell("oggenc -Q -q 3 -o " + out + " " + TrackWav());
    else Shell("ffmpeg -nostdin -y -loglevel error -i " + TrackWav() + " -c:a libmp3lame -b:a 192k " + out);
    b = Read(out);
  }
  return b;
}

void Decode(benchmark::State& state, const std::string& ext) {
  const auto& bytes = Encoded(ext);
  if (bytes.empty()) {
    state.SkipWithError("could not make the track (sox, oggenc, ffmpeg)");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    DecodeResult r = ext == "ogg" ? DecodeOggVorbis(bytes.data(), bytes.size()) : DecodeMpegAudio(bytes.data(), bytes.size());
    if (!r.ok()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    seconds = double(r.pcm->frames()) / kAudioRate;
    benchmark::DoNotOptimize(r.pcm->samples.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["track_s"] = seconds;
}
void BM_DecodeOgg(benchmark::State& s) { Decode(s, "ogg"); }
void BM_DecodeMp3(benchmark::State& s) { Decode(s, "mp3"); }
BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

PcmPtr Tone(double seconds, double hz) {
  const std::int64_t n = std::int64_t(seconds * kAudioRate);
  std::vector<float> s(std::size_t(n) * 2);
  for (std::int64_t i = 0; i < n; ++i) {
    const float v = 0.1f + 0.2f * float(std::sin(2 * M_PI * hz * double(i) / kAudioRate));  // never 0 at the start
    s[std::size_t(2 * i)] = s[std::size_t(2 * i + 1)] = v;
  }
  return AudioClip::Create("tone", s.data(), n, 2, kAudioRate)->pcm();
}

void BM_MixerCallback(benchmark::State& state) {
  Mixer mixer;
  std::vector<std::unique_ptr<Voice>> voices;
  auto pcm = Tone(2.0, 330);
  for (int i = 0; i < 16; ++i) {
    voices.push_back(std::make_unique<Voice>(mixer));
    voices.back()->SetPcm(pcm);
    voices.back()->SetLoop(true);
    voices.back()->SetGain(0.05f + 0.05f * float(i % 4));
    voices.back()->SetPositionFrames(i * 977);
    voices.back()->Play();
  }
  mixer.Commit();
  std::vector<float> out(kAudioBlockFrames * 2);
  std::int64_t t = 0;
  int k = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (++k % 8 == 0) {  // volume changes now and then, as mutes on misses do
      voices[std::size_t(k / 8 % 16)]->SetGain(float(k % 3) * 0.1f);
      mixer.Commit();
    }
    mixer.Render(out.data(), kAudioBlockFrames, t, 1e9 / kAudioRate);
    t += 10'666'667;
    benchmark::DoNotOptimize(out.data());
  }
  const double perBlock = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() /
                          double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["budget_%"] = 100.0 * perBlock / (double(kAudioBlockFrames) / kAudioRate);
}
BENCHMARK(BM_MixerCallback)->Unit(benchmark::kMicrosecond);

void BM_PlaybackClock(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* env = std::getenv("GLOAMREEL_BENCH_AUDIO_SECONDS");
  const double playFor = std::clamp(env ? std::atof(env) : 20.0, 1.0, 180.0);
  auto track = Tone(180.0, 220);
  struct Block {
    std::int64_t ns, frames;  // block start on the device clock, frames consumed before it
    bool sound;
  };
  std::vector<Block> blocks;
  blocks.reserve(40000);
  struct Read {
    std::int64_t ns;
    double frames;
  };
  std::vector<Read> reads;
  reads.reserve(std::size_t(playFor * 4000) + 1000);
  for (auto _ : state) {
    Mixer mixer;
    std::int64_t consumed = 0;
    mixer.SetTap([&](const float* s, int n, std::int64_t ns) {
      if (blocks.size() < blocks.capacity()) blocks.push_back({ns, consumed, s[0] != 0.f});
      consumed += n;
    });
    std::string why;
    auto device = SdlAudioDevice::Open(mixer, &why);
    if (!device) {
      state.SkipWithError(("no SDL audio device: " + why).c_str());
      return;
    }
    Voice voice(mixer);
    voice.SetPcm(track);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the device settle
    voice.Play();
    mixer.Commit();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(playFor);
    // Until the time is up or the track has played out (the dummy driver runs fast).
    while (std::chrono::steady_clock::now() < end && (reads.empty() || voice.isPlaying())) {
      std::int64_t ns = 0;
      const double pos = voice.positionFrames(&ns);
      if (reads.size() < reads.capacity()) reads.push_back({ns, pos});
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    device.reset();
  }
  // The source's first block is the first with sound in it.
  std::size_t first = 0;
  while (first < blocks.size() && !blocks[first].sound) ++first;
  if (first + 2 >= blocks.size()) {
    state.SkipWithError("the device rendered too little");
    return;
  }
  const std::int64_t base = blocks[first].frames;
  std::vector<double> errors;
  int backwards = 0;
  double last = -1;
  std::size_t k = first;
  for (const Read& r : reads) {
    if (r.frames <= 0) continue;  // before the first block
    if (r.frames < last) ++backwards;
    last = r.frames;
    while (k + 1 < blocks.size() && blocks[k + 1].ns <= r.ns) ++k;
    if (k + 1 >= blocks.size() || r.ns < blocks[k].ns) continue;
    const Block& a = blocks[k];
    const Block& b = blocks[k + 1];
    const double truth = double(a.frames - base) + double(r.ns - a.ns) / double(b.ns - a.ns) * double(b.frames - a.frames);
    errors.push_back(std::abs(r.frames - truth) * 1000.0 / kAudioRate);
  }
  // The dummy driver's pace (it sleeps whole milliseconds, so it runs a few per cent fast), and
  // how late its callbacks came against that pace.
  const double deviceRate = double(blocks.back().frames - blocks[first].frames) / (double(blocks.back().ns - blocks[first].ns) * 1e-9);
  double lateMax = 0;
  for (std::size_t i = first + 1; i < blocks.size(); ++i) {
    const double gap = double(blocks[i].ns - blocks[i - 1].ns) * 1e-6;
    lateMax = std::max(lateMax, gap - double(blocks[i].frames - blocks[i - 1].frames) / deviceRate * 1000.0);
  }
  // 60 Hz game frames: how much each frame's step of the clock differs from the frame's length
  // (at the device's pace).
  std::vector<double> jitter;
  std::int64_t nextFrame = 0;
  double lastPos = -1;
  std::int64_t lastNs = 0;
  for (const Read& r : reads) {
    if (r.frames <= 0 || r.ns < nextFrame) continue;
    if (lastPos >= 0) jitter.push_back(std::abs((r.frames - lastPos) / deviceRate - double(r.ns - lastNs) * 1e-9) * 1000.0);
    lastPos = r.frames;
    lastNs = r.ns;
    nextFrame = r.ns + 16'666'667;
  }
  std::sort(errors.begin(), errors.end());
  std::sort(jitter.begin(), jitter.end());
  auto pct = [](const std::vector<double>& v, double p) { return v.empty() ? 0.0 : v[std::size_t(p * double(v.size() - 1))]; };
  state.counters["callback_late_max_ms"] = lateMax;
  state.counters["played_s"] = reads.empty() ? 0 : double(reads.back().ns - reads.front().ns) * 1e-9;
  state.counters["reads"] = double(errors.size());
  state.counters["backwards"] = backwards;
  state.counters["err_max_ms"] = errors.empty() ? 0 : errors.back();
  state.counters["err_p99_ms"] = pct(errors, 0.99);
  state.counters["err_median_ms"] = pct(errors, 0.5);
  state.counters["jitter_max_ms"] = jitter.empty() ? 0 : jitter.back();
  state.counters["jitter_p99_ms"] = pct(jitter, 0.99);
  state.counters["device_rate_hz"] = deviceRate;
}
BENCHMARK(BM_PlaybackClock)->Iterations(1)->Unit(benchmark::kSecond);

const std::string& Clip720p() {
  static const std::string clip = [] {
    const std::string f = Work().File("720p.webm");
    Shell("ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30:duration=6 "
          "-c:v libvpx -b:v 3M -deadline realtime -cpu-used 16 -threads 8 " + f);
    return f;
  }();
  return clip;
}

void BM_VideoDecode720p(benchmark::State& state) {
  const std::string& clip = Clip720p();
  std::vector<std::uint8_t> rgba;
  std::int64_t frames = 0;
  for (auto _ : state) {
    VideoDecoder d;
    std::string why;
    if (!d.Open(clip, &why)) {
      state.SkipWithError(("could not open the 720p clip: " + why).c_str());
      return;
    }
    double t;
    while (d.Next(1280, 720, rgba, &t) == VideoDecoder::Status::Frame) ++frames;
    benchmark::DoNotOptimize(rgba.data());
  }
  state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_VideoDecode720p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The whole player on the real engine clock at 60 frames per second: how many of the clip's
// pictures reach the texture, and when the end event comes.
void BM_VideoPlayerRealtime720p(benchmark::State& state) {
  const std::string& clip = Clip720p();
  std::int64_t shown = 0, count = 0;
  double endedAfter = 0;
  for (auto _ : state) {
    EngineOptions eo;
    eo.headless = true;  // the real clock: fixedStep stays 0
    Engine::Init(eo);
    {
      auto* player = GameObject::Create("video")->AddComponent<VideoPlayer>();
      player->SetClip(VideoClip::FromFile(clip));
      bool ended = false;
      player->loopPointReached.Add([&](VideoPlayer&) { ended = true; });
      player->Play();
      std::int64_t last = -1;
      double started = -1;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!ended && std::chrono::steady_clock::now() < giveUp) {
        Engine::RunFrame();
        if (player->frame() != last && player->frame() >= 0) {
          if (started < 0) started = Time::realtimeSinceStartup();
          last = player->frame();
          ++shown;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
      }
      endedAfter = Time::realtimeSinceStartup() - started;
      count = player->frameCount();
    }
    Engine::Shutdown();
  }
  state.counters["pictures"] = double(count);
  state.counters["shown"] = double(shown) / double(state.iterations());
  state.counters["ended_after_s"] = endedAfter;
}
BENCHMARK(BM_VideoPlayerRealtime720p)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
