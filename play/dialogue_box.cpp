/*
 * Runs a spoken dialogue and then, outside test mode, hands control to the song. PrepareFrom fills
 * the portrait map and loads the music; StartDialogue queues the lines, and DisplayNextSentence
 * takes them one by one, starting a typing routine for each. Once the queue is empty, EndDialogue
 * triggers the closing animation, and PlaySong completes the handover for whichever caller arrives
 * first. The inDialogue and handedOver_ flags decide which of those calls counts.
 */
#include "play/dialogue_box.h"

#include <algorithm>
#include <cctype>

#include "core/song_folder.h"
#include "engine/audio/audio_clip_request.h"
#include "engine/base/utf8.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "play/load_song.h"
#include "play/player.h"

namespace Gloamreel {
namespace {

// Compares the last four characters in lower case, so "BF.PNG" counts; a shorter path is rejected
// first because size() - 4 would wrap round and make substr throw.
bool IsPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

// With no slash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole string comes
// back.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// "file:///" and the path; a '%' in a folder name is escaped so that it reads back as itself.
std::string FileUrl(const std::string& path) {
  std::string url = "file:///";
  for (char c : path) url += c == '%' ? std::string("%25") : std::string(1, c);
  return url;
}

// The results are animator state names that DisplayNextSentence plays; both flags are tested
// together first because the single-flag tests would match as well.
const char* SideState(const Dialogue& d) {
  if (d.isRight && d.altAnim) return "Right Alt";
  if (d.isRight) return "Right";
  if (d.altAnim) return "Left Alt";
  return "Left";
}

}  // namespace

void DialogueBox::Awake() { Instance = this; }

void DialogueBox::Start() {
  Instance = this;
  // A dialogue begun before this point has prepared the box already, and its lines must survive:
  // PrepareFrom clears sentencesQueue.
  if (!prepared_) PrepareFrom(SongFolder::OfCurrentSong());
}

void DialogueBox::PrepareFrom(const std::vector<std::string>& songFolders) {
  prepared_ = true;
  sentencesQueue.clear();
  portraitsDictionary.clear();
  // The two lists pair up by index; surplus entries in the longer one and empty sprites are
  // ignored.
  for (std::size_t i = 0; i < portraitsNames.size() && i < portraitsImg.size(); ++i)
    if (portraitsImg[i]) portraitsDictionary[portraitsNames[i]] = portraitsImg[i];

  // The song's own portraits: every PNG of its "portraits" folder, keyed by its name.
  const std::string folder = SongFolder::Find(songFolders, "portraits", true);
  if (!folder.empty()) {
    std::vector<std::string> files = engine::Files::ListFiles(folder);
    // Sorting fixes which file wins when two names differ only in the extension's case: "bf.PNG"
    // sorts before "bf.png", so the latter is stored last and stays.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
      if (!IsPng(path)) continue;
      const std::string file = FileName(path);
      const std::string name = file.substr(0, file.size() - 4);
      engine::Log::Info(name);
      auto texture = engine::Texture::LoadFromFile(path);
      if (!texture) {
        engine::Log::Error("The portrait \"" + path + "\" cannot be decoded: it is skipped");
        continue;
      }
      // Replaces a built-in portrait of the same name, since those were stored first.
      portraitsDictionary[name] = engine::Sprite::FromTexture(texture, {0.5f, 0.5f}, 100.f);
    }
  }

  // The theme tune, when the song has one.
  if (themeLoad_.running()) StopRoutine(themeLoad_);
  // The previous load was stopped above, so it cannot put its clip back after this reset.
  bgSong = nullptr;
  const std::string theme = SongFolder::Find(songFolders, "dialogueTheme.ogg");
  if (theme.empty()) {
    if (engine::AudioSource* s = song.Get()) {
      s->Stop();
      s->SetClip(nullptr);
    }
    return;
  }
  themeLoad_ = StartRoutine(LoadTheme(theme));
}

