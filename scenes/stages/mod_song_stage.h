#pragma once
// The stage scene of a mod's song (kModSongStageName), loaded by the play scene on top of
// itself as a stock stage is. It holds the chosen song (GlobalDataSfutt::songNameToLoad from
// the mod at GlobalDataSfutt::songPath) as its one track: its charts and tracks from the
// song's folder M/Songs/S. A song whose "stage.txt" names one of its mod's stages plays on a
// plain stage of our own with that custom stage built on it (StageLoader), its objects drawn
// behind the characters and the characters standing where the stage file places them; any
// other plays on stock stage 0.
namespace Gloamreel {

void BuildModSongStage();
void RegisterModSongStage();

}  // namespace Gloamreel
