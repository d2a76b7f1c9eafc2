// The dialogue box in the play scene: portraits (built-in, the song folder's PNGs in any case,
// the "bf" fallback, undecodable files skipped), typing at 0.05 s a character with a blip
// each, Return and Z with the first-line rule, Escape, the theme tune through the mixer; and a
// story song with "dialogue.json" showing it between the cutscene and the countdown.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/song_folder.h"
#include "engine/audio/audio.h"
#include "engine/video/video_clip.h"
#include "play/cutscene_player.h"
#include "play/dialogue_box.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;
namespace fs = std::filesystem;

class DialogueTest : public PlayTest {
 protected:
  DialogueTest() {
    GlobalDataSfutt::songPath = h.dataDir() + "/Songs/";
    GlobalDataSfutt::songNameToLoad = "Test Song";
    fs::create_directories(folder());
  }
  ~DialogueTest() override { engine::Audio::mixer().SetTap(nullptr); }

  DialogueBox* box() const { return DialogueBox::Instance.Get(); }
  std::string folder() const { return h.dataDir() + "/Songs/Test Song"; }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(folder() + "/" + relative).parent_path());
    std::ofstream(folder() + "/" + relative, std::ios::binary) << text;
  }
  // A small PNG made by ffmpeg, then named as asked (any case of extension).
  bool Png(const std::string& relative, const char* colour, int w = 64, int h2 = 48) {
    fs::create_directories(fs::path(folder() + "/" + relative).parent_path());
    const std::string tmp = h.dataDir() + "/made.png";
    const std::string cmd = "ffmpeg -nostdin -y -loglevel error -f lavfi -i color=c=" + std::string(colour) +
                            ":size=" + std::to_string(w) + "x" + std::to_string(h2) + " -frames:v 1 '" + tmp + "'";
    if (std::system(cmd.c_str()) != 0) return false;
    fs::rename(tmp, folder() + "/" + relative);
    return true;
  }
  // The play scene in freeplay (no dialogue of its own), up to the box having started.
  void LoadBoxOnly() {
    TestStage::SetSong(Chart(120, 1, {Section{true, {N("3000", "0")}}}), TestStage::SilentClip(5));
    h.LoadScene(kPlayScene);
    h.Step(3);
    ASSERT_NE(box(), nullptr);
  }
  void Tap(KeyCode k) {
    h.input().KeyDownAt(h.now() + 0.0005, k);
    h.input().KeyUpAt(h.now() + 0.0015, k);
    h.Step(2);
  }
  void Story() {
    GlobalDataSfutt::isStoryMode = true;
    GlobalDataSfutt::weekSongs = {"Test Song"};
  }
  bool CountdownStarted() { return song() && song()->countdown && song()->countdown->hasCoundDownStarted; }
};

const std::string kThreeLines =
    R"({"dialogues":[{"character":"dad","isRight":true,"altAnim":false,"sentece":"You again."},)"
    R"({"character":"bf","isRight":false,"altAnim":true,"sentece":"Beep!"},)"
    R"({"character":"dad","isRight":true,"altAnim":true,"sentece":"Fine. Sing."}]})";

TEST_F(DialogueTest, PortraitsComeFromTheSongFolderInAnyCaseAndASpeakerWithoutOneShowsBf) {
  if (!Png("portraits/Neighbor.PNG", "red", 200, 150) || !Png("portraits/dad.png", "green")) GTEST_SKIP() << "no ffmpeg";
  Write("portraits/broken.png", "not a picture at all");
  Write("portraits/notes.txt", "not a portrait");
  LoadBoxOnly();
  // Each PNG's name is logged as it is read; the one that cannot be decoded is skipped.
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Info, "Neighbor"));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "broken.png"));
  EXPECT_EQ(box()->portraitsDictionary.count("Neighbor"), 1u);
  EXPECT_EQ(box()->portraitsDictionary.count("dad"), 1u);
  EXPECT_EQ(box()->portraitsDictionary.count("broken"), 0u);
  EXPECT_EQ(box()->portraitsDictionary.count("notes"), 0u);
  ASSERT_EQ(box()->portraitsDictionary.count("bf"), 1u) << "the built-in card";

  box()->StartDialogue({{"Neighbor", false, false, "Hi."}, {"nobody", true, false, "?"}, {"broken", false, false, "!"}});
  EXPECT_EQ(box()->shownCharacter(), "Neighbor");
  EXPECT_EQ(box()->portrait->sprite, box()->portraitsDictionary["Neighbor"]);
  // The portrait takes the picture's size.
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(box()->portrait->gameObject())->sizeDelta.x, 200);
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(box()->portrait->gameObject())->sizeDelta.y, 150);
  h.RunFor(0.2);
  for (const char* expected : {"bf", "bf"}) {  // "nobody" has no portrait, nor has "broken"
    Tap(KeyCode::Return);
    EXPECT_EQ(box()->shownCharacter(), expected);
    EXPECT_EQ(box()->portrait->sprite, box()->portraitsDictionary["bf"]);
  }
}

