#include "play/song_time_bar.h"

#include <cmath>

#include "core/songdata.h"
#include "play/load_song.h"

namespace Gloamreel {

std::chrono::milliseconds SongTimeBar::TimeLeft(double lengthSeconds, double positionSeconds) {
  // Each side to whole milliseconds (halves away from zero), then the difference.
  const auto ms = [](double s) { return static_cast<long long>(std::llround(s * 1000.0)); };
  return std::chrono::milliseconds(ms(lengthSeconds) - ms(positionSeconds));
}

std::string SongTimeBar::TimeText(std::chrono::milliseconds left) {
  // The parts within the hour and the minute, as a time span gives them (towards zero).
  const long long total = left.count();
  const long long minutes = (total / 60000) % 60;
  const long long seconds = (total / 1000) % 60;
  return std::to_string(minutes) + ":" + std::to_string(seconds);
}

void SongTimeBar::Update() {
  LoadSong* song = LoadSong::instance.Get();
  engine::AudioSource* inst = song ? song->inst.Get() : nullptr;
  const float length = inst && inst->clip() ? static_cast<float>(inst->clip()->length()) : 0.f;
  if (timeBar && timeBar->maxValue() != length) timeBar->SetMaxValue(length);
  if (!song || !song->songStarted) return;
  ts = TimeLeft(length, Songdata::songPosition);
  if (timeBar) timeBar->SetValue(Songdata::songPosition);
  if (timeText) timeText->text = TimeText(ts);
}

}  // namespace Gloamreel
