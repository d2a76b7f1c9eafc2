// Loading sound files by file URL: the request completes on a later frame with the clip loaded,
// or fails with the file and the reason in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_clip_request.h"
#include "engine/audio/file_url.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "tests/engine/audio_test_support.h"

using namespace engine;
using namespace audio_test;

// These tests turn file URLs into paths and back, then load sound files through such URLs. The
// loading tests make their input in a temporary folder with command-line encoders, ask for a clip,
// and step the harness until the request or clip reports an end. A worker does the loading in real
// time, but its result shows only once a frame is stepped, so waiting alone never completes a
// request. Failures take the same route and leave the reason in both the request and the log.
TEST(FileUrl, TurnsFileUrlsIntoPathsAndRefusesTheRest) {
  struct Good {
    const char* url;
    const char* path;
  };
  // Escapes are decoded in either letter case, so %2F and %2f both become a slash. A % without two
  // hex digits after it stays as it is, and # and ? belong to the path instead of starting a
  // fragment or query. The list type is spelled out because a range-for cannot deduce it from
  // nested braces.
  for (const Good& g : std::initializer_list<Good>{
           {"file:///songs/Inst.ogg", "/songs/Inst.ogg"},
           {"file:///home/me/My%20Song/Inst.ogg", "/home/me/My Song/Inst.ogg"},
           {"file:///a%2Fb%2fc", "/a/b/c"},
           {"file:////home/me/x.ogg", "/home/me/x.ogg"},  // "file:///" + an absolute path
           {"file://localhost/x.ogg", "/x.ogg"},
           {"FILE:///x.ogg", "/x.ogg"},
           {"file:/x.ogg", "/x.ogg"},
           {"file:///100%25 done.ogg", "/100% done.ogg"},
           {"file:///100% done.ogg", "/100% done.ogg"},  // a lone % is a %
           {"file:///a%2", "/a%2"},
           {"file:///C#/what?.ogg", "/C#/what?.ogg"},
           {"file:///%C3%A9t%C3%A9.ogg", "/\xC3\xA9t\xC3\xA9.ogg"},
       }) {
    // Declared inside the loop so that no path or reason is carried over from the case before.
    std::string path, why;
    EXPECT_TRUE(FileUrlToPath(g.url, &path, &why)) << g.url << ": " << why;
    EXPECT_EQ(path, g.path) << g.url;
  }
  struct Bad {
    const char* url;
    const char* reason;
  };
  for (const Bad& b : std::initializer_list<Bad>{
           {"http://example.invalid/song.ogg", "only file:// URLs"},
           {"https://example.invalid/song.ogg", "only file:// URLs"},
           {"/home/me/song.ogg", "not a URL"},
           {"song.ogg", "not a URL"},
           {"file://otherhost/song.ogg", "another computer"},
           {"file:///a%00b.ogg", "NUL"},
           {"file://", "names no file"},
           {"file:///", "names no file"},
           {"file:relative.ogg", "not absolute"},
       }) {
    std::string path, why;
    EXPECT_FALSE(FileUrlToPath(b.url, &path, &why)) << b.url;
    EXPECT_NE(why.find(b.reason), std::string::npos) << b.url << ": " << why;
  }
}

TEST(FileUrl, PathsBecomeUrlsThatGiveTheSamePathBack) {
  for (const char* p : {"/songs/Inst.ogg", "/home/me/My Song/Inst.ogg", "/100% done/#1?.ogg",
                        "/\xC3\xA9t\xC3\xA9/Voices.mp3", "/a+b=c&d/Inst.ogg"}) {
    const std::string url = PathToFileUrl(p);
    // The third slash is the path's own first one, after an empty host.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    std::string back, why;
    ASSERT_TRUE(FileUrlToPath(url, &back, &why)) << url << ": " << why;
    EXPECT_EQ(back, p);
  }
  // The round trip would also pass if both directions shared a mistake, so one URL is compared
  // literally.
  EXPECT_EQ(PathToFileUrl("/My Song/Inst.ogg"), "file:///My%20Song/Inst.ogg");
  // A relative path is made absolute (against the working folder).
  std::string back, why;
  ASSERT_TRUE(FileUrlToPath(PathToFileUrl("relative dir/x.ogg"), &back, &why)) << why;
  EXPECT_EQ(back, std::filesystem::current_path().string() + "/relative dir/x.ogg");
}

namespace {
// A component to run the loading routine on. It keeps the request where the test can reach it and
// notes the frame on which the wait ended; -1 means it has not resumed.
class Loader : public Component {
 public:
  std::shared_ptr<AudioClipRequest> request;
  std::int64_t resumedOnFrame = -1;
  // The URL is taken by value because a coroutine keeps its own copy of such a parameter, while a
  // reference could dangle after the first suspension.
  Routine Load(std::string url) {
    request = AudioClipRequest::Get(url, AudioType::OGGVORBIS);
    co_await request;
    resumedOnFrame = Time::frameCount();
  }
};

// Waits (in real time) until the worker has certainly finished.
void LetTheWorkerFinish() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
}  // namespace

