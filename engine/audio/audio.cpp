#include "engine/audio/audio.h"

#include <memory>

#include "engine/audio/audio_clip_request.h"
#include "engine/audio/audio_device.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
struct AudioState {
  std::unique_ptr<AudioDevice> device;
  bool started = false;
  bool headless = false;
  bool hooked = false;  // the frame systems are registered
  Subscription pump, commit;
  int session = 0;
};
AudioState& S() {
  static AudioState* s = new AudioState;  // never destroyed: the device thread may outlive statics
  return *s;
}

void EndSession(int session) {
  auto& s = S();
  if (!s.started || s.session != session) return;
  AudioClipRequest::CancelAll();
  s.device.reset();
  s.started = false;
  s.hooked = false;
  s.pump = s.commit = Subscription{};
}

// Held by the audio's frame systems: when Engine::Shutdown forgets the systems, it goes, and so
// does this audio session.
struct SessionToken {
  explicit SessionToken(int s) : session(s) {}
  SessionToken(const SessionToken&) = delete;
  ~SessionToken() { EndSession(session); }
  int session;
};

void Hook() {
  auto& s = S();
  if (s.hooked || !Engine::initialized()) return;
  s.hooked = true;
  auto token = std::make_shared<SessionToken>(s.session);
  s.pump = Engine::Subscribe(FrameSlot::AudioPump, [token] {
    // Changes made after last frame's commit (a scene loaded at the end of the frame starts
    // its sources then) go out before the null device renders the time just passed.
    Audio::mixer().Commit();
    if (auto& d = S().device) d->Pump();
    AudioClipRequest::CompleteFinished();
  });
  s.commit = Engine::Subscribe(FrameSlot::AudioCommit, [token] { Audio::mixer().Commit(); });
}
}  // namespace

Mixer& Audio::mixer() {
  static Mixer* m = new Mixer;  // never destroyed, for the same reason as the state
  return *m;
}

void Audio::Init(bool headless) {
  auto& s = S();
  if (s.started && s.headless == headless && (s.hooked || !Engine::initialized())) return;
  // A different device, or started before the engine was (a tool): start again on the engine's clock.
  if (s.started) Shutdown();
  s.headless = headless;
  if (!headless) {
    std::string why;
    s.device = SdlAudioDevice::Open(mixer(), &why);
    if (!s.device) Log::Info("No sound device could be opened (" + why + "); the game plays without sound");
  }
  if (!s.device) s.device = std::make_unique<NullAudioDevice>(mixer());
  s.started = true;
  ++s.session;
  Hook();
}

void Audio::InitWithDevice(const std::function<std::unique_ptr<AudioDevice>(Mixer&)>& make) {
  auto& s = S();
  if (s.started) Shutdown();
  s.headless = true;
  s.device = make(mixer());
  if (!s.device) s.device = std::make_unique<NullAudioDevice>(mixer());
  s.started = true;
  ++s.session;
  Hook();
}

void Audio::Shutdown() {
  auto& s = S();
  if (!s.started) return;
  const int session = s.session;
  if (s.hooked) {
    s.pump.Cancel();
    s.commit.Cancel();
  }
  EndSession(session);
}

void Audio::EnsureStarted() {
  auto& s = S();
  if (s.started && (s.hooked || !Engine::initialized())) return;
  Init(Engine::initialized() ? Engine::options().headless : true);
}

bool Audio::started() { return S().started; }
bool Audio::usingNullDevice() { return !S().device || dynamic_cast<NullAudioDevice*>(S().device.get()) != nullptr; }
std::string Audio::deviceName() { return S().device ? S().device->name() : "none"; }

}  // namespace engine
