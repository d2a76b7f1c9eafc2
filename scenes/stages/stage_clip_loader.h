#pragma once
// Loads a stage's song audio without stalling the stage load: the clips StageSettings hands out
// exist from the start, but only the track about to be played is decoded (on the audio
// workers), the moment the stage is built; the others stay empty until their track is selected.
// A full stage of four songs would otherwise cost eight decodes and a few hundred megabytes of
// samples for one song played. Headless runs (the manual clock) wait for the selected track's
// decode on the first frame, so that they stay reproducible frame by frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_request.h"
#include "engine/scene/component.h"

namespace Gloamreel {

class StageClipLoader : public engine::Component {
 public:
  struct Track {
    std::string instPath, voicesPath;
    std::shared_ptr<engine::AudioClip> inst, voices;  // what StageSettings holds
    std::shared_ptr<engine::AudioClipRequest> instRequest, voicesRequest;
  };

  // The track played: GlobalDataSfutt::currentWeekSong, unless a stage holds one song only
  // (a mod song's stage sets 0).
  int fixedTrack = -1;

  // Adds a track whose clips are the files given (not loaded yet); ".mp3" files decode as MP3,
  // the others as OGG. Without a vocal file the track's voices clip is null.
  void AddTrack(const std::string& instPath, const std::string& voicesPath);
  const std::vector<Track>& tracks() const { return tracks_; }
  // Starts decoding a track's clips (once); out-of-range indexes are ignored.
  void Request(int track);

 protected:
  // Hands finished decodes to the clips, and starts the selected track if it was not yet.
  void Update() override;

 private:
  int Selected() const;
  std::vector<Track> tracks_;
};

}  // namespace Gloamreel