engine::Routine DialogueBox::LoadTheme(std::string path) {
  auto request = engine::AudioClipRequest::Get(FileUrl(path), engine::AudioType::OGGVORBIS);
  co_await request;
  bgSong = request->clip();
  // A null clip skips this wait; otherwise the state is polled every 0.1 s until the clip has
  // loaded or failed.
  while (bgSong && !bgSong->isLoaded()) {
    if (bgSong->loadState() == engine::AudioDataLoadState::Failed) {
      engine::Log::Error("The dialogue's theme tune \"" + path + "\" cannot be played: " + bgSong->error());
      bgSong = nullptr;
      co_return;
    }
    co_await engine::WaitForSeconds{0.1f};
  }
  engine::Log::Info("The dialogue's theme tune: " + path);
  if (engine::AudioSource* s = song.Get()) {
    s->SetClip(bgSong);
    // A dialogue that began while the tune was loading gets it now.
    if (inDialogue) s->Play();
  }
}

void DialogueBox::ShowBox(bool on) {
  if (engine::GameObject* go = boxObject.Get(); go && go->activeSelf() != on) go->SetActive(on);
}

void DialogueBox::StartDialogue(const std::vector<Dialogue>& lines) {
  if (!prepared_) PrepareFrom(SongFolder::OfCurrentSong());
  senteces.clear();
  sentencesQueue.clear();
  ShowBox(true);
  if (engine::Animator* a = animator.Get()) {
    // A box that disappeared before comes back whole.
    if (auto* img = a->gameObject().GetComponent<engine::Image>()) img->color.a = 1;
  }
  if (engine::AudioSource* s = song.Get()) s->Play();
  inDialogue = true;
  handedOver_ = false;
  startedOnFrame_ = engine::Time::frameCount();
  senteces = lines;
  for (const Dialogue& d : senteces) sentencesQueue.push_back(d);
  if (engine::Animator* a = animator.Get()) a->Play("appear", 0, 0);
  DisplayNextSentence();
}

void DialogueBox::DisplayNextSentence() {
  if (sentencesQueue.empty()) {
    EndDialogue();
    return;
  }
  const Dialogue line = sentencesQueue.front();
  sentencesQueue.pop_front();

  auto it = portraitsDictionary.find(line.character);
  shownCharacter_ = line.character;
  if (it == portraitsDictionary.end()) {
    // An unknown speaker borrows the "bf" portrait; if that is absent too, the image is disabled
    // below, but the line is still typed.
    it = portraitsDictionary.find("bf");
    shownCharacter_ = "bf";
  }
  if (engine::Image* p = portrait.Get()) {
    const std::shared_ptr<engine::Sprite> face = it != portraitsDictionary.end() ? it->second : nullptr;
    p->sprite = face;
    p->SetEnabled(face != nullptr);
    if (face) {
      auto* rt = engine::RectTransform::Of(p->gameObject());
      // Portraits may differ in size, so the rectangle follows the sprite's pixels; the speaker's
      // side changes x and leaves y alone.
      rt->sizeDelta = face->frameSizePixels();
      engine::Vector2 at = rt->anchoredPosition();
      at.x = line.isRight ? portraitRightX : portraitLeftX;
      rt->SetAnchoredPosition(at);
    }
  }
  if (engine::Animator* a = animator.Get()) a->Play(SideState(line), 0, 0);
  // A shout's box is a burst with ragged edges: its words sit in the middle of it.
  if (engine::Text* t = textObj.Get()) t->alignment = line.altAnim ? shoutAlignment : lineAlignment;

  // A line still typing stops where it is.
  if (typing_.running()) StopRoutine(typing_);
  typing_ = StartRoutine(TypeSentence(line.sentece));
}

engine::Routine DialogueBox::TypeSentence(std::string sentence) {
  if (engine::Text* t = textObj.Get()) t->text.clear();
  for (std::size_t i = 0; i < sentence.size();) {
    const std::size_t from = i;
    // Next moves i past one whole character: a two-byte letter at index 3 gives from = 3 and i =
    // 5, so both bytes are appended together and the text is not cut inside a letter.
    engine::Utf8::Next(sentence, i);
    if (engine::AudioSource* blip = dialogueText.Get()) blip->Play();
    if (engine::Text* t = textObj.Get()) t->text.append(sentence, from, i - from);
    co_await engine::WaitForSeconds{0.05f};
  }
  hasTextBeenWritten = true;
  if (Player::demoMode && !testMode && inDialogue) autoAdvance_ = StartRoutine(AutoAdvance());
}

