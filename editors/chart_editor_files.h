#pragma once
// ChartEditorFiles: saving, opening and exporting the chart editor's pages, by keys (Ctrl+S,
// Ctrl+O, Ctrl+E) and buttons, with what happened on the status line.
//
// Save gathers every page into an Exporting record under the Song field's title and writes it
// to the data folder's "lanecharts/<title>.json" (where the lane-array player finds it). Open
// picks a lane-array chart with the file browser and loads it into the pages and the fields.
// Export writes the pages as a chart of the play scene's format where the browser's save
// picker says.
#include <optional>
#include <string>

#include "core/lane_array_chart.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class ChartEditorFiles : public engine::Component {
 public:
  static inline engine::Ref<ChartEditorFiles> instance;
  engine::Ref<engine::Text> status;

  // The pages as the record Save writes.
  Exporting Gather() const;
  // Writes the record; false (with the reason on the status line) when it could not.
  bool Save();
  // Asks for a lane-array chart with the file browser (first whether to save, when the pages
  // hold unsaved changes) and loads it.
  void Open();
  // Loads a chart into the pages and the fields. A chart of another song whose music the game
  // has opens the editor again on that song, and loads there.
  bool LoadChart(const std::string& path);
  // Asks where with the file browser's save picker and writes the chart there.
  void Export();
  bool ExportTo(const std::string& path);

  void ShowStatus(const std::string& message, bool error = false);
  const std::string& lastStatus() const { return lastStatus_; }
  // The file the last Save wrote ("" before).
  const std::string& savedPath() const { return savedPath_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine PickAndLoad();
  engine::Routine PickAndExport();
  std::string lastStatus_, savedPath_;
  // A chart to load once the editor has opened again on its song.
  static inline std::string pendingChart_;

 public:
  static void ResetAll() {
    instance.Reset();
    pendingChart_.clear();
  }
};

}  // namespace Gloamreel
