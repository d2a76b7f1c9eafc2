/*
 * Turns successive playback times into beat, step and section counts kept in shared static fields.
 * Initialize sets the tempo and zeroes the counts before the first SetSongTime; ChangeBPM alters
 * only the tempo and interval lengths, so counting goes on from the last boundaries.
 */
#include "core/songdata.h"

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
    OnBeat.Invoke();
    lastHit += crotchet;
  }
  float nextStep = lastHitB + stepCrotchet;
  if (songPosition > nextStep) {
    barNumber += 1;
    changeSection = true;
    lastHitB += stepCrotchet;
  }
  // The flag limits a section to one event: step 16 raises it and clears the flag, so later
  // updates still at step 16 do nothing.
  if (changeSection && barNumber % 16 == 0) {
    currSection += 1;
    OnChangeSection.Invoke();
    changeSection = false;
  }
}

void Songdata::ResetAll() {
  bpm = crotchet = stepCrotchet = susStepCrotchet = songPosition = lastHit = lastHitB = 0;
  offset = 0.2f;
  addOffset = 0;
  staticOffset = 0.4f;
  hasOffsetAdjusted = false;
  beatNumber = barNumber = currSection = 0;
  changeSection = false;
  OnBeat.Clear();
  OnChangeSection.Clear();
}

}  // namespace Gloamreel