engine::Routine DialogueBox::AutoAdvance() {
  // The queue length marks the current line. With three lines, the first one leaves 2; if a key
  // press goes on during the wait, the length is 1 on waking and this routine gives up.
  const std::size_t left = sentencesQueue.size();
  co_await engine::WaitForSeconds{autoAdvanceSeconds};
  // Only if nobody went on meanwhile.
  if (!inDialogue || sentencesQueue.size() != left || typing_.running()) co_return;
  if (engine::AudioSource* s = nextPhrase.Get()) s->Play();
  DisplayNextSentence();
}

void DialogueBox::EndDialogue() {
  // Has to be cleared before PlaySong runs, because PlaySong refuses while a dialogue is on.
  inDialogue = false;
  endedOnFrame_ = engine::Time::frameCount();
  // Nothing goes on typing into a box that is going away.
  if (typing_.running()) StopRoutine(typing_);
  if (engine::Animator* a = animator.Get()) a->SetTrigger("disappear");
  if (engine::AudioSource* s = song.Get()) s->Stop();
  if (finishing_.running()) StopRoutine(finishing_);
  // "disappear" calls PlaySong at its end; a box without that animation hands over at once.
  const engine::Animator* a = animator.Get();
  if (!a || !a->HasState(0, "disappear")) {
    PlaySong();
    return;
  }
  finishing_ = StartRoutine(FinishAfterDisappear());
}

engine::Routine DialogueBox::FinishAfterDisappear() {
  // Content whose "disappear" never calls PlaySong must not keep the song from starting.
  co_await engine::WaitForSeconds{1.5f};
  if (!handedOver_) {
    engine::Log::Warning("The dialogue box's \"disappear\" did not call PlaySong: the song starts anyway");
    PlaySong();
  }
}

void DialogueBox::PlaySong() {
  // The animation and the fallback routine can both call this, so the flag lets DialogueStuff run
  // at most once per dialogue. handedOver_ starts true, which makes a call before the first
  // dialogue do nothing.
  if (handedOver_ || inDialogue) return;
  handedOver_ = true;
  ShowBox(false);
  if (testMode) return;
  if (LoadSong* s = LoadSong::instance.Get()) s->DialogueStuff();
}

bool DialogueBox::OnMessage(std::string_view name) {
  if (name != "PlaySong") return false;
  PlaySong();
  return true;
}

// Compares with the present frame, so the extra busy time expires by itself when the next frame
// begins.
bool DialogueBox::IsBusy() const { return inDialogue || endedOnFrame_ == engine::Time::frameCount(); }

void DialogueBox::Update() {
  if (!inDialogue) return;
  // The key that started the dialogue (or skipped the cutscene before it) is spent.
  if (engine::Time::frameCount() == startedOnFrame_) return;
  if (engine::InputField::IsTyping() || engine::FileBrowser::IsBlockingInput()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    sentencesQueue.clear();
    if (engine::AudioSource* s = nextPhrase.Get()) s->Play();
    EndDialogue();
    return;
  }
  if ((engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Z)) &&
      hasTextBeenWritten) {
    if (engine::AudioSource* s = nextPhrase.Get()) s->Play();
    DisplayNextSentence();
  }
}

void DialogueBoxEvents::Forward() {
  // The box is looked up through the parents at each call, so no reference needs wiring; without a
  // box the call is dropped.
  if (auto* box = gameObject().GetComponentInParent<DialogueBox>()) box->PlaySong();
}

bool DialogueBoxEvents::OnMessage(std::string_view name) {
  if (name != "PlaySong") return false;
  Forward();
  return true;
}

}  // namespace Gloamreel
