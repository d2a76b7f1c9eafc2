#pragma once
// LoadSong: the play scene's controller.
//
// It reads the global game state, loads the song's stage scene on top of the play scene, takes
// the chart text and the two audio tracks from the stage, has the notes generated, runs the
// countdown, starts the music together with the song stopwatch that times every note, drives
// the beat clock every frame, applies tempo changes at section boundaries, handles pause,
// restart and quit, and at the end of the music saves the statistics and moves on to the next
// story song or back to the menu scene (after the results card at the end of a freeplay song
// and of a story week).
//
// A chart that cannot be read or generated, or a stage without the selected track, never
// leaves the player stuck: the error is logged and shown on screen, and Return or Escape goes
// back to the menu scene.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/vantry_song.h"
#include "core/song_results.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/pcm_data.h"
#include "engine/audio/music_clock.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/time/stopwatch.h"
#include "engine/ui/text.h"
#include "play/bpm_change_event.h"
#include "play/note_lanes.h"
#include "play/note_object.h"

namespace Gloamreel {

class Countdown;
struct CatalogueRow;

class LoadSong : public engine::Component {
 public:
  enum class Rating { Sick = 1, Good = 2, Bad = 3, Shit = 4 };

  static inline engine::Ref<LoadSong> instance;

  // No song's music lasts longer than the longest sound the game decodes (30 minutes): a note
  // time (before or after the start) or a hold length beyond it is refused when the notes are
  // made, whichever chart it comes from (stock, mod, editor export or the command line).
  static constexpr std::int64_t kMaxNoteMilliseconds = engine::kMaxAudioFrames / engine::kAudioRate * 1000;

  // The song stopwatch: started with the music; its whole milliseconds time every note. It is
  // locked to the instrumental as it is heard (engine::MusicClock), so notes and music cannot
  // drift apart, and it starts when the music's first sample is heard.
  engine::MusicClock stopwatch;
  // The player's calibration, read from the settings when the music starts (ms): the stopwatch
  // stays audioOffsetMs behind the music as it is heard, and notes are drawn visualOffsetMs
  // early (where they are drawn only: never when they are judged).
  float audioOffsetMs = 0;
  float visualOffsetMs = 0;
  engine::Stopwatch beatStopwatch;

  // Wired by the play scene.
  engine::Ref<Countdown> countdown;
  engine::Ref<engine::AudioSource> inst;
  engine::Ref<engine::AudioSource> voices;
  engine::Ref<engine::Transform> player1Notes;
  std::array<engine::Ref<engine::SpriteRenderer>, 4> player1NoteSprites;
  std::string selectedSongDir;
  std::shared_ptr<engine::AudioClip> musicClip, vocalClip;
  std::shared_ptr<engine::AudioClip> startSound;

  // Filled by note generation. The lane lists hold the notes in play that have their objects,
  // earliest first: always the lane's earliest notes, the front one among them whenever the lane
  // has any note left (noteLanes keeps the rest as records until they come near).
  std::unique_ptr<VantrySong> _song;
  using LaneLists = std::vector<std::vector<engine::Ref<NoteObject>>>;
  LaneLists player1NotesObjects, player2NotesObjects;
  engine::Ref<NoteLanes> noteLanes;

  std::array<engine::Ref<engine::Animator>, 4> player1NotesAnimators, player2NotesAnimators,
      player1NotesSplashAnimators;
  engine::Ref<NoteObject> lastNote;
  float notesOffset = 1;
  float noteDelay = 0;
  engine::Ref<engine::Transform> player1Left, player1Down, player1Up, player1Right;
  engine::Ref<engine::Transform> player2Left, player2Down, player2Up, player2Right;
  engine::Prefab leftArrow, downArrow, upArrow, rightArrow, holdNote;
  std::array<std::shared_ptr<engine::Sprite>, 4> holdNoteEnd, holdNotes;
  bool hasVoicesLoaded = false;
  bool songStarted = false;
  engine::Ref<engine::Animator> blackFade;
  engine::Prefab ratingObject;
  engine::Ref<engine::GameObject> pauseScreen;
  bool paused = false;
  engine::Ref<engine::AudioSource> oopsSource;
  std::vector<std::shared_ptr<engine::AudioClip>> noteMissClip;
  std::vector<BpmChangeEvent> bpmChangeEvents;
  std::vector<engine::Ref<engine::GameObject>> ControlType;
  engine::Ref<engine::GameObject> botMode;

