/*
 * Puts the core's static state back to its starting values by calling each owner's own reset.
 */
#include "core/core_statics.h"

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "core/song_results.h"
#include "core/songdata.h"

namespace Gloamreel {

void CoreStatics::ResetAll() {
  GlobalDataSfutt::ResetAll();
  Songdata::ResetAll();
  SongCatalogue::ResetAll();
  WeekResults::ResetAll();
}

}  // namespace Gloamreel
