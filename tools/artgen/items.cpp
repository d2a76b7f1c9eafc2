/*
 * Builds the list of sheets to draw, pairing each name with its palettes, cost and draw function.
 * Nothing is drawn here: the lambdas run later, when a sheet is handed to them.
 */
#include "items.h"

#include "characters.h"

namespace artgen {

Item NotesItem();
Item IconsItem();
Item HudItem();
Item UiItem();
Item TitleItem();
Item MainMenuItem();
Item StoryItem();
Item GameOverItem();
Item DialogueItem();
std::vector<Item> StageItems();

namespace {

// A singer's sheet: idle, the four sing poses and, for the player, their misses and more.
void DrawSinger(Sheet& sheet, const std::string& id);

}  // namespace

void AddBfExtras(Sheet& sheet, const CharacterDef& def);
void DrawGfSheet(Sheet& sheet);

namespace {

void DrawSinger(Sheet& sheet, const std::string& id) {
  CharacterDef def = GetCharacter(id);
  // The id alone decides who is the player, which turns on the extra animations below.
  bool player = id == "bf";
  sheet.Info("kind", "character");
  sheet.Info("facing", def.facing);
  AddSingerAnimations(sheet, def.prefix, def.look, def.acting, def.facing, def.layout, player);
  if (player) AddBfExtras(sheet, def);
}

}  // namespace

std::vector<Item> AllItems() {
  std::vector<Item> items;
  items.push_back(NotesItem());
  items.push_back(IconsItem());
  items.push_back(HudItem());
  items.push_back(UiItem());
  items.push_back(TitleItem());
  items.push_back(MainMenuItem());
  items.push_back(StoryItem());
  items.push_back(GameOverItem());
  items.push_back(DialogueItem());
  for (Item& it : StageItems()) items.push_back(std::move(it));
  items.push_back({"bf", {"bf"}, 4.0, [](Sheet& s) { DrawSinger(s, "bf"); }});
  // This sheet bypasses DrawSinger, so it has to write the same "kind" and "facing" info itself.
  items.push_back({"gf", {"gf"}, 2.0, [](Sheet& s) {
                     s.Info("kind", "character");
                     s.Info("facing", 1);
                     DrawGfSheet(s);
                   }});
  items.push_back({"dad", {"dad"}, 2.0, [](Sheet& s) { DrawSinger(s, "dad"); }});
  // `id` is captured by value because the item outlives this loop; a reference would dangle by the
  // time the sheet is drawn.
  for (const std::string& id : StageOpponents())
    items.push_back({id, {id}, 2.0, [id](Sheet& s) { DrawSinger(s, id); }});
  return items;
}

}  // namespace artgen