  // Shows a loading error (chart or stage) to the player; wired by the play scene.
  engine::Ref<engine::GameObject> errorPanel;
  engine::Ref<engine::Text> errorText;

  void PlaySong();
  engine::Routine StartSong();
  void StartDialogueAfterCutscene();
  void DialogueStuff();
  void CheckSectionEvent();
  void PauseSong();
  void ContinueSong();
  void RestartSong();
  void QuitSong();
  void SkipLevel();
  void SaveStats(const std::string& songname);
  // Judging (written with the input code). Without a time they judge at the song stopwatch's
  // present; a press judges at the song time it was made at (`atMs`, whole ms).
  void NoteHit(NoteObject* note);
  void NoteHit(NoteObject* note, long long atMs);
  void NoteMiss(NoteObject* note);
  void NoteMiss(NoteObject* note, long long atMs);
  void AnimateNote(int player, int type, const std::string& animName);

  // --- Beyond the controller's own fields ---
  // The loading error shown on screen ("" while there is none).
  const std::string& loadError() const { return loadError_; }
  bool isExiting() const { return exiting; }
  // True once the end of the song has been handled (statistics saved, next scene asked for).
  bool songFinished() const { return songFinished_; }
  // Logs `message` as an error and shows it on screen with `detail`. The song does not start;
  // Return or Escape goes back to the menu scene (at once when `backToMenu` is set).
  void ShowLoadError(const std::string& message, const std::string& detail = "", bool backToMenu = false);
  // Takes `note` out of the lane list of its row (by identity), and gives the lane's next note its
  // object when it was the last with one; false when it is not there.
  bool RemoveFromLane(bool playerOne, int lane, const NoteObject* note);
  // Turns the play camera towards the opponent (true) or the player character (false).
  static void CameraTransition(bool lookAtEnemy);
  // The girlfriend character cries (a note of the player's got away).
  static void GirlfriendCry();
  // Every NoteHit and NoteMiss reports here (the headless chart player prints them): the note
  // and its rating ("Sick", "Good", "Bad", "Shit") or "Miss".
  static inline std::function<void(const NoteObject& note, const char* result)> judgementListener;
  void ReportJudgement(const NoteObject& note, const char* result) const;
  // The song time (whole ms) of the judgement being made: the press's own time for a press, the
  // stopwatch's present for what the notes do by themselves. Listeners read it.
  long long judgedAtMs() const { return judgedAtMs_; }
  // The song stopwatch at engine-clock time `ns` of this frame (an input event's time), whole ms.
  long long SongMillisecondsAt(std::int64_t ns) const;
  // false: the end of a song saves no statistics file (headless chart runs).
  static inline bool keepStatistics = true;
  // true: every song started in this run is played by the bot (attract mode).
  static inline bool botEverySong = false;

  static void ResetAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine LoadShit();
  engine::Routine SetupSong();
  engine::Routine GoToMainMenu();
  // Shows the results card, and once it closes goes back to the menu (the week's end: at once,
  // as the story progression does; freeplay: with the fade).
  engine::Routine ShowResults(std::string heading, std::string caption, std::string tracks, SongResults results,
                              bool weekEnd);
  engine::Routine DumbThing(int _type);
  engine::Routine DumbThingSinger(int _type);
  void GenerateSong();
  // Generation proper; returns false when it stopped on invalid note data.
  bool GenerateNotes();
  void SetUpOpponent();
  void HandOver();
  // The song's dialogue when there is one (story mode, "dialogue.json" in the song's folder),
  // else the StartSong routine.
  void StartDialogueOrSong();
  void EndOfSong(bool fromSkip);
  // Chooses the song and its stage from the global state; false (with the error shown) when
  // there is nothing to play.
  bool ChooseSong();
  void UseModSong(const CatalogueRow& row);
  std::string StageLabel() const;

  bool exiting = false;  // fading out towards the menu scene
  std::string jsonDir;
  std::array<engine::RoutineHandle, 4> corutines;
  engine::Subscription sectionHandler_;
  std::string loadError_;
  bool songFinished_ = false;
  // A mod's song plays on the mod song stage, whose lists hold that one song at index 0; a
  // stock song on its stage's scene at the track index.
  bool modSong_ = false;
  std::string modTitle_;
  int track_ = 0;
  long long judgedAtMs_ = 0;
};

}  // namespace Gloamreel
