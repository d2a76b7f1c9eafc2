#pragma once
// The game's scenes by build index and name: what the scene table registers and what every
// scene change loads. The stock stages are scenes built by name only (no index); the editors
// and the lane-array player take free indexes of the tools range, where the main menu's tools
// list finds them.
namespace Gloamreel {

inline constexpr int kMenuScene = 0;
inline constexpr int kPlayScene = 1;
inline constexpr int kGameOverScene = 2;
// The chart editor; the play scene's debug key opens it on the song being played.
inline constexpr int kChartEditorScene = 14;
// The lane-array player: plays the chart editor's own charts.
inline constexpr int kLaneArrayPlayerScene = 15;
// The dialogue editor.
inline constexpr int kDialogueEditorScene = 19;

inline constexpr const char* kMenuSceneName = "Menu";
inline constexpr const char* kPlaySceneName = "Play";
inline constexpr const char* kGameOverSceneName = "GameOver";
inline constexpr const char* kDialogueEditorSceneName = "DialogueEditor";
inline constexpr const char* kChartEditorSceneName = "ChartEditor";
inline constexpr const char* kLaneArrayPlayerSceneName = "LaneArrayPlayer";
// The stage scene a mod's song plays on (loaded by name on top of the play scene, as the stock
// stages are): a plain stage of our own with the song's charts and tracks and, when the song
// names one, the mod's custom stage.
inline constexpr const char* kModSongStageName = "ModSongStage";

// The stage editor and the character editor (tools: reached from the main menu's tools list
// and by --scene).
inline constexpr int kStageEditorScene = 16;
inline constexpr int kCharacterEditorScene = 17;
inline constexpr const char* kStageEditorSceneName = "StageEditor";
inline constexpr const char* kCharacterEditorSceneName = "CharacterEditor";

// The build indexes the tools list looks at, first and last.
inline constexpr int kFirstToolScene = 3;
inline constexpr int kLastToolScene = 63;

}  // namespace Gloamreel
