/*
 * Builds the list of song rows, scrolls it under a fixed selection and writes the figures of the
 * selected row. Start fills items through BuildList and AddRow, and OnEnable rebuilds them if a
 * mod scan has run since. The click methods and arrow keys only change selectedItem and start a
 * MoveList routine; Update then wraps an index that ran off either end and refreshes the text.
 * Scrolling lives entirely in the layout group's top padding, so the index and the padding must
 * change together.
 */
#include "menus/freeplay_menu.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/global_data_sfutt.h"
#include "core/stats_file.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "menus/freeplay_item.h"
#include "menus/menu_menager.h"
#include "mods/mod_scan.h"
#include "core/settings_keys.h"
#include "play/player.h"

namespace Gloamreel {

namespace keys = settings_keys;

namespace {
// Every value other than 0 and 1 reads as "Hard", so the callers keep the number within 0 to 2.
const char* DifficultyName(int d) {
  switch (d) {
    case 0: return "Easy";
    case 1: return "Normal";
    default: return "Hard";
  }
}
}  // namespace

void FreeplayMenu::Awake() {
  const char* key = keys::kSelectedDifficulty.key;
  selectedDifficulty = engine::Settings::HasKey(key) ? engine::Settings::GetInt(key, keys::kSelectedDifficulty.intDefault)
                                                     : keys::kSelectedDifficulty.intDefault;
  // A stored number outside 0 to 2, say 7, falls back to the default.
  if (selectedDifficulty < 0 || selectedDifficulty > 2) selectedDifficulty = keys::kSelectedDifficulty.intDefault;
  diffuculty = selectedDifficulty;
}

void FreeplayMenu::Start() {
  // An OK press left over from an earlier visit (pressed on an empty list) must not start a
  // song the moment this list appears.
  freeplayItem::isOkSlicked = false;
  BuildList();
  // Set only after BuildList, which records the unscrolled top padding while this is still false.
  started_ = true;
}

// Called from OnEnable. Until Start has run, the first build is left to Start; afterwards a
// differing install count means that GlobalDataSfutt::mods may no longer match the rows.
void FreeplayMenu::RebuildIfModsChanged() {
  if (!started_ || builtForInstall_ == ModScan::installs()) return;
  // The mod list rescanned the mods since this list was built: it shows the new ones.
  for (auto& row : items)
    if (freeplayItem* item = row.Get()) engine::Destroy(&item->gameObject());
  // AddRow numbers rows by the size of items, so the list must be empty for the new ids to begin
  // at 0.
  items.clear();
  selectedItem = 0;
  // The padding still holds the scroll offset of the old selection; row 0 lines up only at the
  // original value.
  if (layoutGroup) layoutGroup->padding.top = topPadding_;
  BuildList();
}

void FreeplayMenu::BuildList() {
  if (contents) layoutGroup = contents->GetComponent<engine::VerticalLayoutGroup>();
  if (layoutGroup && !started_) topPadding_ = layoutGroup->padding.top;
  builtForInstall_ = ModScan::installs();
  const std::string folder = StatsFolder();

  std::vector<engine::FolderEntry> folders = engine::Files::ListSubfolders(folder);
  // Creation time decides the order and the name breaks ties, so the order doesn't depend on how
  // the folders were listed.
  std::stable_sort(folders.begin(), folders.end(), [](const engine::FolderEntry& a, const engine::FolderEntry& b) {
    if (a.createdNanoseconds != b.createdNanoseconds) return a.createdNanoseconds < b.createdNanoseconds;
    return a.name < b.name;
  });
  for (const engine::FolderEntry& f : folders) {
    std::optional<PlayerStat> stat;
    try {
      stat = LoadFile(engine::Files::Join(engine::Files::Join(folder, f.name), "stats.dat"));
    } catch (const std::exception& e) {
      // One damaged file costs only its own figures: the row stays, without statistics.
      engine::Log::Error("The statistics of \"" + f.name + "\" cannot be read: " + e.what());
    }
    AddRow(f.name, folder, stat);
  }

  for (const Mod& mod : GlobalDataSfutt::mods) {
    for (const std::string& name : mod.songNames) {
      std::optional<PlayerStat> stat;
      try {
        // A mod's figures lie under songdata in its folder, but the row is given modPath itself as
        // its songPath.
        stat = LoadFile(engine::Files::Join(engine::Files::Join(engine::Files::Join(mod.modPath, "songdata"), name),
                                            "stats.dat"));
      } catch (const std::exception& e) {
        engine::Log::Error("The statistics of \"" + name + "\" cannot be read: " + e.what());
      }
      AddRow(name, mod.modPath, stat);
    }
  }
  // Counted from items rather than from the songs found, because AddRow adds nothing when the
  // template yields no object.
  lenght = int(items.size());
}

// Makes one row under contents and appends it to items. The id is taken before the append, so it
// equals the row's index there.
freeplayItem* FreeplayMenu::AddRow(const std::string& name, const std::string& songPath,
                                   std::optional<PlayerStat> stat) {
  engine::GameObject* row = engine::Instantiate(item, contents ? &contents->transform() : nullptr);
  if (!row) return nullptr;
  auto* entry = row->GetComponent<freeplayItem>();
  if (!entry) entry = row->AddComponent<freeplayItem>();
  entry->id = int(items.size());
  entry->songStats = std::move(stat);
  entry->songName = name;
  entry->songPath = songPath;
  if (auto* text = row->GetComponent<engine::Text>()) text->text = name;
  items.push_back(entry);
  return entry;
}

std::optional<PlayerStat> FreeplayMenu::LoadFile(const std::string& destination) {
  std::string path = destination;
  // A destination made up only of whitespace counts as empty too.
  if (path.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
    path = engine::Files::Join(engine::Files::Join(StatsFolder(), GlobalDataSfutt::songNameToLoad), "stats.dat");
  return GlobalDataSfutt::LoadFile<PlayerStat>(path);
}

void FreeplayMenu::OnEnable() {
  RebuildIfModsChanged();
  if (!myToggle) return;
  toggleListener_ = myToggle->onValueChanged.Subscribe(*this, [](bool on) {
    Player::demoMode = on;
    engine::Log::Info(on ? "Toggle is ON" : "Toggle is OFF");
    engine::Log::Info(std::string("play enemy ") + (Player::playAsEnemy ? "True" : "False"));
  });
  // The toggle is set from Player::demoMode at each showing, since MenuMenager::LoadMainMenu
  // clears that flag on the way back.
  myToggle->SetIsOn(Player::demoMode);
}

void FreeplayMenu::OnDisable() {
  // One listener per visit of the menu, not one more each time it is shown.
  toggleListener_.Cancel();
}

void FreeplayMenu::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (layoutGroup) {
    layoutGroup->SetEnabled(false);
    layoutGroup->SetEnabled(true);
  }
  const bool keys = !MenuMenager::KeysTaken();
  if (keys && lenght > 0) {
    if (Input::GetKeyDown(KeyCode::UpArrow)) ClickUp();
    if (Input::GetKeyDown(KeyCode::DownArrow)) ClickDown();
  }
  // ClickUp and ClickDown may leave the index one step outside the list. The wrap adds a second
  // routine to the one they started: with 5 rows, going up from row 0 scrolls +208 and then -1040,
  // a net -832, which is the four rows down to row 4.
  if (lenght > 0) {
    if (selectedItem > lenght - 1) {
      selectedItem = 0;
      StartRoutine(MoveList(3));
    }
    if (selectedItem < 0) {
      selectedItem = lenght - 1;
      StartRoutine(MoveList(2));
    }
  }
  if (keys && Input::GetKeyDown(KeyCode::LeftArrow)) StepDifficulty(-1);
  if (keys && Input::GetKeyDown(KeyCode::RightArrow)) StepDifficulty(+1);
  diffuculty = selectedDifficulty;
  if (engine::GameObject* band = highlight.Get(); band && band->activeSelf() != (lenght > 0)) band->SetActive(lenght > 0);
  if (stats) {
    // The index and the reference are both checked before use, as a row's object may be gone while
    // its entry remains.
    if (lenght == 0 || selectedItem < 0 || selectedItem >= int(items.size()) || !items[selectedItem])
      stats->text = kEmptyListText;
    else
      stats->text = StatsText(items[selectedItem]->songStats, diffuculty);
  }
}

// Without figures a default PlayerStat is shown. Three numbers of full int width and the longest
// difficulty name come to about 100 characters, well within the buffer.
std::string FreeplayMenu::StatsText(const std::optional<PlayerStat>& stat, int difficulty) {
  const PlayerStat shown = stat.value_or(PlayerStat{});
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "Stats:\n\nScore:%d\n\nMisses:%d\n\nCombo:%d\n\nSelected Difficulty:\n\n< %s >",
                shown.currentScore, shown.missedHits, shown.highestSickCombo, DifficultyName(difficulty));
  return buffer;
}

