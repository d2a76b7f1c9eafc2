#include "menus/trigger_whitefade.h"

#include "engine/platform/random.h"

namespace Gloamreel {

std::vector<std::string> TriggerWhitefade::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

IntroLine TriggerWhitefade::SplitLine(std::string_view line) {
  IntroLine out;
  const std::size_t first = line.find('-');
  if (first == std::string_view::npos) {
    out.top = std::string(line);
    return out;
  }
  out.top = std::string(line.substr(0, first));
  const std::size_t second = line.find('-', first + 1);
  out.bottom = std::string(line.substr(first + 1, second == std::string_view::npos ? line.npos : second - first - 1));
  return out;
}

void TriggerWhitefade::Start() {
  const std::vector<std::string> lines = SplitLines(introText);
  const IntroLine picked = SplitLine(lines[engine::Random::Range(0, int(lines.size()))]);
  if (topText) topText->text = picked.top;
  if (BottomText) BottomText->text = picked.bottom;
  StartRoutine(PlayIntro());
}

engine::Routine TriggerWhitefade::PlayIntro() {
  co_await engine::WaitForSeconds{1.0f};
  if (animator) animator->Play("Intro");
}

void TriggerWhitefade::triggerAnimation() {
  if (whiteFade) whiteFade->SetTrigger("Start");
}

bool TriggerWhitefade::OnMessage(std::string_view name) {
  if (name != "triggerAnimation") return false;
  triggerAnimation();
  return true;
}

}  // namespace Gloamreel
