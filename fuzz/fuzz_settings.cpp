// The settings file ("settings.json" in the data folder, which players edit by hand) through
// the settings store. Any text must load without a crash, a hang or a throw, into values that
// save and read back unchanged: no bad value may spoil the file for the next start.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"

namespace {
const std::string& DataFolder() {
  static const std::string folder = [] {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile("");
    // In memory where the machine has it: every run saves, and a save flushes to disk.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/gloamreel-fuzz-settings-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    if (!made) std::abort();
    engine::Files::SetPersistentDataPath(made);
    static std::string removeAtExit;
    removeAtExit = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return std::string(made);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = DataFolder();
  // A fresh folder each time: damaged files are moved aside, not piled up.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(e.path(), ec);
  engine::Files::WriteAtomic(engine::Settings::FilePath(), std::string_view(reinterpret_cast<const char*>(data), size));

  engine::Settings::Unload();
  const auto loaded = engine::Settings::All();
  for (const auto& [key, value] : loaded)
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) std::abort();
  if (!engine::Settings::Save()) std::abort();
  engine::Settings::Unload();
  if (engine::Settings::All() != loaded) std::abort();  // what loaded saves and loads back the same
  engine::Settings::Unload();
  return 0;
}