void FreeplayMenu::ClickUp() {
  if (lenght == 0) return;
  selectedItem -= 1;
  if (scrollSound) scrollSound->Play();
  StartRoutine(MoveList(0));
}

void FreeplayMenu::ClickDown() {
  if (lenght == 0) return;
  selectedItem += 1;
  if (scrollSound) scrollSound->Play();
  StartRoutine(MoveList(1));
}

// Wraps at both ends for steps of one: 2 + 1 gives 0, and 0 - 1 gives 2. Storing the result is
// left to the caller, as ClickLeft and ClickRight do.
void FreeplayMenu::StepDifficulty(int by) {
  selectedDifficulty += by;
  if (selectedDifficulty < 0) selectedDifficulty = 2;
  if (selectedDifficulty > 2) selectedDifficulty = 0;
}

void FreeplayMenu::ClickLeft() {
  StepDifficulty(-1);
  engine::Settings::SetInt(keys::kSelectedDifficulty.key, selectedDifficulty);
}

void FreeplayMenu::ClickRight() {
  StepDifficulty(+1);
  engine::Settings::SetInt(keys::kSelectedDifficulty.key, selectedDifficulty);
}

void FreeplayMenu::ClickOk() {
  // With no rows nothing can take the press.
  if (lenght > 0) freeplayItem::isOkSlicked = true;
}

