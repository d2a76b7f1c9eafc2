#pragma once
// ToolsList: the main menu's list of tools: the editors and the lane-array player, every scene
// of the build that sits at a build index of its own beyond the game's three (menu, play, game
// over). Entries appear as such scenes are added to the build. Up/Down choose, Return (or a
// click) opens the tool, Escape closes the list; while it is open it takes the keys.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class ToolsList : public engine::Component {
 public:
  struct Tool {
    std::string label;
    int buildIndex = -1;
  };
  // Where the entries are made, and the template of one entry (a text).
  engine::Ref<engine::GameObject> entries;
  engine::Prefab entry;
  // Shown when the build has no tools.
  engine::Ref<engine::Text> emptyText;

  // The tools of this build, by build index.
  static std::vector<Tool> FindTools();
  // "ChartEditor" -> "Chart Editor", "lane_array_player" -> "Lane Array Player".
  static std::string LabelOf(const std::string& sceneName);

  const std::vector<Tool>& tools() const { return tools_; }
  int selected() const { return selected_; }
  void Choose(int index);
  void OpenSelected();
  void Close();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Build();
  void Highlight();
  std::vector<Tool> tools_;
  std::vector<engine::Ref<engine::Text>> labels_;
  int selected_ = 0;
  std::int64_t openedFrame_ = -1;  // the key that opened the list is not read again
};

// On each entry of the tools list: a click opens that tool.
class ToolsListEntry : public engine::Component {
 public:
  engine::Ref<ToolsList> list;
  int index = 0;

 protected:
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerClick(engine::PointerEventData&) override;
};

}  // namespace Gloamreel
