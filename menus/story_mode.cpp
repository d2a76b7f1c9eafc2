/*
 * Runs the story menu around one index, selectedWeek, into the list of entries. Showing the menu
 * rebuilds the mod entries, checks the index and redraws. Keys and buttons then move the index
 * through the same MoveUp and MoveDown, which update the texts at once and let a routine slide the
 * list after them. Choosing an entry either opens a page or runs LoadWeek, which copies the week
 * into the global state before the play scene loads. An entry's weekKey tells the two sorts of
 * week apart: empty for a stock week, filled for a mod's.
 */
#include "menus/story_mode.h"

#include <algorithm>

#include "core/diffuculty.h"
#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "core/song_results.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "menus/menu_menager.h"
#include "core/settings_keys.h"

namespace Gloamreel {

namespace keys = settings_keys;

namespace {
constexpr float kDimmedEntryAlpha = 0.45f;
}  // namespace

void StoryMode::Awake() {
  const char* key = keys::kSelectedDifficulty.key;
  selectedDifficulty =
      engine::Settings::HasKey(key) ? engine::Settings::GetInt(key, keys::kStoryDefaultDifficulty) : keys::kStoryDefaultDifficulty;
  // The value indexes arrays of three pictures and sizes, so a stored number outside 0 to 2 gives
  // way to the default.
  if (selectedDifficulty < 0 || selectedDifficulty > 2) selectedDifficulty = keys::kStoryDefaultDifficulty;
  // Written back so that the setting exists and is in range from here on.
  engine::Settings::SetInt(key, selectedDifficulty);
  ShowDifficulty();
}

void StoryMode::OnEnable() {
  // Must come first: the index below is checked against the size of the rebuilt list.
  RefreshModWeeks();
  selectedWeek = GlobalDataSfutt::selectedWeek;
  // After a rescan with fewer mods the remembered index may be past the end. Once it is valid it
  // sets the scroll place: entry 3 gives a top padding of -190 * 3 = -570.
  if (selectedWeek < 0 || selectedWeek >= int(weeks.size())) selectedWeek = 0;
  // The list always shows the selected entry in its place. (Left as it was for entry 0, a list
  // scrolled on an earlier visit would show another week than the one selected.)
  if (weeksLayout) weeksLayout->padding.top = -kEntryPitch * selectedWeek;
  GlobalDataSfutt::weekDead = 7;
  UpdateUI();
}

void StoryMode::Update() {
  // The preview's animator starts over from its default state when it is switched on with the
  // menu (after this menu's OnEnable): show the selected week's opponent again.
  if (oponenent && selectedWeek >= 0 && selectedWeek < int(weeks.size()) && weeks[selectedWeek] &&
      weeks[selectedWeek]->weekKey.empty()) {
    const std::string& name = weeks[selectedWeek]->weekName;
    // Plays the state just when another one is showing, so that a running animation is not
    // restarted on each frame. A week without a state of its name is left alone.
    if (!oponenent->GetCurrentAnimatorStateInfo().IsName(name) && oponenent->HasState(0, name)) oponenent->Play(name);
  }
  // Stands after the preview's repair, so the preview is put right even while a panel holds the
  // keys.
  if (MenuMenager::KeysTaken()) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::LeftArrow)) StepDifficulty(-1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) StepDifficulty(+1);
  if (Input::GetKeyDown(KeyCode::DownArrow)) MoveDown();
  if (Input::GetKeyDown(KeyCode::UpArrow)) MoveUp();
  if (Input::GetKeyDown(KeyCode::Return)) Choose();
}

void StoryMode::Choose() {
  const WeekData* entry = Entry(selectedWeek);
  if (!entry) return;
  switch (entry->kind) {
    case WeekData::Kind::Week: StartRoutine(LoadWeek()); break;
    case WeekData::Kind::StorePage: engine::UrlOpener::Open(StorePageUrl()); break;
    case WeekData::Kind::ModPage: engine::UrlOpener::Open(ModPageUrl()); break;
  }
}

void StoryMode::MoveDown() {
  // The list stops at its ends, while the difficulty wraps round.
  if (weeks.empty() || selectedWeek >= int(weeks.size()) - 1) return;
  selectedWeek += 1;
  if (scrollSound) scrollSound->Play();
  // The texts change at once; the list slides to its place over the following steps.
  UpdateUI();
  StartRoutine(Scroll(1));
}

