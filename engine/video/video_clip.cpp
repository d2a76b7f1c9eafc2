/*
 * Takes a clip's name from its path: "a/intro.mp4" gives "intro", while ".mp4" stays whole.
 */
#include "engine/video/video_clip.h"

namespace engine {

VideoClip::VideoClip(std::string path) : path_(std::move(path)) {
  name_ = path_.substr(path_.find_last_of('/') + 1);
  if (auto dot = name_.find_last_of('.'); dot != std::string::npos && dot > 0) name_.erase(dot);
}

}  // namespace engine