TEST_F(DialogueTest, TwentyCharactersTakeOneSecondWithABlipEach) {
  LoadBoxOnly();
  // A blip of 10 ms, so that each one is heard (and counted) on its own.
  box()->dialogueText->SetClip(TestStage::SilentClip(0.01));
  const std::string line = "Twenty chars, right!";
  ASSERT_EQ(line.size(), 20u);
  box()->StartDialogue({{"bf", false, false, line}});
  const double start = h.now();
  int blips = 0;
  bool wasPlaying = false;
  double typedAt = -1;
  std::size_t shownAt950 = 0;
  while (h.now() - start < 1.3) {
    const bool playing = box()->dialogueText->isPlaying();
    blips += playing && !wasPlaying;
    wasPlaying = playing;
    if (box()->hasTextBeenWritten && typedAt < 0) typedAt = h.now() - start;
    if (h.now() - start < 0.951) shownAt950 = box()->textObj->text.size();
    h.Step();
  }
  EXPECT_EQ(blips, 20);
  EXPECT_NEAR(typedAt, 1.0, 0.003);
  EXPECT_EQ(shownAt950, 20u) << "the last character goes in at 0.95 s";
  EXPECT_EQ(box()->textObj->text, line);
}

TEST_F(DialogueTest, ReturnWaitsForTheFirstLineThenCutsLaterLinesShort) {
  LoadBoxOnly();
  box()->testMode = true;
  box()->StartDialogue({{"bf", false, false, "A first line that types for a while."},
                        {"dad", true, false, "A second line, as long as the first one."},
                        {"bf", false, true, "Third."}});
  h.RunFor(0.3);
  Tap(KeyCode::Return);  // the first line is still typing: nothing
  EXPECT_EQ(box()->sentencesQueue.size(), 2u);
  EXPECT_FALSE(box()->hasTextBeenWritten);
  ASSERT_TRUE(h.RunUntil([&] { return box()->hasTextBeenWritten; }, 5000));
  Tap(KeyCode::Z);  // Z goes on as Return does
  EXPECT_EQ(box()->sentencesQueue.size(), 1u);
  EXPECT_EQ(StateOf(box()->animator.Get()), "Right");
  h.RunFor(0.2);
  const std::string cut = box()->textObj->text;
  Tap(KeyCode::Return);  // the second line is typing: it is cut short for the third
  EXPECT_TRUE(box()->sentencesQueue.empty());
  EXPECT_EQ(StateOf(box()->animator.Get()), "Left Alt");
  EXPECT_LT(cut.size(), std::string("A second line, as long as the first one.").size());
  h.RunFor(0.5);
  EXPECT_EQ(box()->textObj->text, "Third.");
  // Return on the last line ends the dialogue; the box goes once "disappear" has played.
  Tap(KeyCode::Return);
  EXPECT_FALSE(box()->inDialogue);
  h.RunFor(0.5);
  EXPECT_TRUE(box()->songHandedOver());
  EXPECT_FALSE(box()->boxObject->activeSelf());
}

TEST_F(DialogueTest, TheThemeTunePlaysThroughTheMixerOnlyWhenTheSongHasOne) {
  for (bool withTheme : {true, false}) {
    SCOPED_TRACE(withTheme ? "with dialogueTheme.ogg" : "without");
    fs::remove(folder() + "/dialogueTheme.ogg");
    if (withTheme) {
      const std::string cmd = "sox -n -r 48000 -c 2 '" + folder() + "/dialogueTheme.ogg' synth 2 sine 440 vol 0.5";
      if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no sox";
    }
    float loudest = 0;
    engine::Audio::mixer().SetTap([&](const float* s, int n, std::int64_t) {
      for (int i = 0; i < 2 * n; ++i) loudest = std::max(loudest, std::abs(s[i]));
    });
    LoadBoxOnly();
    h.RunFor(0.3);  // the tune loads in the background
    box()->StartDialogue({{"bf", false, false, "La la la."}});
    if (withTheme) {
      // The tune decodes on a worker thread, which a busy machine can keep for longer than a
      // few frames.
      ASSERT_TRUE(h.RunUntilReady([&] { return box()->bgSong && box()->song->clip() == box()->bgSong; }));
    }
    loudest = 0;
    h.RunFor(0.5);
    if (withTheme) {
      ASSERT_NE(box()->bgSong, nullptr);
      EXPECT_EQ(box()->song->clip(), box()->bgSong);
      EXPECT_TRUE(box()->song->isPlaying());
      EXPECT_GT(loudest, 0.1f);
    } else {
      EXPECT_EQ(box()->bgSong, nullptr);
      EXPECT_FALSE(box()->song->isPlaying());
      EXPECT_EQ(loudest, 0.f) << "nothing but the (silent) blips plays";
    }
    engine::Audio::mixer().SetTap(nullptr);
    // The tune stops with the dialogue.
    box()->EndDialogue();
    h.Step();
    EXPECT_FALSE(box()->song->isPlaying());
  }
}