void StoryMode::MoveUp() {
  if (selectedWeek <= 0) return;
  selectedWeek -= 1;
  if (scrollSound) scrollSound->Play();
  UpdateUI();
  StartRoutine(Scroll(0));
}

void StoryMode::StepDifficulty(int by) {
  selectedDifficulty += by;
  // Wraps both ways: Left from 0 gives 2, and Right from 2 gives 0.
  if (selectedDifficulty < 0) selectedDifficulty = 2;
  if (selectedDifficulty > 2) selectedDifficulty = 0;
  ShowDifficulty();
}

void StoryMode::ShowDifficulty() {
  if (!difficultyImage || selectedDifficulty < 0 || selectedDifficulty > 2) return;
  difficultyImage->sprite = difficulties[selectedDifficulty];
  if (auto* rt = engine::RectTransform::Of(difficultyImage->gameObject())) rt->sizeDelta = spriteSizes[selectedDifficulty];
}

// The buttons also store the index globally, where OnEnable reads it back. After a key press that
// happens in LoadWeek.
void StoryMode::clickUp() {
  MoveUp();
  GlobalDataSfutt::selectedWeek = selectedWeek;
}

void StoryMode::clickDown() {
  MoveDown();
  GlobalDataSfutt::selectedWeek = selectedWeek;
}

// The buttons save the difficulty to the settings as well; the keys change it for this menu, and
// LoadWeek passes it on.
void StoryMode::clickLeft() {
  StepDifficulty(-1);
  engine::Settings::SetInt(keys::kSelectedDifficulty.key, selectedDifficulty);
}

void StoryMode::clickRight() {
  StepDifficulty(+1);
  engine::Settings::SetInt(keys::kSelectedDifficulty.key, selectedDifficulty);
}

void StoryMode::ClickEntry(int entry) {
  // Another entry is reached one step at a time, and each step starts its own Scroll. The routines
  // add up: from entry 2 to entry 5, three of them move the padding by -570 in total. The bounds
  // in the loops end them even if the entry number lies outside the list.
  if (entry == selectedWeek) {
    clickOK();
    return;
  }
  while (entry > selectedWeek && selectedWeek < int(weeks.size()) - 1) clickDown();
  while (entry < selectedWeek && selectedWeek > 0) clickUp();
}

void StoryWeekEntry::OnPointerClick(engine::PointerEventData&) {
  // The click is dropped while a panel holds the keys, so the list cannot change behind it.
  if (story && !MenuMenager::KeysTaken()) story->ClickEntry(entry);
}

void StoryMode::clickOK() {
  Choose();
  if (scrollSound) scrollSound->Play();
}

