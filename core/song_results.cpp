/*
 * Tallies hits by rating and adds one song's results to a running total, with counters that stop
 * at the 32-bit limits instead of wrapping.
 */
#include "core/song_results.h"

#include <algorithm>
#include <climits>

namespace Gloamreel {
namespace {

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483647 plus 1 stays
// 2147483647.
std::int32_t Sum(std::int32_t a, std::int32_t b) {
  const std::int64_t s = std::int64_t(a) + std::int64_t(b);
  return std::int32_t(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX));
}

}  // namespace

void RatingCounts::Count(int rating) {
  switch (rating) {
    case 1: sick = Sum(sick, 1); break;
    case 2: good = Sum(good, 1); break;
    case 3: bad = Sum(bad, 1); break;
    case 4: shit = Sum(shit, 1); break;
    default: break;
  }
}

void SongResults::Add(const SongResults& song) {
  PlayerStat& s = stats;
  const PlayerStat& o = song.stats;
  s.highestSickCombo = std::max(s.highestSickCombo, o.highestSickCombo);
  // Replaced, not summed, so songs must be added in the order played.
  s.currentSickCombo = o.currentSickCombo;
  s.hitNotes = Sum(s.hitNotes, o.hitNotes);
  s.totalNoteHits = Sum(s.totalNoteHits, o.totalNoteHits);
  s.totalSickHits = Sum(s.totalSickHits, o.totalSickHits);
  s.currentScore = Sum(s.currentScore, o.currentScore);
  s.missedHits = Sum(s.missedHits, o.missedHits);
  ratings.sick = Sum(ratings.sick, song.ratings.sick);
  ratings.good = Sum(ratings.good, song.ratings.good);
  ratings.bad = Sum(ratings.bad, song.ratings.bad);
  ratings.shit = Sum(ratings.shit, song.ratings.shit);
  // Takes the count from `song`: one left at 0 adds its scores but no song.
  songs += song.songs;
}

}  // namespace Gloamreel
