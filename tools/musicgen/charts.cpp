#include "charts.h"

#include <cmath>
#include <cstdio>

namespace musicgen {

std::string FormatMs(double ms) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", RoundMs(ms));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

double HoldMs(const Score& score, const SungNote& n) {
  if (n.steps < 3) return 0;
  // Held for all but the last step, so the hold ends before the next note starts.
  return RoundMs((n.steps - 1) * score.sections[n.section].stepMs);
}

namespace {

// One round of thinning: from the notes `from` (indices into the melody) keep those the
// difficulty's rule allows. Every turn keeps its first note.
std::vector<std::size_t> Thin(const Score& score, const std::vector<std::size_t>& from, Difficulty difficulty) {
  std::vector<std::size_t> kept;
  const SungNote* prev = nullptr;  // the last note kept in the current turn
  int prevTurn = -1;
  for (std::size_t i : from) {
    const SungNote& n = score.melody[i];
    const int turn = n.section / 2;  // a turn is two sections sung by one singer
    const bool newTurn = turn != prevTurn;
    if (newTurn) prev = nullptr;
    // Distances on the grid, not in milliseconds: swing moves off-beats but not their place.
    const int gap = prev ? (n.section - prev->section) * kStepsPerSection + n.step - prev->step : 1000;
    const bool held = n.steps >= 4;
    bool keep;
    if (difficulty == kNormal) {
      // Eighths at most, and never two short off-beat notes running.
      keep = (n.step % 2 == 0 || held) && gap >= 2;
      if (keep && prev && n.step % 4 == 2 && !held && prev->steps <= 2 && gap == 2) keep = false;
    } else {
      // Notes on the beat or held ones, at least a beat apart.
      keep = (n.step % 4 == 0 || held) && gap >= 4;
    }
    if (keep || newTurn) {
      kept.push_back(i);
      prev = &n;
      prevTurn = turn;
    }
  }
  return kept;
}

}  // namespace

std::vector<std::size_t> ChartNotes(const Score& score, Difficulty difficulty) {
  // Each difficulty thins the one above it, so an easier chart's notes are all in the harder ones.
  std::vector<std::size_t> notes(score.melody.size());
  for (std::size_t i = 0; i < notes.size(); ++i) notes[i] = i;
  if (difficulty <= kNormal) notes = Thin(score, notes, kNormal);
  if (difficulty == kEasy) notes = Thin(score, notes, kEasy);
  return notes;
}

std::string ChartJson(const SongRecipe& r, const Score& s, Difficulty difficulty) {
  std::vector<std::size_t> kept = ChartNotes(s, difficulty);
  std::vector<std::vector<const SungNote*>> bySection(s.sections.size());
  for (std::size_t i : kept) bySection[s.melody[i].section].push_back(&s.melody[i]);

  const int sections = static_cast<int>(s.sections.size());
  std::string out = "{\"song\":{";
  out += "\"player2\":" + JsonString(r.player2) + ",\"player1\":\"bf\"";
  out += ",\"speed\":" + std::to_string(r.speed[difficulty]);
  out += ",\"needsVoices\":true,\"sectionLengths\":[]";
  out += ",\"song\":" + JsonString(r.title);
  out += ",\"notes\":[";
  for (int i = 0; i < sections; ++i) {
    const Section& sec = s.sections[i];
    if (i) out += ',';
    out += "{\"mustHitSection\":";
    out += sec.player ? "true" : "false";
    out += ",\"typeOfSection\":0,\"lengthInSteps\":16,\"sectionNotes\":[";
    bool first = true;
    for (const SungNote* n : bySection[i]) {
      if (!first) out += ',';
      first = false;
      // Lanes 0-3 are the section owner's; a note sung by the other singer would take 4-7.
      int lane = n->lane + ((n->singer == kPlayer) == sec.player ? 0 : 4);
      out += "[" + FormatMs(n->timeMs) + "," + std::to_string(lane) + "," + FormatMs(HoldMs(s, *n)) + "]";
    }
    out += "]";
    if (sec.tempoChange) out += ",\"bpm\":" + std::to_string(sec.bpm) + ",\"changeBPM\":true";
    out += "}";
  }
  out += "],\"bpm\":" + std::to_string(r.bpm) + ",\"sections\":" + std::to_string(sections) + "}";
  out += ",\"bpm\":" + std::to_string(r.bpm) + ",\"sections\":" + std::to_string(sections) + ",\"notes\":null}";
  return out;
}

std::string MelodyJson(const SongRecipe& r, const Score& s) {
  std::string out = "{\n  \"title\": " + JsonString(r.title) + ",\n  \"bpm\": " + std::to_string(r.bpm);
  out += ",\n  \"seconds\": " + FormatMs(s.totalMs / 1000.0) + ",\n  \"sections\": [\n";
  for (std::size_t i = 0; i < s.sections.size(); ++i) {
    const Section& sec = s.sections[i];
    out += "    {\"start\": " + FormatMs(sec.startMs) + ", \"bpm\": " + std::to_string(sec.bpm) +
           ", \"mustHit\": " + (sec.player ? "true" : "false") + "}";
    out += i + 1 < s.sections.size() ? ",\n" : "\n";
  }
  out += "  ],\n  \"notes\": [\n";
  for (std::size_t i = 0; i < s.melody.size(); ++i) {
    const SungNote& n = s.melody[i];
    out += "    {\"time\": " + FormatMs(n.timeMs) + ", \"length\": " + FormatMs(n.lengthMs) + ", \"singer\": \"" +
           (n.singer == kPlayer ? "player" : "opponent") + "\", \"pitch\": " + std::to_string(n.midi) +
           ", \"section\": " + std::to_string(n.section) + "}";
    out += i + 1 < s.melody.size() ? ",\n" : "\n";
  }
  out += "  ]\n}\n";
  return out;
}

}  // namespace musicgen
