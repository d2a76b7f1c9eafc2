#pragma once
// What the results card shows beyond PlayerStat's seven counters: how many hits got each
// rating in one play of a song, and the running totals of the story week being played. These
// live beside PlayerStat and never in its file, which keeps exactly its seven counters.
#include <cstdint>

#include "core/player_stat.h"

namespace Gloamreel {

// Player one's rated hits of one play, by rating (hold pieces are not rated).
struct RatingCounts {
  std::int32_t sick = 0, good = 0, bad = 0, shit = 0;

  // Counts one hit of rating 1 (Sick) to 4 (Shit); other values count nothing.
  void Count(int rating);
  bool operator==(const RatingCounts&) const = default;
};

// One play of a song, or the sum of a week's.
struct SongResults {
  PlayerStat stats;
  RatingCounts ratings;
  int songs = 0;  // how many songs went into it

  // Adds a song: counters summed (saturating at the limits of 32 bits), the highest combo the
  // longest of them, the current combo that of the last song.
  void Add(const SongResults& song);
};

// The story week being played: the totals of the songs finished since it started. They last
// across the play scene's reloads (one per song) and start again with each week.
class WeekResults {
 public:
  static inline SongResults totals;

  // A week starts (the story menu's week, or the same one again).
  static void Start() { totals = {}; }
  static void Add(const SongResults& song) { totals.Add(song); }
  static void ResetAll() { totals = {}; }
};

}  // namespace Gloamreel
