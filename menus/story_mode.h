#pragma once
// StoryMode: the story menu. A vertical list of week entries (scrolled by the top padding of
// its layout, 190 units per entry), the selected week's name, tracks and stored score, an
// opponent preview and the difficulty picture. Return (or the OK button) starts the selected
// week: the global game state is set and the play scene is loaded after the fade. After the
// eleven stock weeks come the loaded mods' weeks (refreshed each time the menu is shown, so a
// rescan of the mods shows the next time), then the two link entries, which say what they do
// and open the store page and the mod page (Return too, as the OK button does: a desktop mend,
// since Return did nothing there).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "menus/week_data.h"

namespace Gloamreel {

class StoryMode : public engine::Component {
 public:
  static constexpr int kWeekCount = 11;     // the stock weeks
  static constexpr int kEntryPitch = 190;  // layout units between two entries

  engine::Ref<engine::VerticalLayoutGroup> weeksLayout;
  engine::Ref<engine::Text> weekScore, weekName, weekTracks;
  engine::Ref<engine::Image> difficultyImage;
  std::array<std::shared_ptr<engine::Sprite>, 3> difficulties;
  std::array<engine::Vector2, 3> spriteSizes{};
  int selectedWeek = 0;
  int selectedDifficulty = 1;
  std::vector<engine::Ref<WeekData>> weeks;
  std::vector<engine::Ref<engine::GameObject>> weekObject;  // kept for the scene
  engine::Ref<engine::Animator> blackFade;
  engine::Ref<engine::AudioSource> scrollSound;
  engine::Ref<engine::Animator> oponenent;
  // The entry template of a mod's week (its picture and name), made under `weeksLayout`; the
  // scene wires it. Each entry made gets a WeekData and a StoryWeekEntry.
  engine::Prefab modWeekEntry;
  // Beyond the scene's own fields: the tracks' heading, the play button's label and the key
  // hint, which a link entry words for itself.
  engine::Ref<engine::Text> tracksTitle, playLabel, hintText;

  void clickOK();
  void clickUp();
  void clickDown();
  void clickLeft();
  void clickRight();
  // A click on entry `entry`: the selected entry starts (as OK); another becomes selected,
  // scrolling there as the buttons do.
  void ClickEntry(int entry);

  // "Track one, Track two, Track three": the names joined with "." and every "." then shown
  // as ", ".
  static std::string TracksText(const std::vector<std::string>& tracks);
  // The track list as shown: TracksText with the spaces inside each title kept from breaking
  // (no-break spaces), so that a long list wraps between titles, never inside one.
  static std::string ShownTracks(const std::vector<std::string>& tracks);
  // The opponent ("player2" of the song catalogue) most of these songs are sung against, the
  // first song's on a tie; "" when the catalogue names none.
  static std::string WeekOpponent(const std::vector<std::string>& tracks);
  // The store page address with the game's identifier, and the mod page address (settings).
  static std::string StorePageUrl();
  static std::string ModPageUrl();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine LoadWeek();
  engine::Routine Scroll(int mode);
  void UpdateUI();
  // Replaces the mods' week entries with the catalogue's, before the links.
  void RefreshModWeeks();
  void ShowDifficulty();
  void StepDifficulty(int by);
  void MoveDown();
  void MoveUp();
  const WeekData* Entry(int entry) const {
    return entry >= 0 && entry < int(weeks.size()) ? weeks[std::size_t(entry)].Get() : nullptr;
  }
  bool IsWeek(int entry) const {
    const WeekData* w = Entry(entry);
    return w && w->kind == WeekData::Kind::Week;
  }
  bool IsLink(int entry) const {
    const WeekData* w = Entry(entry);
    return w && w->kind != WeekData::Kind::Week;
  }
  // Starts the selected week, or opens the selected link's page.
  void Choose();
};

// On each entry of the story list: a click selects it, a click on the selected one starts it.
class StoryWeekEntry : public engine::Component {
 public:
  engine::Ref<StoryMode> story;
  int entry = 0;

 protected:
  void OnPointerClick(engine::PointerEventData&) override;
};

}  // namespace Gloamreel
