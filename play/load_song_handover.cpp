// What comes between the notes being made and the countdown: in story mode the stage's cutscene
// for the track, then the song's dialogue, each when there is one; then the StartSong routine.
#include "core/dialogue_thing.h"
#include "core/global_data_sfutt.h"
#include "core/song_folder.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "play/cutscene_player.h"
#include "play/dialogue_box.h"
#include "play/load_song.h"
#include "play/stage_settings.h"

namespace Gloamreel {

// Runs inside GenerateSong's try block, once the notes exist. It either starts the cutscene and
// returns, leaving StartDialogueAfterCutscene to resume the sequence, or goes straight on.
void LoadSong::HandOver() {
  StageSettings* stage = StageSettings::instance.Get();
  const int track = track_;
  // The bounds are tested before the list is indexed: with two entries, track 2 fails 2 < 2 and
  // plays no cutscene, as does an empty entry.
  const bool cutscene = stage && !stage->cutVideo.empty() && track >= 0 && track < int(stage->cutVideo.size()) &&
                        stage->cutVideo[track] && GlobalDataSfutt::isStoryMode;
  if (cutscene) {
    if (auto* player = CutscenePlayer::instance.Get()) {
      player->PlayCutscene(stage->cutVideo[track]);
      return;
    }
    engine::Log::Error("The play scene has no cutscene player: the song starts without its cutscene");
  }
  StartDialogueOrSong();
}

void LoadSong::StartDialogueAfterCutscene() { StartDialogueOrSong(); }

// Starts the song without looking for dialogue again; StartDialogueOrSong would find the same file
// and reopen the box.
void LoadSong::DialogueStuff() { StartRoutine(StartSong()); }

void LoadSong::StartDialogueOrSong() {
  const std::string path =
      GlobalDataSfutt::isStoryMode ? SongFolder::Find(SongFolder::OfCurrentSong(), "dialogue.json") : std::string();
  if (!path.empty()) {
    DialogueBox* box = DialogueBox::Instance.Get();
    // Caught here because, on the way from HandOver, an escaping exception would reach
    // GenerateSong and be shown as an unplayable chart.
    try {
      const DialogueThing thing = DialogueThing::FromJson(engine::Files::ReadAllText(path));
      if (!box) {
        engine::Log::Error("The play scene has no dialogue box: the song starts without its dialogue");
      } else if (thing.dialogues.empty()) {
        engine::Log::Warning("The dialogue \"" + path + "\" has no lines: the song starts");
      } else {
        box->StartDialogue(thing.dialogues);
        // Returning keeps StartSong from running while the dialogue is open.
        return;
      }
    } catch (const std::exception& e) {
      engine::Log::Error("The dialogue \"" + path + "\" cannot be read (" + e.what() + "): the song starts without it");
    }
  }
  StartRoutine(StartSong());
}

}  // namespace Gloamreel
