// The freeplay menu: the list of played songs on the left (the selected one enlarged in the
// middle), the song's figures and the difficulty on the right, with the bot toggle.
#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "engine/io/files.h"
#include "engine/io/json_document.h"
#include "engine/io/json_fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/vertical_layout_group.h"
#include "menus/freeplay_item.h"
#include "menus/freeplay_menu.h"
#include "menus/menu_menager.h"
#include "menus/row_picture.h"
#include "scenes/menu_art.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"

namespace Gloamreel::menu_scene {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {
// Canvas height of the selected row's top edge: the selected row is centred on the screen.
constexpr float kSelectedRowTop = 360.f + FreeplayMenu::kRowPitch / 2.f;

// A mod song's row shows the icon of the opponent its normal chart names: a mod character of
// that name (the last, as the play scene picks), else a stock character's, else the mod's own.
std::shared_ptr<engine::Sprite> ModSongIcon(const CatalogueRow& row) {
  std::string opponent;
  try {
    const nlohmann::json chart = engine::JsonDocument::Parse(engine::Files::ReadAllText(row.files.chart(Diffuculty::Normal)),
                                                             "the chart");
    if (const auto* song = engine::JsonFields::Member(chart, "song"))
      opponent = engine::JsonFields::String(*song, "player2", "the chart", false);
  } catch (const std::exception&) {
    // A chart that cannot be read shows its error when played; here the row only has no icon.
  }
  const auto& characters = GlobalDataSfutt::customCharacters;
  for (auto it = characters.rbegin(); it != characters.rend(); ++it)
    if (*it && (*it)->characterName == opponent && (*it)->icons[0]) return (*it)->icons[0];
  if (!opponent.empty() && menu_art::HasAnim("Icon " + opponent)) return menu_art::Frame("Icon " + opponent);
  for (const Mod& mod : GlobalDataSfutt::mods)
    if (mod.modPath == row.modPath) return mod.modIcon;
  return nullptr;
}
}

GameObject* BuildFreeplayMenu(engine::Transform* canvas, Shared& shared) {
  GameObject* root = FullNode(canvas, "FreeplayMenu");
  engine::Transform* t = &root->transform();
  auto* freeplay = root->AddComponent<FreeplayMenu>();
  freeplay->blackFade = shared.blackFade;
  freeplay->scrollSound = shared.scroll;

  freeplay->background =
      Backdrop(t, "Background", "Menu Background Freeplay", {0.16f, 0.62f, 0.66f, 1}, {0.08f, 0.3f, 0.42f, 1});

  Panel(t, "ListPanel", {440, 360}, {800, 590});
  auto* highlight = Node(t, "Highlight", {440, 360}, {790, 150})->AddComponent<engine::Image>();
  highlight->color = {1, 1, 1, 0.1f};
  highlight->raycastTarget = false;
  freeplay->highlight = &highlight->gameObject();

  GameObject* viewport = Node(t, "Viewport", {440, 360}, {790, 584});
  viewport->AddComponent<engine::RectMask2D>();
  GameObject* contents = GameObject::Create("Contents", &viewport->transform());
  const float viewportTop = 360.f + 584.f / 2.f;
  engine::RectTransform::Of(*contents)->Set({0, 1}, {1, 1}, {0, -(viewportTop - kSelectedRowTop)}, {0, 208}, {0.5f, 1});
  auto* layout = contents->AddComponent<engine::VerticalLayoutGroup>();
  layout->childControlHeight = false;
  layout->padding.left = 40;
  layout->padding.right = 20;
  freeplay->contents = contents;
  // Each song's row shows its opponent's icon at the right, as the catalogue names it.
  menu_art::Frame("Icon bf");  // the icons' sheet is kept with the scene
  auto icon = [](const std::string& song, const std::string& songPath) -> std::shared_ptr<engine::Sprite> {
    const CatalogueRow* row = SongCatalogue::Game().FindSong(song, songPath);
    if (!row) return nullptr;
    if (!row->mod.empty()) return ModSongIcon(*row);
    if (!row->player2 || !menu_art::HasAnim("Icon " + *row->player2)) return nullptr;
    return menu_art::Frame("Icon " + *row->player2);
  };
  freeplay->item = engine::Prefab{"FreeplayRow", [icon](GameObject& go) {
                                    engine::RectTransform::Of(go)->sizeDelta = {730, float(FreeplayMenu::kRowPitch)};
                                    auto* text = go.AddComponent<engine::Text>();
                                    text->fontSize = 44;
                                    text->bold = true;
                                    text->alignment = TextAnchor::MiddleLeft;
                                    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
                                    go.AddComponent<freeplayItem>();
                                    auto* picture = go.AddComponent<RowPicture>();
                                    picture->lookup = icon;
                                    engine::Image* image =
                                        Picture(&go.transform(), "Icon", "", {655, 104}, {130, 130}, {1, 1, 1, 1});
                                    picture->image = image;
                                  }};

  MenuMenager* menu = shared.menu;
  IconButton(t, "Back", "Button Back", "<", {40, 688}, 52, [menu] { menu->clickBack(); });
  Label(t, "Title", "FREEPLAY", 38, {240, 688}, {300, 50}, TextAnchor::MiddleLeft, palette::kText, true, true);

  engine::Image* statsPanel = Panel(t, "StatsPanel", {1060, 420}, {360, 440});
  freeplay->stats = Label(&statsPanel->transform(), "Stats", "", 28, {180, 220}, {310, 400}, TextAnchor::UpperLeft);

  IconButton(t, "DifficultyLeft", "Button Left", "<", {915, 150}, 52, [freeplay] { freeplay->ClickLeft(); });
  IconButton(t, "DifficultyRight", "Button Right", ">", {1205, 150}, 52, [freeplay] { freeplay->ClickRight(); });
  TextButton(t, "Play", "PLAY", {1060, 150}, {190, 54}, [freeplay] { freeplay->ClickOk(); }, 30);
  freeplay->myToggle = MenuToggle(t, "BotToggle", "Bot plays the song", {1070, 82}, {340, 40});

  Label(t, "Hint", "\xE2\x86\x91 \xE2\x86\x93 song     \xE2\x86\x90 \xE2\x86\x92 difficulty     Enter play     Esc back",
        22, {440, 32}, {800, 36}, TextAnchor::MiddleCenter, palette::kText, true, true);

  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
