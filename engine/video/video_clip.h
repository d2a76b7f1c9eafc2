#pragma once
// A video file the game can play (cutscenes): just where it is. The player opens it.
#include <memory>
#include <string>

namespace engine {

class VideoClip {
 public:
  explicit VideoClip(std::string path);
  static std::shared_ptr<VideoClip> FromFile(std::string path) { return std::make_shared<VideoClip>(std::move(path)); }
  const std::string& originalPath() const { return path_; }
  // The file name without folder and extension.
  const std::string& name() const { return name_; }

 private:
  std::string path_, name_;
};

}  // namespace engine