// Runs in three steps: drop the old mod entries, build new ones from the catalogue, then put them
// in before the first link and number the hooks again. The order in the list and the order under
// the layout have to agree, since scrolling works by index.
void StoryMode::RefreshModWeeks() {
  // The entries of the mods' weeks made before go.
  std::vector<engine::Ref<WeekData>> kept;
  for (auto& w : weeks) {
    WeekData* entry = w.Get();
    if (!entry) continue;
    // A filled weekKey marks an entry made here on an earlier visit; the scene's own entries are
    // kept.
    if (!entry->weekKey.empty()) {
      entry->gameObject().SetActive(false);
      engine::Destroy(&entry->gameObject());
      continue;
    }
    kept.push_back(entry);
  }
  weeks = std::move(kept);
  // The new ones go before the first link.
  std::size_t at = 0;
  while (at < weeks.size() && weeks[at]->kind == WeekData::Kind::Week) ++at;
  const std::vector<CatalogueWeek> all = SongCatalogue::Game().Weeks(kWeekCount);
  std::vector<engine::Ref<WeekData>> added;
  // The first link's place under the layout. Each new entry takes that place and pushes the links
  // one further: with the link at 11, two mod weeks land at 11 and 12 and the link moves to 13. It
  // stays -1 without a link, and new entries then remain where they were created.
  int sibling = at < weeks.size() ? weeks[at]->transform().GetSiblingIndex() : -1;
  // Starts past the stock weeks, which already have their entries in the scene.
  for (std::size_t i = std::size_t(kWeekCount); i < all.size(); ++i) {
    const CatalogueWeek& w = all[i];
    if (w.mod.empty()) continue;
    engine::GameObject* go = engine::Instantiate(modWeekEntry, weeksLayout ? &weeksLayout->transform() : nullptr);
    if (!go) continue;
    if (sibling >= 0) go->transform().SetSiblingIndex(sibling++);
    auto* data = go->GetComponent<WeekData>();
    if (!data) data = go->AddComponent<WeekData>();
    data->weekName = w.name;
    data->tracks = w.tracks;
    data->songsPath = w.modPath;
    data->kind = WeekData::Kind::Week;
    // Unused for a mod's week, as LoadWeek sets the stage just for an empty weekKey.
    data->stage = -1;
    // The mod's folder is part of the key, so two mods may both have a week folder of the same
    // name.
    data->weekKey = w.mod + "/" + w.folder;
    // The template's picture shows the week's picture (and a text of its, if it has one, the
    // week's name).
    if (auto* image = go->GetComponent<engine::Image>()) image->sprite = w.icon;
    if (auto* text = go->GetComponentInChildren<engine::Text>()) text->text = w.name;
    auto* hook = go->GetComponent<StoryWeekEntry>();
    if (!hook) hook = go->AddComponent<StoryWeekEntry>();
    // Only the owner is set here; the index is not known until the list is complete.
    hook->story = this;
    added.push_back(data);
  }
  // The links move back by the number of entries added, so the hooks are numbered over the whole
  // list and not just for the new entries.
  weeks.insert(weeks.begin() + std::ptrdiff_t(at), added.begin(), added.end());
  // Each entry's hook knows its place.
  for (std::size_t i = 0; i < weeks.size(); ++i)
    if (auto* hook = weeks[i]->GetComponent<StoryWeekEntry>()) hook->entry = int(i);
}

std::string StoryMode::StorePageUrl() {
  std::string url = engine::Settings::GetString(keys::kAppStoreUrl.key, keys::kAppStoreUrl.stringDefault);
  const std::string marker = "{id}";
  // The search goes on from the place just filled, so each marker in the address is replaced, not
  // just the first.
  for (std::size_t at = url.find(marker); at != std::string::npos; at = url.find(marker, at))
    url.replace(at, marker.size(), keys::kAppIdentifier);
  return url;
}

std::string StoryMode::ModPageUrl() {
  return engine::Settings::GetString(keys::kModPageUrl.key, keys::kModPageUrl.stringDefault);
}

std::string StoryMode::TracksText(const std::vector<std::string>& tracks) {
  std::string joined;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (i) joined += '.';
    joined += tracks[i];
  }
  std::string shown;
  for (char c : joined) {
    if (c == '.') shown += ", ";
    else shown += c;
  }
  return shown;
}

std::string StoryMode::ShownTracks(const std::vector<std::string>& tracks) {
  std::vector<std::string> kept;
  for (const std::string& title : tracks) {
    std::string k;
    for (char c : title) {
      if (c == ' ') k += "\xC2\xA0";  // U+00A0
      else k += c;
    }
    kept.push_back(k);
  }
  // The no-break spaces are in place before the joining, so the ordinary space after each comma is
  // where a line may break.
  return TracksText(kept);
}

std::string StoryMode::WeekOpponent(const std::vector<std::string>& tracks) {
  std::vector<std::pair<std::string, int>> counts;  // in order of first appearance
  for (const std::string& title : tracks) {
    const CatalogueRow* row = SongCatalogue::Game().Find(title);
    // A song the catalogue doesn't know, or one without an opponent, has no vote.
    if (!row || !row->player2 || row->player2->empty()) continue;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == *row->player2; });
    if (it == counts.end()) counts.push_back({*row->player2, 1});
    else ++it->second;
  }
  std::string best;
  int most = 0;
  // The strict comparison keeps the earlier one on a tie: opponents A, B, B, A count 2 each, and A
  // wins.
  for (const auto& [id, n] : counts)
    if (n > most) {
      best = id;
      most = n;
    }
  return best;
}

