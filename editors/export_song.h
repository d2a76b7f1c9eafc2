#pragma once
// ExportSong: the chart editor's song (the scene object named "Debug menu"). It loads the
// instrumental and the voices of the song the game state names, plays and pauses them with
// Space, scrubs them with the mouse wheel (one step up 0.1 s back, one down 0.1 s on; a scrub
// back starts the beat clock again), shows the beat clock in the statistics line, and leaves
// the editor: Return for the play scene, Escape for the menu (asking first when the pages hold
// unsaved changes; keys typed into a text field edit the field).
//
// The song's folder is GlobalDataSfutt::songPath joined to songNameToLoad; where its tracks
// ("Inst" and "Voices", OGG or MP3) are not, the song catalogue's files of that song are used
// (a stock song's or a mod's). Opened on a song the catalogue knows, the editor's fields take
// that song's chart: its title, tempo and scroll speed, and the beat clock runs at its tempo;
// otherwise they hold the song's name, the tempo the clock held (the menu's 102 from the
// tools list; 150 when it held none) and the scroll speed 7.
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class ExportSong : public engine::Component {
 public:
  static inline engine::Ref<ExportSong> instance;

  bool songLoaded = false;
  engine::Ref<engine::AudioSource> inst, voices;
  engine::Ref<engine::Text> songStats;
  // The editor's panel: the song's title, its tempo (beats per minute) and scroll speed.
  engine::Ref<engine::InputField> songName, bpm, scrollSpeed;

  // --- Beyond the Part of the song panel ---
  // The tracks of a song: where they are, or why there are none.
  struct SongTracks {
    std::string inst, voices;  // files ("" for none)
    std::string error;         // why there is no instrumental
  };
  static SongTracks FindTracks(const std::string& title, const std::string& songPath);
  // "Bpm:{0}\nSong Time:{1}/{2}\nBeat:{3}\nBar:{4}\nSection:{5}".
  static std::string StatsLine(float bpm, double seconds, double length, int beat, int bar, int section);

  // The values of the fields: the tempo (above 0, up to kMaxTempo) and scroll speed (above 0,
  // up to kMaxScrollSpeed) last typed correctly, and the title.
  static constexpr double kMaxTempo = 999, kMaxScrollSpeed = 100;
  double tempo() const { return tempo_; }
  double speed() const { return speed_; }
  std::string title() const;
  // The opened song's opponent ("dad" when it has none): the exported chart's "player2".
  const std::string& opponent() const { return opponent_; }
  // Why the instrumental could not be loaded ("" while loading and once loaded).
  const std::string& loadError() const { return loadError_; }
  // Sets the three fields as a loaded chart has them (the clock follows the tempo).
  void SetFields(const std::string& title, double tempo, double speed);

  // Moves both tracks by `wheelSteps` of the mouse wheel (positive: up, back in time), within
  // the instrumental; a move back starts the beat clock again.
  void Scrub(float wheelSteps);
  // Space: plays both tracks, or pauses them while the instrumental plays.
  void PlayPause();
  // Loads `buildIndex`, or asks first while the pages hold unsaved changes.
  void Leave(int buildIndex);
  // Opens the editor again on song `index` of the song catalogue (asking first while the pages
  // hold unsaved changes).
  void OpenSong(std::size_t index);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadAudio();
  void ReadOpenedSong();
  void TempoTyped(const std::string& text);
  void SpeedTyped(const std::string& text);
  bool KeysAreFree() const;
  bool WheelOverAList() const;

  double tempo_ = 150, speed_ = 7;
  std::string opponent_ = "dad";
  std::string title_;
  std::string loadError_;
  std::string loadingLine_;
};

}  // namespace Gloamreel