TEST(AudioClipRequest, LoadsAnEscapedFileUrlOnALaterFrame) {
  TempDir dir;
  const std::string folder = dir.File("My Song #1");
  std::filesystem::create_directories(folder);
  const std::string wav = folder + "/tone.wav", ogg = folder + "/Inst.ogg";
  ASSERT_TRUE(MakeSineWav(wav, 1.0, 44100, 440, 440, 0.5, 1));
  // The quotes keep the shell from splitting the path at its spaces.
  ASSERT_TRUE(Shell("oggenc -Q -q 2 -o '" + ogg + "' '" + wav + "'"));
  std::string escaped = dir.path() + "/My%20Song%20%231";

  engine::testing::Harness h;
  auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
  const auto madeOn = Time::frameCount();
  loader->StartRoutine(loader->Load("file://" + escaped + "/Inst.ogg"));
  // Already set without a step, because StartRoutine runs the routine up to its first wait.
  auto request = loader->request;
  ASSERT_TRUE(request);
  EXPECT_EQ(request->path(), ogg);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->clip()->loadState(), AudioDataLoadState::Loading);
  // Gives the worker time to finish without stepping a frame, so the next check shows that
  // finished work alone does not complete the request.
  LetTheWorkerFinish();
  EXPECT_FALSE(request->isDone()) << "never within the frame that asked";
  ASSERT_TRUE(StepUntil(h, [&] { return request->isDone(); }));
  EXPECT_GT(Time::frameCount(), madeOn);
  EXPECT_EQ(loader->resumedOnFrame, Time::frameCount()) << "the awaiting routine resumes on the same frame";
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->error(), "");
  auto clip = request->clip();
  EXPECT_TRUE(clip->isLoaded());
  EXPECT_EQ(clip->name(), "Inst");
  // The tolerance is one sample frame at 48000 Hz, although the source was made at 44100.
  EXPECT_NEAR(clip->length(), 1.0, 1.0 / 48000);

  // The same folder written into the URL without escaping ("file:///" + an absolute path) works too.
  auto plain = AudioClipRequest::Get("file:///" + folder + "/Inst.ogg", AudioType::UNKNOWN);
  ASSERT_TRUE(StepUntil(h, [&] { return plain->isDone(); }));
  EXPECT_TRUE(plain->clip()->isLoaded()) << plain->error();
}

TEST(AudioClipRequest, AClipKeptWithoutItsRequestStillLoads) {
  TempDir dir;
  const std::string wav = dir.File("t.wav"), mp3 = dir.File("t.mp3");
  ASSERT_TRUE(MakeSineWav(wav, 0.5, 48000, 440, 440, 0.5, 2));
  ASSERT_TRUE(Shell("ffmpeg -nostdin -y -loglevel error -i " + wav + " -c:a libmp3lame " + mp3));
  engine::testing::Harness h;
  // The temporary request is released at the end of this statement, so only the clip is left to
  // watch, through its load state.
  auto clip = AudioClipRequest::Get("file://" + mp3, AudioType::MPEG)->clip();
  ASSERT_TRUE(StepUntil(h, [&] { return clip->loadState() != AudioDataLoadState::Loading; }));
  EXPECT_TRUE(clip->isLoaded()) << clip->error();
  EXPECT_NEAR(clip->length(), 0.5, 1.0 / 48000);
}

TEST(AudioClipRequest, FailuresCompleteWithTheFileAndTheReasonLogged) {
  TempDir dir;
  const std::string wav = dir.File("t.wav"), good = dir.File("good.ogg"), cut = dir.File("cut.ogg");
  ASSERT_TRUE(MakeSineWav(wav, 1.0, 44100, 440, 440, 0.5, 2));
  ASSERT_TRUE(Shell("oggenc -Q -o " + good + " " + wav));
  auto bytes = ReadBytes(good);
  // The first third keeps a valid beginning, so the file is recognised as Ogg and fails for ending
  // early.
  bytes.resize(bytes.size() / 3);
  WriteBytes(cut, bytes);
  struct Bad {
    std::string url;
    std::string named;  // what the log line names
    std::string reason;
  };
  // The WAV file is intact and fails only because Ogg Vorbis was asked for. The http case has no
  // path, so the log names the URL itself.
  const std::vector<Bad> cases = {
      {"file://" + dir.File("missing.ogg"), dir.File("missing.ogg"), "does not exist"},
      {"file://" + cut, cut, "cut short"},
      {"file://" + dir.path(), dir.path(), "folder"},
      {"file://" + wav, wav, "not an Ogg file"},
      {"http://example.invalid/Inst.ogg", "http://example.invalid/Inst.ogg", "only file:// URLs"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.url);
    // A new harness for each case, so the log checks below look at this case's own harness.
    engine::testing::Harness h;
    auto request = AudioClipRequest::Get(b.url, AudioType::OGGVORBIS);
    LetTheWorkerFinish();
    // Even a URL that is refused without reading a file, like the http one, reports its failure
    // only after a step.
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(StepUntil(h, [&] { return request->isDone(); }));
    EXPECT_FALSE(request->succeeded());
    EXPECT_FALSE(request->clip()->isLoaded());
    EXPECT_EQ(request->clip()->loadState(), AudioDataLoadState::Failed);
    EXPECT_NE(request->error().find(b.reason), std::string::npos) << request->error();
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"" + b.named + "\": ")) << "names the file";
    EXPECT_TRUE(h.LogContains(LogLevel::Error, b.reason));
  }
}
