#include "core/songdata.h"

#include <algorithm>

namespace Gloamreel {

void Songdata::Initialize(float _bpm) {
  bpm = _bpm;
  crotchet = 60.0f / bpm;
  stepCrotchet = crotchet * 0.25f;
  lastHit = 0;
  lastHitB = 0;
  beatNumber = 0;
  barNumber = 0;
  currSection = 0;
  changeSection = false;
  songPosition = 0;
  susStepCrotchet = 60.0f / bpm * 1000.0f * 0.25f;
}

void Songdata::ChangeBPM(float _bpm) {
  bpm = _bpm;
  crotchet = 60.0f / bpm;
  stepCrotchet = crotchet * 0.25f;
  susStepCrotchet = 60.0f / bpm * 1000.0f * 0.25f;
}

void Songdata::SetSongTime(float playbackSeconds) {
  // volatile-free single precision: each expression is stored as a float before comparing.
  songPosition = playbackSeconds;
  float nextBeat = lastHit + crotchet;
  if (songPosition > nextBeat) {
    beatNumber += 1;
    Raise(onBeat_);
    lastHit += crotchet;
  }
  float nextStep = lastHitB + stepCrotchet;
  if (songPosition > nextStep) {
    barNumber += 1;
    changeSection = true;
    lastHitB += stepCrotchet;
  }
  if (changeSection && barNumber % 16 == 0) {
    currSection += 1;
    Raise(onChangeSection_);
    changeSection = false;
  }
}

void Songdata::Raise(const std::vector<Handler>& handlers) {
  // A handler may subscribe or unsubscribe while we go: run over a copy.
  auto copy = handlers;
  for (auto& h : copy) h.fn();
}

int Songdata::AddOnBeat(BeatEvent handler) {
  onBeat_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}
void Songdata::RemoveOnBeat(int id) {
  std::erase_if(onBeat_, [id](const Handler& h) { return h.id == id; });
}
int Songdata::AddOnChangeSection(SectionEvent handler) {
  onChangeSection_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}
void Songdata::RemoveOnChangeSection(int id) {
  std::erase_if(onChangeSection_, [id](const Handler& h) { return h.id == id; });
}

void Songdata::ResetAll() {
  bpm = crotchet = stepCrotchet = susStepCrotchet = songPosition = lastHit = lastHitB = 0;
  offset = 0.2f;
  addOffset = 0;
  staticOffset = 0.4f;
  hasOffsetAdjusted = false;
  beatNumber = barNumber = currSection = 0;
  changeSection = false;
  onBeat_.clear();
  onChangeSection_.clear();
}

}  // namespace Gloamreel
