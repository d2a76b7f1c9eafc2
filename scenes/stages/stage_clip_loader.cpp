#include "scenes/stages/stage_clip_loader.h"

#include <cctype>

#include "core/global_data_sfutt.h"
#include "engine/engine.h"

namespace Gloamreel {
namespace {

std::string FileUrl(const std::string& path) {
  // Percent-escape what a URL cannot hold as it is; song folders are plain names, but be exact.
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') url += char(c);
    else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::shared_ptr<engine::AudioClip> Shell(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return std::make_shared<engine::AudioClip>(name);
}

// Moves a finished request's result into the clip the stage handed out.
void Settle(std::shared_ptr<engine::AudioClipRequest>& request, engine::AudioClip& clip) {
  if (!request || !request->isDone()) return;
  if (request->succeeded()) clip.SetData(request->clip()->pcm());
  else clip.SetFailed(request->error());  // the request has logged why
  request.reset();
}

}  // namespace

void StageClipLoader::AddTrack(const std::string& instPath, const std::string& voicesPath) {
  Track t;
  t.instPath = instPath;
  t.voicesPath = voicesPath;
  t.inst = Shell(instPath);
  if (!voicesPath.empty()) t.voices = Shell(voicesPath);  // a song may have no vocal track
  tracks_.push_back(std::move(t));
}

void StageClipLoader::Request(int track) {
  if (track < 0 || track >= int(tracks_.size())) return;
  Track& t = tracks_[std::size_t(track)];
  auto start = [](const std::string& path, engine::AudioClip* clip, std::shared_ptr<engine::AudioClipRequest>& req) {
    if (!clip || clip->loadState() != engine::AudioDataLoadState::Unloaded) return;
    clip->SetLoading();
    const bool mp3 = path.size() > 4 && (path.compare(path.size() - 4, 4, ".mp3") == 0 ||
                                         path.compare(path.size() - 4, 4, ".MP3") == 0);
    req = engine::AudioClipRequest::Get(FileUrl(path), mp3 ? engine::AudioType::MPEG : engine::AudioType::OGGVORBIS);
  };
  start(t.instPath, t.inst.get(), t.instRequest);
  start(t.voicesPath, t.voices.get(), t.voicesRequest);
}

int StageClipLoader::Selected() const { return fixedTrack >= 0 ? fixedTrack : GlobalDataSfutt::currentWeekSong; }

void StageClipLoader::Update() {
  Request(Selected());
  // On the manual clock (headless runs) frames outrun the decoder, so the selected track is
  // waited for here: every run then reaches the same picture at the same frame, as the video
  // player does for its pictures.
  if (engine::Engine::manualClock()) {
    const int i = Selected();
    if (i >= 0 && i < int(tracks_.size())) {
      Track& t = tracks_[std::size_t(i)];
      if (t.instRequest) t.instRequest->Wait();
      if (t.voicesRequest) t.voicesRequest->Wait();
    }
  }
  for (Track& t : tracks_) {
    if (t.inst) Settle(t.instRequest, *t.inst);
    if (t.voices) Settle(t.voicesRequest, *t.voices);
  }
}

}  // namespace Gloamreel
