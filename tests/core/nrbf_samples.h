/*
 * Builds the fixture records in C++ so that tests can compare them with decoded files, or encode
 * them and compare the bytes. Each call returns a new object, so a test may change its copy
 * freely. A value changed here must also change in Interop.cs and in the fixtures.
 */
#pragma once
// The records that tests/fixtures/nrbf/Interop.cs writes into its fixtures, as the game holds them.
#include <string>

#include "core/exportable_vantry_character.h"
#include "core/player_stat.h"

namespace nrbf_samples {

// stats_dotnet.dat
inline Gloamreel::PlayerStat FixtureStats() {
  Gloamreel::PlayerStat s;
  s.highestSickCombo = 412;
  s.currentSickCombo = 0;
  s.hitNotes = 1873;
  s.totalNoteHits = 2210;
  s.totalSickHits = 1190;
  s.currentScore = -348515;
  s.missedHits = 337;
  return s;
}

// character_dotnet.dat
inline Gloamreel::ExportableVantryCharacter SampleCharacter() {
  Gloamreel::ExportableVantryCharacter c;
  c.characterName = "Lamplighter";
  c.xmlPath = "/home/modder/Characters/Lamplighter/character.xml";
  std::vector<std::string> idle;
  for (int i = 0; i < 5; ++i) idle.push_back("lamp idle000" + std::to_string(i));
  // The escapes are one character of three UTF-8 bytes, so string lengths must count bytes.
  idle.push_back("lamp \xE2\x9C\xA6 spark0000");
  c.animations = {{"idle", idle},
                  {"Sing Left", {"lamp left0000", "lamp left0001"}},
                  {"Sing Down", {"lamp down0000"}},
                  {"Sing Up", {"lamp up0000", "lamp up0000"}},
                  {"Sing Right", {}}};
  // Each key has as many points as frames: six for idle, none for Sing Right.
  c.piviots = {{"idle",
                {{0.0f, 0.0f}, {0.5f, -1.25f}, {-3.75f, 12.0f}, {1e-7f, 1e7f}, {-0.0f, 3.40282347e+38f},
                 {0.1f, -0.2f}}},
               {"Sing Left", {{4.0f, 2.0f}, {4.5f, 2.0f}}},
               {"Sing Down", {{0.0f, -6.0f}}},
               {"Sing Up", {{0.0f, 6.0f}, {0.0f, 6.5f}}},
               {"Sing Right", {}}};
  return c;
}

}  // namespace nrbf_samples
