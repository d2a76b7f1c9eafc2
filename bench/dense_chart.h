#pragma once
// The play benchmarks' dense chart: notes at 150 bpm, one every 100 ms from 2 s, sections of 16
// alternating between the singers (the first is the opponent's), every fourth note held for 2
// to 4 steps of 100 ms.
#include <algorithm>
#include <string>

inline std::string DenseChart(int notes) {
  std::string s =
      "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"needsVoices\":true,\"song\":\"Dense\",\"notes\":[";
  const int perSection = 16;
  for (int i = 0; i < notes; i += perSection) {
    if (i) s += ",";
    s += std::string("{\"mustHitSection\":") + ((i / perSection) % 2 ? "true" : "false") +
         ",\"lengthInSteps\":16,\"sectionNotes\":[";
    for (int j = i; j < std::min(notes, i + perSection); ++j) {
      if (j != i) s += ",";
      const int hold = j % 4 == 0 ? 100 * (2 + j % 3) : 0;
      s += "[" + std::to_string(2000 + 100 * j) + "," + std::to_string(j % 8) + "," + std::to_string(hold) + "]";
    }
    s += "]}";
  }
  return s + "],\"bpm\":150,\"sections\":0}}";
}
