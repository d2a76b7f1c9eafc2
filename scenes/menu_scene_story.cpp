// The story menu: the banner with the week's opponent, the player and the girlfriend, the
// week's score and name above it, the list of weeks below with the week's tracks on the left
// and the difficulty on the right.
#include <array>

#include "core/global_data_sfutt.h"
#include "core/spaced_name.h"
#include "core/song_catalogue.h"
#include "engine/io/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/vertical_layout_group.h"
#include "menus/menu_menager.h"
#include "menus/story_mode.h"
#include "scenes/menu_art.h"
#include "scenes/menu_playback.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"

namespace Gloamreel::menu_scene {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_art::ControllerBuilder;
using menu_art::Track;

namespace {

// The link entries' names (the preview shows nobody for them).
constexpr const char* kStoreName = "Rate Us";
constexpr const char* kModsName = "Get Mods";
constexpr const char* kStoreDescription = "Rate Gloamreel on its store page.\nEnter opens it in your browser.";
constexpr const char* kModsDescription = "Find songs and weeks made by players.\nEnter opens the mod page in your browser.";

// One state per entry, named after the entry's weekName: the opponent the week's songs face for
// a week ("Preview dad"; content drawn before the previews went by opponent names them by
// stage), an empty preview for the links.
std::shared_ptr<engine::AnimatorController> PreviewController(const std::vector<std::string>& previews,
                                                              const std::vector<std::string>& weekNames) {
  ControllerBuilder b("story_preview");
  for (std::size_t i = 0; i < weekNames.size(); ++i) {
    const std::string anim = i < previews.size() ? previews[i] : "";
    if (!anim.empty() && menu_art::HasAnim(anim)) b.Clip(weekNames[i], anim, true, 0, 0, {Track("alpha", {{0, 1}})});
    else b.Clip(weekNames[i], "", false, 0, 0.1f, {Track("alpha", {{0, 0}})});
    b.State(weekNames[i], weekNames[i]);
  }
  return b.Build();
}

std::array<std::shared_ptr<engine::Sprite>, 3> DifficultyPictures(std::array<Vector2, 3>& sizes) {
  const char* names[3] = {"Easy", "Normal", "Hard"};
  const Color colours[3] = {{0.45f, 0.9f, 0.45f, 1}, {1.f, 0.85f, 0.3f, 1}, {1.f, 0.38f, 0.45f, 1}};
  std::array<std::shared_ptr<engine::Sprite>, 3> out;
  for (int i = 0; i < 3; ++i) {
    const std::string anim = std::string("Difficulty ") + names[i];
    const menu_art::Anim* a = menu_art::HasAnim(anim) ? menu_art::FindAnim(anim) : nullptr;
    out[i] = a ? menu_art::Frame(anim) : nullptr;
    if (out[i]) {
      sizes[i] = {a->size.x * 0.6f, a->size.y * 0.6f};
    } else {
      std::string upper = names[i];
      for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
      out[i] = menu_art::TextBadge(upper, 52, colours[i]);
      sizes[i] = out[i] ? out[i]->frameSizePixels() : Vector2{200, 70};
    }
  }
  return out;
}

engine::Image* Character(engine::Transform* parent, const std::string& name, const std::string& animation,
                         float x, float baseY, float scale) {
  const menu_art::Anim* a = menu_art::HasAnim(animation) ? menu_art::FindAnim(animation) : nullptr;
  if (!a) return nullptr;
  const Vector2 size{a->size.x * scale, a->size.y * scale};
  engine::Image* image = Picture(parent, name, animation, {x, baseY + size.y / 2}, size, {0, 0, 0, 0});
  Animate(&image->gameObject(), BeatLoop("story_" + name, animation));
  return image;
}

}  // namespace

GameObject* BuildStoryMenu(engine::Transform* canvas, Shared& shared) {
  GameObject* root = FullNode(canvas, "StoryModeMenu");
  engine::Transform* t = &root->transform();

  Backdrop(t, "Background", "", {0.1f, 0.07f, 0.18f, 1}, {0.04f, 0.03f, 0.08f, 1});

  // The list of weeks under the banner; entries scrolled above it are cut off.
  GameObject* viewport = Node(t, "WeekViewport", {640, 146}, {600, 292});
  viewport->AddComponent<engine::RectMask2D>();
  GameObject* weeksNode = FullNode(&viewport->transform(), "Weeks");
  auto* layout = weeksNode->AddComponent<engine::VerticalLayoutGroup>();
  layout->childAlignment = TextAnchor::UpperCenter;
  layout->childControlWidth = false;
  layout->childForceExpandWidth = false;
  layout->childControlHeight = false;
  layout->spacing = float(StoryMode::kEntryPitch - 120);

  auto* story = root->AddComponent<StoryMode>();
  story->weeksLayout = layout;
  story->scrollSound = shared.scroll;
  story->blackFade = shared.blackFade;

  const SongCatalogue& catalogue = SongCatalogue::Game();
  if (!catalogue.loaded()) menu_art::ReportMissing(catalogue.error());
  // The stock weeks come first (mods add theirs after them).
  const std::vector<CatalogueWeek> weeks = catalogue.Weeks(StoryMode::kWeekCount);

  std::vector<std::string> stageNames(GlobalDataSfutt::stages.begin(), GlobalDataSfutt::stages.end());
  std::vector<std::string> weekNames, previews;
  const std::string songsPath = engine::Files::CurrentDirectory() + "/data/Songs/";
  for (int i = 0; i < StoryMode::kWeekCount + 2; ++i) {
    const bool week = i < StoryMode::kWeekCount;
    const bool store = i == StoryMode::kWeekCount;
    const std::string stage = week ? stageNames[std::size_t(i)] : "";
    const std::string art = week ? "Week " + stage : (store ? "Week Rate Us" : "Week Get Mods");
    // Stage scenes are named without spaces; players read "Lantern Hall".
    const std::string weekName = week ? SpacedName(stage) : (store ? kStoreName : kModsName);
    weekNames.push_back(weekName);
    if (week) {
      const std::string opponent = StoryMode::WeekOpponent(weeks[std::size_t(i)].tracks);
      const std::string byOpponent = "Preview " + opponent;
      previews.push_back(!opponent.empty() && menu_art::HasAnim(byOpponent) ? byOpponent : "Preview " + stage);
    }

    GameObject* go = nullptr;
    if (menu_art::HasAnim(art)) {
      go = &Picture(&weeksNode->transform(), art, art, {0, 0}, {544, 120}, {0, 0, 0, 0})->gameObject();
    } else {
      menu_art::ReportMissing("the animation \"" + art + "\"");
      const std::string label = weekName;
      go = &Label(&weeksNode->transform(), art, label, 64, {0, 0}, {544, 120}, TextAnchor::MiddleCenter)->gameObject();
    }
    go->GetComponent<engine::Graphic>()->raycastTarget = true;
    auto* data = go->AddComponent<WeekData>();
    data->weekName = weekName;
    data->songsPath = songsPath;
    data->kind = week ? WeekData::Kind::Week : store ? WeekData::Kind::StorePage : WeekData::Kind::ModPage;
    if (week) {
      data->tracks = weeks[std::size_t(i)].tracks;
      data->stage = i;
    } else {
      data->description = store ? kStoreDescription : kModsDescription;
    }
    auto* hook = go->AddComponent<StoryWeekEntry>();
    hook->story = story;
    hook->entry = i;
    story->weeks.push_back(data);
    story->weekObject.push_back(go);
  }

  // A mod's week: its picture (the week's img.png), as a stock week shows its art; its name
  // shows above the list when it is selected.
  story->modWeekEntry = engine::Prefab{"ModWeek", [](GameObject& go) {
                                         engine::RectTransform::Of(go)->sizeDelta = {544, 120};
                                         auto* picture = go.AddComponent<engine::Image>();
                                         picture->preserveAspect = true;
                                         picture->raycastTarget = true;
                                       }};

  // The banner with the cast of the week.
  Picture(t, "Banner", "Story Banner", {640, 510}, {1280, 420}, {0.32f, 0.24f, 0.55f, 1})->preserveAspect = false;
  // The animator gives the preview its frames (and hides it on the link entries).
  engine::Image* preview = Picture(t, "Opponent", "", {330, 330 + 161}, {289, 323}, {1, 1, 1, 0});
  story->oponenent = Animate(&preview->gameObject(), Prefer("story_preview", [&] {
                               return PreviewController(previews, weekNames);
                             }));
  Character(t, "Player", "BF Idle", 700, 318, 0.62f);
  Character(t, "Girlfriend", "GF Dance Left", 1010, 318, 0.58f);

  Panel(t, "TopStrip", {640, 700}, {1290, 44}, {0, 0, 0, 0.9f});
  story->weekScore = Label(t, "WeekScore", "SCORE: 0", 30, {330, 700}, {620, 40}, TextAnchor::MiddleLeft);
  story->weekName = Label(t, "WeekName", "", 30, {950, 700}, {620, 40}, TextAnchor::MiddleRight, palette::kSoftText);

  // Tracks on the left.
  story->tracksTitle =
      Label(t, "TracksTitle", "TRACKS", 34, {175, 260}, {300, 44}, TextAnchor::MiddleCenter, {1.f, 0.55f, 0.6f, 1});
  story->weekTracks = Label(t, "Tracks", "", 28, {175, 150}, {300, 170}, TextAnchor::UpperCenter, palette::kSoftText);

  // Difficulty on the right.
  story->difficulties = DifficultyPictures(story->spriteSizes);
  GameObject* diff = Node(t, "Difficulty", {1095, 220}, story->spriteSizes[1]);
  auto* diffImage = diff->AddComponent<engine::Image>();
  diffImage->raycastTarget = false;
  diffImage->preserveAspect = true;
  story->difficultyImage = diffImage;
  IconButton(t, "DifficultyLeft", "Button Left", "<", {950, 220}, 52, [story] { story->clickLeft(); });
  IconButton(t, "DifficultyRight", "Button Right", ">", {1240, 220}, 52, [story] { story->clickRight(); });
  engine::Button* play = TextButton(t, "Play", "PLAY", {1095, 120}, {200, 56}, [story] { story->clickOK(); }, 30);
  story->playLabel = play->gameObject().children()[0]->GetComponent<engine::Text>();
  story->hintText = Label(t, "Hint", "", 20, {1095, 44}, {330, 60}, TextAnchor::MiddleCenter, palette::kSoftText, false);
  MenuMenager* menu = shared.menu;
  IconButton(t, "Back", "Button Back", "<", {40, 36}, 52, [menu] { menu->clickBack(); });

  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