TEST_F(DialogueTest, AStorySongWithADialogueShowsItBeforeTheCountdownAndStartsAfterDisappear) {
  Story();
  Write("dialogue.json", kThreeLines);
  TestStage::SetSong(Chart(120, 1, {Section{true, {N("3000", "0")}}}), TestStage::SilentClip(5));
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([&] { return box() && box()->inDialogue; }, 3000));
  EXPECT_EQ(box()->senteces.size(), 3u);
  EXPECT_TRUE(box()->boxObject->activeSelf());
  EXPECT_EQ(box()->senteces[0].character, "dad");
  EXPECT_EQ(box()->shownCharacter(), "bf") << "the test stage has no portrait of dad";
  // The countdown waits for the dialogue, however long it takes.
  h.RunFor(3);
  EXPECT_FALSE(CountdownStarted());
  EXPECT_FALSE(song()->songStarted);
  Tap(KeyCode::Return);
  h.RunFor(0.4);
  Tap(KeyCode::Return);
  h.RunFor(0.7);
  EXPECT_FALSE(CountdownStarted());
  Tap(KeyCode::Return);  // the last line: the box disappears, then the countdown starts
  EXPECT_FALSE(box()->inDialogue);
  EXPECT_EQ(StateOf(box()->animator.Get()), "disappear");
  EXPECT_FALSE(CountdownStarted());
  ASSERT_TRUE(h.RunUntil([&] { return CountdownStarted(); }, 1000));
  EXPECT_TRUE(box()->songHandedOver());
  EXPECT_FALSE(box()->boxObject->activeSelf());
  EXPECT_TRUE(RunUntilStarted());
}

TEST_F(DialogueTest, EscapeSkipsTheRestAndTheBotReadsOnByItself) {
  Story();
  Write("dialogue.json", kThreeLines);
  TestStage::SetSong(Chart(120, 1, {Section{true, {N("3000", "0")}}}), TestStage::SilentClip(5));
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([&] { return box() && box()->inDialogue; }, 3000));
  h.RunFor(0.1);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(box()->inDialogue);
  EXPECT_TRUE(RunUntilStarted());
  EXPECT_FALSE(song()->paused) << "the Escape that skipped the dialogue paused nothing";

  // With the bot playing, each line stays a moment once typed, then the next comes.
  Player::demoMode = true;
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([&] { return box() && box()->inDialogue; }, 3000));
  ASSERT_TRUE(h.RunUntil([&] { return !box()->inDialogue; }, 12000)) << "the lines went on by themselves";
  EXPECT_TRUE(RunUntilStarted());
}

TEST_F(DialogueTest, FreeplayAndBrokenFilesGoStraightToTheCountdown) {
  Write("dialogue.json", kThreeLines);
  struct Case {
    bool story;
    std::string file;
    const char* logged;
  };
  const Case cases[] = {
      {false, kThreeLines, ""},                                    // freeplay shows no dialogue
      {true, "{\"dialogues\": [", "cannot be read"},               // not JSON
      {true, "{\"dialogues\": []}", "has no lines"},               // nothing to say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GlobalDataSfutt::isStoryMode = c.story;
    GlobalDataSfutt::weekSongs = {"Test Song"};
    Write("dialogue.json", c.file);
    h.ClearLog();
    TestStage::SetSong(Chart(120, 1, {Section{true, {N("3000", "0")}}}), TestStage::SilentClip(5));
    h.LoadScene(kPlayScene);
    EXPECT_TRUE(RunUntilStarted());
    EXPECT_FALSE(box()->IsBusy());
    EXPECT_TRUE(box()->senteces.empty());
    if (*c.logged) EXPECT_TRUE(h.LogContains(c.logged));
  }
}

TEST_F(DialogueTest, TheDialogueComesAfterTheCutscene) {
  const std::string video = h.dataDir() + "/cut.webm";
  const std::string cmd = "ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=size=160x120:rate=10:duration=0.5 "
                          "-c:v libvpx -b:v 200k '" + video + "'";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no ffmpeg";
  Story();
  Write("dialogue.json", kThreeLines);
  TestStage::SetSong(Chart(120, 1, {Section{true, {N("3000", "0")}}}), TestStage::SilentClip(5));
  TestStage::config().cutVideo = {std::make_shared<engine::VideoClip>(video)};
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([] { return CutscenePlayer::instance && CutscenePlayer::instance->playing(); }, 3000));
  EXPECT_FALSE(box()->inDialogue) << "not while the video plays";
  // Return skips the video; the same press does not also go past the dialogue's first line.
  Tap(KeyCode::Return);
  EXPECT_FALSE(CutscenePlayer::instance->playing());
  ASSERT_TRUE(box()->inDialogue);
  EXPECT_EQ(box()->sentencesQueue.size(), 2u);
  EXPECT_FALSE(CountdownStarted());
}

}  // namespace
}  // namespace play_test