void StoryMode::UpdateUI() {
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    if (!weeks[i]) continue;
    if (auto* g = weeks[i]->GetComponent<engine::Graphic>()) g->color.a = int(i) == selectedWeek ? 1.f : kDimmedEntryAlpha;
  }
  // The dimming above is done even when there is no valid selection to describe.
  if (selectedWeek < 0 || selectedWeek >= int(weeks.size()) || !weeks[selectedWeek]) return;
  const WeekData& week = *weeks[selectedWeek];
  const bool link = IsLink(selectedWeek);
  if (weekName) weekName->text = week.weekName;
  if (oponenent) {
    // A mod's week has no opponent preview of its own: the preview hides.
    const bool preview = week.weekKey.empty() && oponenent->HasState(0, week.weekName);
    // Switched on before Play, because the animator goes back to its default state when it is
    // switched on.
    oponenent->gameObject().SetActive(preview);
    if (preview) oponenent->Play(week.weekName);
  }
  if (weekTracks) weekTracks->text = link ? week.description : ShownTracks(week.tracks);
  if (tracksTitle) tracksTitle->text = link ? "LINK" : "TRACKS";
  if (playLabel) playLabel->text = link ? "OPEN" : "PLAY";
  if (hintText)
    hintText->text = link ? "\xE2\x86\x91 \xE2\x86\x93 week\nEnter open page   Esc back"
                          : "\xE2\x86\x91 \xE2\x86\x93 week   \xE2\x86\x90 \xE2\x86\x92 difficulty\nEnter play   Esc back";
  // A link has no score of its own.
  const std::string key =
      week.weekKey.empty() ? keys::WeekScoreKey(selectedWeek) : keys::ModWeekScoreKey(week.weekKey);
  // A mod's score is stored under its weekKey, since its index can shift when the loaded mods
  // change. A week without a stored score shows 0.
  if (weekScore) weekScore->text = link ? "" : "SCORE: " + std::to_string(engine::Settings::GetInt(key, 0));
}

engine::Routine StoryMode::Scroll(int mode) {
  if (mode != 0 && mode != 1) co_return;
  // 38 steps of 5 make 190, one kEntryPitch, so these numbers must change together. Moving down
  // lowers the padding, which pulls the list up.
  const int step = mode == 0 ? +5 : -5;
  for (int i = 0; i < 38; ++i) {
    if (weeksLayout) {
      weeksLayout->padding.top += step;
      weeksLayout->LayoutNow();
    }
    co_await engine::WaitForSeconds{0.001f};
  }
}

engine::Routine StoryMode::LoadWeek() {
  // Choose has checked the index before starting this routine.
  const WeekData* week = weeks[selectedWeek].Get();
  if (!week || week->tracks.empty()) {
    engine::Log::Error("Week " + std::to_string(selectedWeek) + " has no songs in this build");
    co_return;
  }
  GlobalDataSfutt::isStoryMode = true;
  WeekResults::Start();
  if (MenuMenager* menu = MenuMenager::instance.Get(); menu && menu->selectSound) menu->selectSound->Play();
  GlobalDataSfutt::weekSongs = week->tracks;
  GlobalDataSfutt::currentWeekSong = 0;
  // Safe to take the first song, as an empty track list has returned above.
  GlobalDataSfutt::songNameToLoad = GlobalDataSfutt::weekSongs[0];
  GlobalDataSfutt::selectedDifficulty = static_cast<Diffuculty>(selectedDifficulty);
  GlobalDataSfutt::songPath = week->songsPath;
  // A stock week plays on its stage and keeps its progress by its number; a mod's week by its
  // mod's and its own folder names.
  if (week->weekKey.empty()) GlobalDataSfutt::selectedStage = week->stage >= 0 ? week->stage : selectedWeek;
  // Set for stock weeks too: their empty key clears the one left by a mod's week played before.
  GlobalDataSfutt::weekKey = week->weekKey;
  // The songs' scores go to the week being started, however it was selected.
  GlobalDataSfutt::selectedWeek = selectedWeek;
  if (blackFade) {
    blackFade->gameObject().SetActive(true);
    blackFade->SetTrigger("Transition");
  }
  // The wait gives the fade time to run; the week's state is already in place, and just the scene
  // load is left.
  co_await engine::WaitForSeconds{1.2f};
  engine::SceneManager::LoadScene(kPlayScene);
}

}  // namespace Gloamreel
