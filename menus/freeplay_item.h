#pragma once
// freeplayItem: one row of the freeplay list. The selected row is shown half again as large,
// and starts its song on Return or when the OK button was pressed.
#include <optional>
#include <string>

#include "core/player_stat.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class FreeplayMenu;

class freeplayItem : public engine::Component {
 public:
  engine::Ref<FreeplayMenu> freeplay;
  std::string songName;
  // The folder holding the song's folder: the statistics folder for a stock row, the mod's
  // folder for a mod row.
  std::string songPath;
  std::optional<PlayerStat> songStats;
  int id = 0;
  // Set by the OK button; the selected row takes it.
  static inline bool isOkSlicked = false;

  void FreePlayClickOk() { isOkSlicked = true; }
  // Starts the song named by the widget's text.
  void LoadSong(engine::Text* text);
  engine::Routine ActuallyLoadSong(std::string name);

  static void ResetAll() { isOkSlicked = false; }

 protected:
  void Start() override;
  void Update() override;
  void OnPointerClick(engine::PointerEventData&) override;

 private:
  engine::Ref<engine::Text> text;
  float fontSize = 0;
};

}  // namespace Gloamreel
