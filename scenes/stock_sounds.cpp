/*
 * Finds sound files under the asset root, decodes them once and shares the clips through a
 * process-wide cache. StockSound() builds on StockAudioFile() and turns its null result into a
 * silent clip, so scene builders can use what it returns without a case for absent files.
 */
#include "scenes/stock_sounds.h"

#include <map>
#include <vector>

#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

// Decoded once per path and asset root: the same sound serves every scene load.
std::map<std::string, std::shared_ptr<engine::AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<engine::AudioClip> StockAudioFile(const std::string& relativePath) {
  const std::string path = engine::AssetPaths::Resolve(relativePath);
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<engine::AudioClip> clip;
  if (!engine::Files::IsFile(path)) {
    engine::Log::Info("The sound \"" + path + "\" is not there: it stays silent");
  } else {
    try {
      clip = engine::AudioClip::DecodeOgg(engine::Files::ReadAllBytes(path), path);
      // A clip that did not load is turned into null, so callers have one failure value to test.
      if (clip && !clip->isLoaded()) clip = nullptr;  // the decoder logged why
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
    }
  }
  // Null is stored too: a missing or broken file is logged once and not tried again, even if it
  // appears later.
  cache[path] = clip;
  return clip;
}

std::shared_ptr<engine::AudioClip> StockSound(const std::string& name, double silenceSeconds) {
  if (auto clip = StockAudioFile("sounds/" + name + ".ogg")) return clip;
  std::vector<float> zeros(std::size_t(std::max(1.0, silenceSeconds * 48000)), 0.f);
  return engine::AudioClip::Create(name + " (silent)", zeros.data(), std::int64_t(zeros.size()), 1, 48000);
}

}  // namespace Gloamreel
