#pragma once
// SectionMenager: the chart editor's page navigator. It makes the 99 section pages when it is
// created and shows one at a time: every page exists from the start, paging only shows and
// hides them (a hidden page costs nothing a frame). The counter shows the page number, 0 to 98.
//
// It also keeps whether the pages hold changes that were not saved (the editor asks before
// leaving them), and shows where the music is: a bar over the step playing when that step's
// page is shown, and, with `followMusic` on, the page the music enters while it plays.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class ExportSong;
class SectionId;

class SectionMenager : public engine::Component {
 public:
  static constexpr int kPages = 99;
  static constexpr const char* kDebugMenuName = "Debug menu";
  static inline engine::Ref<SectionMenager> instance;

  int sectionId = 0;
  int highestSectionIdSelected = 0;
  engine::Ref<engine::Text> counter;
  engine::Ref<engine::InputField> bpm;  // the editor's tempo field (the same one ExportSong has)
  engine::Ref<ExportSong> exportSong;    // of the object named "Debug menu"
  std::vector<engine::Ref<engine::GameObject>> sectionView;
  engine::Ref<engine::Transform> parent;
  engine::Prefab pageTemplate;  // one SectionId with its four lanes of 16 toggles

  // Next page (stops at 98), previous page (stops at 0).
  void AddSectionId();
  void SubtractSectionId();
  // Clears the page shown.
  void CallFuncion();

  // --- Beyond the navigator's own operations ---
  // Shows page `n` (clamped to 0..98) and hides the others.
  void ShowPage(int n);
  // Page n's SectionId (nullptr outside 0..98).
  SectionId* Page(int n) const;

  bool hasUnsavedChanges() const { return unsaved_; }
  void MarkChanged() { unsaved_ = true; }
  void MarkSaved() { unsaved_ = false; }

  // Wired by the scene (optional): the bar over the step playing, laid over the shown page's
  // rows (row k's centre is `firstRowY` − k × `rowPitch` in the bar's parent), and the switch
  // that lets the page follow the music.
  engine::Ref<engine::RectTransform> playhead;
  float firstRowY = 0, rowPitch = 36;
  engine::Ref<engine::Toggle> followMusic;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreatePages();
  void ShowPlayhead();
  bool unsaved_ = false;
  int lastPlayingPage_ = -1;
};

}  // namespace Gloamreel
