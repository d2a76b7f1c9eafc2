#pragma once
// DialogueBox: the text box in which characters speak line by line before a song: a portrait
// per speaker, the line typed one character every 0.05 s with a blip each, the box pointing at
// the speaker's side, and the dialogue's theme tune from the song's folder.
//
// When it starts it maps the built-in portraits by name, adds the song folder's "portraits"
// PNGs (a speaker named like one wears that face; one that cannot be decoded is skipped with an
// error) and loads the song folder's "dialogueTheme.ogg" if there is one (see SongFolder for
// where the song folder is). Return or Z shows the next line once the box's first line has been
// typed out; Escape skips the rest of the dialogue; in attract mode (the bot plays) lines go on
// by themselves. At the end the box plays "disappear", whose end calls PlaySong: outside test
// mode that starts the song (LoadSong::DialogueStuff) and hides the box.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue_thing.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class DialogueBox : public engine::Component {
 public:
  static inline engine::Ref<DialogueBox> Instance;

  // Wired by the scene.
  engine::Ref<engine::Text> textObj;
  engine::Ref<engine::Image> portrait;
  engine::Ref<engine::Animator> animator;
  std::vector<std::shared_ptr<engine::Sprite>> portraitsImg;
  std::vector<std::string> portraitsNames;
  engine::Ref<engine::AudioSource> dialogueText;  // the blip per letter
  engine::Ref<engine::AudioSource> nextPhrase;    // advancing to the next line
  engine::Ref<engine::AudioSource> song;          // the theme tune
  bool testMode = false;

  std::vector<Dialogue> senteces;
  std::deque<Dialogue> sentencesQueue;
  bool inDialogue = false;
  bool hasTextBeenWritten = false;
  std::map<std::string, std::shared_ptr<engine::Sprite>> portraitsDictionary;
  std::shared_ptr<engine::AudioClip> bgSong;

  void StartDialogue(const std::vector<Dialogue>& lines);
  void DisplayNextSentence();
  void EndDialogue();
  void PlaySong();

  // --- Beyond the box's own fields ---
  // Where the portrait stands for a left and a right speaker (canvas x of its centre).
  float portraitLeftX = 330, portraitRightX = 950;
  // Where the words sit in the box for a plain line and for a shout.
  engine::TextAnchor lineAlignment = engine::TextAnchor::UpperLeft;
  engine::TextAnchor shoutAlignment = engine::TextAnchor::MiddleCenter;
  // Seconds a typed line stays before going on by itself in attract mode.
  float autoAdvanceSeconds = 1.6f;
  // What shows (the bubble, the portrait, the text): shown by StartDialogue, hidden by
  // PlaySong. A child of the box's own object, which stays on so that the box can start.
  engine::Ref<engine::GameObject> boxObject;

  // Maps the portraits and loads the theme tune from these song folders (in looking order);
  // Start does it with the current song's folders. The editor calls it for the folder of the
  // dialogue it tests.
  void PrepareFrom(const std::vector<std::string>& songFolders);
  // A dialogue is on screen, or ended on this frame (its keys are spent: scenes skip their own
  // shortcuts then).
  bool IsBusy() const;
  // The speaker whose portrait shows ("" before the first line).
  const std::string& shownCharacter() const { return shownCharacter_; }
  // PlaySong has run for the dialogue that ended.
  bool songHandedOver() const { return handedOver_; }

  static void ResetAll() { Instance.Reset(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name) override;

 private:
  engine::Routine TypeSentence(std::string sentence);
  engine::Routine LoadTheme(std::string path);
  engine::Routine FinishAfterDisappear();
  engine::Routine AutoAdvance();
  void ShowBox(bool on);

  bool prepared_ = false;
  bool handedOver_ = true;
  std::int64_t startedOnFrame_ = -1;
  std::int64_t endedOnFrame_ = -1;
  std::string shownCharacter_;
  engine::RoutineHandle typing_, themeLoad_, finishing_, autoAdvance_;
};

// On the object whose animator plays the box's animations: hands the "disappear" animation's
// PlaySong call to the DialogueBox above it.
class DialogueBoxEvents : public engine::Component {
 protected:
  bool OnMessage(std::string_view name) override;

 private:
  void Forward();
};

}  // namespace Gloamreel
