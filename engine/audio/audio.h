#pragma once
// The audio system: one mixer on one device for the whole game.
//
// The app calls Audio::Init after Engine::Init; anything that plays or loads sound starts it on
// first use otherwise (with the null device when the engine runs headless). It hooks two steps
// into every frame: at the input step the null device consumes the time just passed and
// finished loads complete; at the end of the frame the frame's voice changes reach the device
// together (and changes made after that, at the next input step). It ends with the engine (Engine::Shutdown) or with Audio::Shutdown.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"

namespace engine {

class AudioDevice;

class Audio {
 public:
  // headless: the null device. Otherwise the sound card through SDL, or, when it cannot be
  // opened (no sound card), the null device and one info line in the log.
  static void Init(bool headless);
  // Starts the audio system on a device of the caller's (tests: a device with a latency or a
  // pace of its own), made for the one mixer.
  static void InitWithDevice(const std::function<std::unique_ptr<AudioDevice>(Mixer&)>& make);
  static void Shutdown();
  // Init as the engine's options say, unless already started.
  static void EnsureStarted();
  static bool started();

  static Mixer& mixer();
  static bool usingNullDevice();
  static std::string deviceName();

  // The master volume, 0 to 1 (AudioListener::volume is the same setting).
  static void SetMasterVolume(float volume) { mixer().SetMasterVolume(volume); }
  static float masterVolume() { return mixer().masterVolume(); }
};

// The listener's volume: the master volume of everything the game plays.
struct AudioListener {
  static float volume() { return Audio::masterVolume(); }
  static void SetVolume(float v) { Audio::SetMasterVolume(v); }
};

}  // namespace engine