// Scrolls by 26 steps of 8 units, which is 208, one kRowPitch; operations 2 and 3 multiply that by
// the number of rows. Each step adds to the current padding instead of setting it, so routines
// that overlap after quick presses still sum to the right offset. Changing the step count or size
// means keeping their product equal to kRowPitch.
engine::Routine FreeplayMenu::MoveList(int Operation) {
  int perStep = 0;
  switch (Operation) {
    case 0: perStep = +8; break;
    case 1: perStep = -8; break;
    case 2: perStep = -8 * lenght; break;
    case 3: perStep = +8 * lenght; break;
    default: co_return;
  }
  if (perStep == 0) co_return;
  for (int i = 0; i < 26; ++i) {
    if (layoutGroup) layoutGroup->padding.top += perStep;
    co_await engine::WaitForSeconds{0.01f};
  }
}

// Writes absolute values, unlike MoveList, so it overrides any scrolling that runs at the same
// time. From 0 to 208 over 2 seconds, the padding is 52 after half a second. A duration of 0 skips
// the loop, and with it the division.
engine::Routine FreeplayMenu::ChangeSomeValue(int oldValue, int newValue, float duration) {
  float elapsed = 0;
  while (elapsed < duration) {
    if (layoutGroup) layoutGroup->padding.top = int(float(oldValue) + float(newValue - oldValue) * (elapsed / duration));
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  // The last frame rarely lands exactly on the duration, so the end value is set outright.
  if (layoutGroup) layoutGroup->padding.top = newValue;
}

}  // namespace Gloamreel
