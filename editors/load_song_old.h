#pragma once
// LoadSongOLD: the lane-array player's controller. It reads one lane-array chart (the one the
// chart editor saved last, or one picked with the file browser), loads the song's music, lays
// every note out once in its lane's column, and after the countdown starts the music and the
// beat clock, whose step counter the lanes' checkers play the notes by.
//
// A note stored as position value v is placed at (x, v − 100) in its lane's column and is due
// at step v / −150 (the first note of a chart, stored as 0.1, at step 0). The clock runs at the
// chart's tempo, so the notes keep to the music at any tempo.
//
// The music is "Inst" and "Voices" (MP3 or OGG) in the data folder's "Songs/<songName>", or,
// where they are not, the song catalogue's tracks of the song titled songName. Without music
// (or with a chart that cannot be read) the player says why and goes back to the menu.
#include <array>
#include <string>

#include "core/lane_array_chart.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class Countdown;
class NoteCheckThing;

class LoadSongOLD : public engine::Component {
 public:
  static inline engine::Ref<LoadSongOLD> instance;
  // The lanes' columns, left to right.
  static constexpr std::array<float, 4> kLaneX = {1243, 1393, 1543, 1693};
  // A hold never makes more pieces than this (a huge scroll speed would ask for billions).
  static constexpr int kMaxHoldPieces = 1000;

  // The chart file to play (set by the scene: a chart picked with the browser, else the one
  // the editor saved last).
  std::string songName;
  int bpm = 150;
  float scrollSpeed = 7;
  engine::Prefab leftNote, DownNote, UpNote, RightNote;
  // Each lane's hold piece (a Note of that lane makes its hold of these).
  std::array<engine::Prefab, 4> holdPieces;
  engine::Ref<engine::Transform> LeftSection, DownSection, UpSection, RightSection;
  engine::Ref<engine::AudioSource> inst, voices;
  engine::Ref<NoteCheckThing> leftChecker, downChecker, upChecker, rightChecker;

  // Disables the layout groups of the four lane columns (if they have any), so that they no
  // longer arrange the notes.
  void DeactivateBitches();

  // --- Beyond the player's own fields (wired by the scene) ---
  engine::Ref<Countdown> countdown;
  engine::Ref<engine::Text> songLabel;    // the chart's title and tempo
  engine::Ref<engine::GameObject> messagePanel;
  engine::Ref<engine::Text> messageText;  // why nothing plays, or that the song is over

  // A chart picked with the file browser in this run; played instead of the one saved last.
  static inline std::string pickedChart;
  // The chart the player reads: pickedChart, else the chart saved last.
  static std::string ChartToPlay();

  struct Tracks {
    std::string inst, voices;  // files ("" for none)
    std::string error;         // why there is no instrumental
  };
  static Tracks FindTracks(const std::string& songName);

  const Exported& chart() const { return chart_; }
  bool musicStarted() const { return musicStarted_; }
  bool songOver() const { return songOver_; }
  const std::string& error() const { return error_; }
  // Shows the file browser; a picked chart is played at once.
  void PickChart();

  static void ResetAll();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool ReadChart();
  bool LoadMusic();
  void BuildNotes();
  void Fail(const std::string& message);
  engine::Routine StartMusic();
  engine::Routine BackToMenu(float seconds);
  engine::Routine Pick();

  Exported chart_;
  bool musicStarted_ = false;
  bool songOver_ = false;
  std::string error_;
};

}  // namespace Gloamreel
